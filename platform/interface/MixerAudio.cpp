#include "platform/interface/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "platform/core/Log.h"
#include "platform/interface/Assets.h"

namespace roket {

// Sounds ship as Ogg Vorbis (scripts/make-sounds); a WAV file of the same name is read where there
// is no Ogg one. Music is streamed from its file as it plays, effects are decoded whole on loading.
std::string MixerAudio::soundPath(const std::string& clip) {
    std::string path = Assets::path(clip, ".ogg");
    if (path.empty()) path = Assets::path(clip, ".wav");
    return path;
}

namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// ALSA's library writes every step of a failed device search to standard error ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", eight lines on a machine with no sound card)
// before SDL answers, and our one line says it plainly. SDL loads the library at run time, so its
// error handler is set the same way, in the copy SDL will use; the library stays loaded.
void silent(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&silent);
}
#else
void quietenAlsa() {}
#endif

}  // namespace

MixerAudio::MixerAudio(Log& log) : log_(log), owner_(kChannels, nullptr) {}

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open() {
    if (open_) return true;
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.warning("audio", std::string("no audio (") + SDL_GetError() + "); the game plays silent");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.warning("audio", std::string("cannot open the audio device (") + Mix_GetError() +
                                  "); the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (!open_) return;
    // Playback halts before the chunks and music are freed, and those go before the mixer closes.
    // missing_ is kept, so a reopened device does not log the same clips again.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [name, m] : musics_)
        if (m) Mix_FreeMusic(m);
    chunks_.clear();
    musics_.clear();
    std::fill(owner_.begin(), owner_.end(), nullptr);
    musicOwner_ = nullptr;
    musicWaiting_ = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudio::deviceLost() {
    if (!lostReported_) {
        lostReported_ = true;
        log_.warning("audio", "the audio device went away; the game goes on silent");
    }
    close();
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    // A null entry is an answer too: a clip that failed to load is not tried again until close()
    // empties the cache.
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = soundPath(clip);
    if (path.empty() && Assets::arriving()) return nullptr;  // not in yet: skipped, asked again later
    if (!path.empty()) c = Mix_LoadWAV(path.c_str());
    if (!c && missing_.insert(clip).second)
        log_.warning(
            "audio",
            clip + (path.empty() ? ": no such sound" : std::string(": unreadable (") + Mix_GetError() + ")") +
                "; it plays as silence");
    chunks_[clip] = c;
    return c;
}

Mix_Music* MixerAudio::music(const std::string& clip) {
    auto it = musics_.find(clip);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    const std::string path = soundPath(clip);
    if (path.empty() && Assets::arriving()) return nullptr;  // not in yet: it starts when it comes
    if (!path.empty()) m = Mix_LoadMUS(path.c_str());
    if (!m && missing_.insert(clip).second)
        log_.warning(
            "audio",
            clip + (path.empty() ? ": no such music" : std::string(": unreadable (") + Mix_GetError() + ")") +
                "; it plays as silence");
    musics_[clip] = m;
    return m;
}

// A channel is reused once its sound has ended; a source that lost its channel that way must not
// pause or stop the newcomer.
bool MixerAudio::owns(const AudioSource& source) const {
    return source.channel >= 0 && source.channel < kChannels && owner_[source.channel] == &source;
}

void MixerAudio::play(AudioSource& source, bool resume) {
    if (!open_) return;
    // Out-of-range volumes are clamped: with SDL_mixer's maximum of 128, 0.5 gives 64 and 1.7
    // gives 128.
    const int volume = static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    if (source.music) {
        if (resume && musicOwner_ == &source && Mix_PausedMusic()) {
            // In the background the music stays paused; the flag lets suspendAll(false) resume it.
            if (suspended_)
                musicSuspended_ = true;
            else
                Mix_ResumeMusic();
            return;
        }
        Mix_Music* m = music(source.clip);
        if (!m) {
            // Only a file that may still come is waited for; one that is unreadable stays silent.
            if (soundPath(source.clip).empty() && Assets::arriving()) musicWaiting_ = &source;
            return;
        }
        if (musicWaiting_ == &source) musicWaiting_ = nullptr;
        Mix_VolumeMusic(volume);
        // The loop counts differ between the two calls: playing once is 1 for music but 0, no
        // extra repeats, for a channel. -1 loops forever in both.
        if (Mix_PlayMusic(m, source.loop ? -1 : 1) == 0) {
            musicOwner_ = &source;
            if (suspended_) {
                Mix_PauseMusic();
                musicSuspended_ = true;
            }
        }
        return;
    }
    if (resume && owns(source) && Mix_Paused(source.channel)) {
        if (suspended_)
            suspendedChannels_.push_back(source.channel);
        else
            Mix_Resume(source.channel);
        return;
    }
    Mix_Chunk* c = chunk(source.clip);
    if (!c) return;
    // A source still holding its channel restarts there, so it does not overlap itself; otherwise
    // -1 takes the first free one.
    int wanted = owns(source) ? source.channel : -1;
    if (wanted >= 0) Mix_HaltChannel(wanted);
    const int ch = Mix_PlayChannel(wanted, c, source.loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;  // every channel busy: this sound is skipped
    for (auto& o : owner_)
        if (o == &source) o = nullptr;
    owner_[ch] = &source;
    source.channel = ch;
    Mix_Volume(ch, volume);
    if (suspended_) {
        Mix_Pause(ch);  // held until the app is back in front
        suspendedChannels_.push_back(ch);
    }
}

void MixerAudio::startArrivedMusic() {
    if (!musicWaiting_ || Assets::arriving()) return;
    AudioSource* source = musicWaiting_;
    // The wait is settled either way once files stop arriving: the music starts, or play() finds
    // no file and does not renew the wait.
    musicWaiting_ = nullptr;
    if (source->state() == AudioSource::State::Playing) play(*source, false);
}

void MixerAudio::pause(AudioSource& source) {
    if (musicWaiting_ == &source) musicWaiting_ = nullptr;
    if (!open_) return;
    if (source.music) {
        if (musicOwner_ == &source) {
            Mix_PauseMusic();
            // Music paused by the game while in the background must stay paused on the return.
            musicSuspended_ = false;
        }
        return;
    }
    if (owns(source)) Mix_Pause(source.channel);
    // Likewise the channel leaves the list of those to resume.
    suspendedChannels_.erase(
        std::remove(suspendedChannels_.begin(), suspendedChannels_.end(), source.channel),
        suspendedChannels_.end());
}

void MixerAudio::stop(AudioSource& source) {
    if (musicWaiting_ == &source) musicWaiting_ = nullptr;
    if (!open_) return;
    if (source.music) {
        if (musicOwner_ == &source) {
            Mix_HaltMusic();
            musicOwner_ = nullptr;
        }
        return;
    }
    // A channel already passed to another sound is left alone; only this source's stale number is
    // cleared.
    if (owns(source)) {
        Mix_HaltChannel(source.channel);
        owner_[source.channel] = nullptr;
    }
    source.channel = -1;
}

void MixerAudio::suspendAll(bool suspended) {
    if (suspended == suspended_) return;
    // Recorded even with the device closed, so sounds started after a later open() are held too.
    suspended_ = suspended;
    if (!open_) return;
    if (suspended) {
        suspendedChannels_.clear();
        // Mix_Playing() also counts paused channels, so both tests are needed: a sound the game
        // had paused is not listed and stays paused on the return.
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_Playing(ch) && !Mix_Paused(ch)) {
                suspendedChannels_.push_back(ch);
                Mix_Pause(ch);
            }
        musicSuspended_ = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (musicSuspended_) Mix_PauseMusic();
    } else {
        for (int ch : suspendedChannels_) Mix_Resume(ch);
        suspendedChannels_.clear();
        if (musicSuspended_) Mix_ResumeMusic();
        musicSuspended_ = false;
    }
}

}  // namespace roket

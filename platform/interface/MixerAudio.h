#pragma once
// The audio backend on SDL2_mixer: music on the music channel, effects (looped or not) on the
// mixing channels. Clips are assets/NAME.ogg, or NAME.wav ("sounds/music").
//
// Faults are quiet: a device that cannot be opened, or that goes away, makes the backend silent
// (logged once); a missing clip is logged once and plays as silence.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/interface/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace roket {

class Log;

class MixerAudio : public AudioBackend {
public:
    explicit MixerAudio(Log& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the default device; false (logged) leaves the backend silent.
    bool open();
    bool isOpen() const { return open_; }
    // The device went away (unplugged headphones with no fallback, a lost audio server).
    void deviceLost();

    void play(AudioSource& source, bool resume) override;
    void pause(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void suspendAll(bool suspended) override;
    bool suspended() const { return suspended_; }
    // Once a frame: music asked for while its file was still on its way (Assets::arriving()) starts
    // when the file has come, if its source still wants it.
    void startArrivedMusic();
    // The source whose music waits for its file, if any.
    const AudioSource* musicWaiting() const { return musicWaiting_; }

    static constexpr int kChannels = 16;
    // The file a clip plays from: NAME.ogg, else NAME.wav; empty when there is neither.
    static std::string soundPath(const std::string& clip);

private:
    Mix_Chunk* chunk(const std::string& clip);
    Mix_Music* music(const std::string& clip);
    bool owns(const AudioSource& source) const;
    void close();

    Log& log_;
    bool open_ = false;
    bool lostReported_ = false;
    bool suspended_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
    std::set<std::string> missing_;
    std::vector<const AudioSource*> owner_;  // by channel
    const AudioSource* musicOwner_ = nullptr;
    AudioSource* musicWaiting_ = nullptr;
    std::vector<int> suspendedChannels_;
    bool musicSuspended_ = false;
};

}  // namespace roket

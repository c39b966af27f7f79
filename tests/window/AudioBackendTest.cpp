// The SDL_mixer backend on SDL's silent "dummy" device: music and looped effects start, pause,
// resume and stop as their sources say; sending the app away holds them all; a lost device and a
// missing clip are quiet.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/SceneObject.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Audio.h"
#include "platform/interface/MixerAudio.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::SceneOf;

namespace {

struct Sounds : ::testing::Test {
    AudioSource* music = nullptr;
    AudioSource* climb = nullptr;
    AudioSource* rocket = nullptr;
    AudioSource* missing = nullptr;
    std::unique_ptr<SceneOf> scene;
    std::unique_ptr<MixerAudio> mixer;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scene = std::make_unique<SceneOf>([this](Scene& s) {
            music = &s.create("oyunMuzigi").add<AudioSource>("sounds/music", true, true);
            climb = &s.create("tirmanmaSesi").add<AudioSource>("sounds/climb", true, false);
            rocket = &s.create("roketSesi").add<AudioSource>("sounds/rocket", true, false);
            missing = &s.create("yok").add<AudioSource>("sounds/no_such_sound", true, false);
        });
        mixer = std::make_unique<MixerAudio>(scene->log);
        ASSERT_TRUE(mixer->open());
        scene->engine.setAudio(mixer.get());
    }
    void TearDown() override {
        if (scene) scene->engine.setAudio(nullptr);
        scene.reset();
        mixer.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    static bool sounding(const AudioSource& s) {
        return s.channel >= 0 && Mix_Playing(s.channel) && !Mix_Paused(s.channel);
    }
};

}  // namespace

TEST_F(Sounds, MusicAndEffectsPlayPauseResumeAndStop) {
    music->play();
    climb->play();
    rocket->play();
    EXPECT_TRUE(Mix_PlayingMusic() && !Mix_PausedMusic());
    EXPECT_TRUE(sounding(*climb));
    EXPECT_TRUE(sounding(*rocket));
    EXPECT_NE(climb->channel, rocket->channel);

    climb->pause();
    music->pause();
    EXPECT_FALSE(sounding(*climb));
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(sounding(*rocket));

    climb->play();  // resumes on its own channel
    music->play();
    EXPECT_TRUE(sounding(*climb));
    EXPECT_FALSE(Mix_PausedMusic());

    rocket->stop();
    EXPECT_EQ(rocket->channel, -1);
    EXPECT_TRUE(sounding(*climb));
}

TEST_F(Sounds, PlayingAgainRestartsOnTheSameChannelWithoutTakingAnother) {
    climb->play();
    const int channel = climb->channel;
    for (int i = 0; i < 40; ++i) climb->play();
    EXPECT_EQ(climb->channel, channel);
    rocket->play();
    EXPECT_NE(rocket->channel, channel);
}

TEST_F(Sounds, SendingTheAppAwayHoldsEverythingAndBringsBackOnlyWhatWasPlaying) {
    music->play();
    climb->play();
    rocket->play();
    rocket->pause();  // the game had paused this one
    mixer->suspendAll(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_FALSE(sounding(*climb));
    climb->play();  // the game plays while away: held until the app is back
    EXPECT_FALSE(sounding(*climb));
    mixer->suspendAll(false);
    EXPECT_TRUE(Mix_PlayingMusic() && !Mix_PausedMusic());
    EXPECT_TRUE(sounding(*climb));
    EXPECT_FALSE(sounding(*rocket));
}

TEST_F(Sounds, AMissingClipPlaysAsSilenceAndIsReportedOnce) {
    int warnings = 0;
    scene->log.setSink([&](LogLevel, std::string_view line) {
        if (line.find("no_such_sound") != std::string_view::npos) ++warnings;
    });
    for (int i = 0; i < 5; ++i) missing->play();
    EXPECT_EQ(missing->state(), AudioSource::State::Playing);  // the game sees what it asked for
    EXPECT_EQ(missing->channel, -1);
    EXPECT_EQ(warnings, 1);
}

// A page's sounds come after its first frame (Assets::arriving()): an effect asked for before is
// skipped quietly, the music waits and starts once the files are in, a stopped source is let go,
// and a file still missing after they came is reported as any missing file.
TEST_F(Sounds, SoundsNotYetInAreSkippedQuietlyAndTheMusicStartsWhenTheyCome) {
    int warnings = 0;
    scene->log.setSink([&](LogLevel, std::string_view line) {
        if (line.find("not_yet") != std::string_view::npos) ++warnings;
    });
    Assets::setArriving(true);
    missing->clip = "sounds/not_yet_effect";
    music->clip = "sounds/not_yet_music";
    missing->play();
    music->play();
    climb->play();  // a file already there plays at once
    EXPECT_EQ(missing->channel, -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(mixer->musicWaiting(), music);
    EXPECT_TRUE(sounding(*climb));
    mixer->startArrivedMusic();  // still on their way: nothing changes
    EXPECT_EQ(mixer->musicWaiting(), music);

    // The files come (the music's under its name).
    music->clip = "sounds/music";
    Assets::setArriving(false);
    mixer->startArrivedMusic();
    EXPECT_TRUE(Mix_PlayingMusic() && !Mix_PausedMusic());
    EXPECT_EQ(mixer->musicWaiting(), nullptr);
    missing->play();  // not in the files that came: missing after all, and said so once
    missing->play();
    EXPECT_EQ(warnings, 1);

    // Music stopped while it waited does not start when the files come.
    music->stop();
    music->clip = "sounds/not_yet_music";
    Assets::setArriving(true);
    music->play();
    EXPECT_EQ(mixer->musicWaiting(), music);
    music->stop();
    EXPECT_EQ(mixer->musicWaiting(), nullptr);
    Assets::setArriving(false);
    mixer->startArrivedMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Sounds, ALostDeviceLeavesEverySourceQuietAndHarmless) {
    music->play();
    climb->play();
    mixer->deviceLost();
    EXPECT_FALSE(mixer->isOpen());
    music->pause();
    climb->play();
    rocket->stop();
    mixer->suspendAll(true);
    mixer->suspendAll(false);
    scene->frames(3);
    SUCCEED();
}

// The sounds ship compressed: every one is Ogg Vorbis, found ahead of any WAV, and decodes, the
// effects whole (at the device's rate, 16-bit stereo) and the music as a stream.
TEST_F(Sounds, EverySoundIsOggVorbisAndDecodes) {
    const char* clips[] = {"music", "climb", "rocket",   "jump",    "land", "coin1",    "coin2",  "coin3",
                           "coin4", "coin5", "gameover", "warning", "tap",  "purchase", "reward", "record"};
    for (const char* name : clips) {
        const std::string clip = std::string("sounds/") + name;
        const std::string path = MixerAudio::soundPath(clip);
        ASSERT_GE(path.size(), 4u) << clip;
        EXPECT_EQ(path.substr(path.size() - 4), ".ogg") << clip;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 44100u * 4u / 50u) << path << " decodes to less than 20 ms";
        Mix_FreeChunk(chunk);
    }
    Mix_Music* streamed = Mix_LoadMUS(MixerAudio::soundPath("sounds/music").c_str());
    ASSERT_NE(streamed, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(streamed), MUS_OGG);
    Mix_FreeMusic(streamed);
    EXPECT_EQ(MixerAudio::soundPath("sounds/no_such_sound"), "");
}

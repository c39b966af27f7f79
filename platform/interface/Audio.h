#pragma once
// Audio sources: play, pause, loop. The backend (SDL_mixer or silence) is the engine's.
#include <string>

#include "platform/core/Component.h"

namespace roket {

class AudioBackend;

class AudioSource : public Component {
public:
    enum class State { Stopped, Playing, Paused };
    explicit AudioSource(std::string clipName, bool looping = true, bool isMusic = false)
        : clip(std::move(clipName)), loop(looping), music(isMusic) {}
    ~AudioSource() override;
    std::string clip;
    bool loop;
    bool music;  // the music channel, else an effect channel
    float volume = 1.0f;

    void play();
    void pause();
    void stop();
    // Starts the clip from its beginning as a one-shot sound, noted in the engine's effect list.
    void playOnce();
    State state() const { return state_; }
    static const char* stateName(State s);

    void detaching() override;
    int channel = -1;  // backend bookkeeping

private:
    State state_ = State::Stopped;
};

// Implemented by the window's SDL_mixer backend; headless runs have none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source, bool resume) = 0;
    virtual void pause(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void suspendAll(bool suspended) = 0;  // app in the background
};

}  // namespace roket

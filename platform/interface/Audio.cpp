/*
 * Keeps each source's play state and forwards changes to the engine's audio backend, which may be
 * absent; the state changes just the same then, so state() answers alike with and without sound.
 */
#include "platform/interface/Audio.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {
AudioBackend* backendOf(AudioSource& s) { return s.object().scene().engine().audio(); }
}  // namespace

AudioSource::~AudioSource() = default;

void AudioSource::play() {
    const bool resume = state_ == State::Paused;
    state_ = State::Playing;
    if (auto* b = backendOf(*this)) b->play(*this, resume);
}

void AudioSource::pause() {
    // Pausing a stopped source only marks it Paused, without telling the backend; the next play()
    // then asks for a resume.
    if (state_ != State::Playing) {
        if (state_ == State::Stopped) state_ = State::Paused;
        return;
    }
    state_ = State::Paused;
    if (auto* b = backendOf(*this)) b->pause(*this);
}

void AudioSource::stop() {
    state_ = State::Stopped;
    if (auto* b = backendOf(*this)) b->stop(*this);
}

void AudioSource::playOnce() {
    // Stopping first makes play() ask for a fresh start, even when the clip was paused.
    stop();
    play();
    object().scene().engine().noteEffect(clip);
}

void AudioSource::detaching() {
    if (state_ != State::Stopped)
        if (auto* b = backendOf(*this)) b->stop(*this);
}

const char* AudioSource::stateName(State s) {
    switch (s) {
        case State::Stopped:
            return "stopped";
        case State::Playing:
            return "playing";
        case State::Paused:
            return "paused";
    }
    return "?";
}

}  // namespace roket

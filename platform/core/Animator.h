#pragma once
// An animator: named float parameters and a small state machine of clips.
//
// A clip starts when its parameter crosses its threshold (from at or below to above, or from
// above to at or below when `whenBelow`), tweens properties of its object (or a named child)
// over time, and fires events that call a public operation of a script on the same object.
// Disabled animators stand still: no clip advances, no clip starts.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace roket {

// SpriteOffsetX/Y move the picture of the object's sprite renderer, not the object: a bob that
// leaves a physics body where physics put it.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    ScaleX,
    ScaleY,
    Rotation,
    Alpha,
    UiOffsetX,
    UiOffsetY,
    Visible,
    SpriteOffsetX,
    SpriteOffsetY
};

struct AnimationTrack {
    AnimatedProperty property;
    std::vector<std::pair<float, float>> keys;  // (time, value), linear in between
    std::string child;                          // empty: the animator's own object
};

struct AnimationEvent {
    float time;
    std::string operation;  // public operation of a script on the same object
};

struct AnimationClip {
    std::string name;
    std::string parameter;  // empty: the default clip, played from the start
    float threshold = 0.5f;
    bool whenBelow = false;  // start when the parameter drops to the threshold or below
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

class Animator : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    float getFloat(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    const std::map<std::string, float>& parameters() const { return parameters_; }
    // Declares a parameter with its starting value, so the dump lists it before it is set.
    void declare(const std::string& name, float value = 0.0f) { parameters_.emplace(name, value); }

    void addClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }
    // The clips as added, for content that moves an element and carries its animated offsets along.
    std::vector<AnimationClip>& clips() { return clips_; }
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }

    // Engine side: advances the current clip by `dt`, starts clips whose parameter crossed.
    void advance(float dt);
    // Uses frame time without the time scale (menus and transitions run at time scale 0).
    bool unscaledTime = false;
    // Starts afresh each time its object becomes active, as if every parameter had just been set:
    // a parameter above a clip's threshold then starts that clip (the last such clip in the list
    // wins). For layers that are hidden and shown again while their parameters stay up.
    bool restartOnActivation = false;
    // Plays the clip of the latest instruction still standing: among the clips whose parameter is
    // above its threshold, the one whose parameter rose last (a tie goes to the later clip in the
    // list), started afresh whenever it becomes the one, also when a later instruction falls and
    // leaves an older one standing. With it no clip waits for a crossing of a parameter that
    // already stands; `whenBelow` clips take no part. With `restartOnActivation` the standing
    // clip starts from its beginning when the object is shown.
    bool latestStandingWins = false;
    // Clips whose parameter crossed wait their turn instead of cutting in: each plays to its end,
    // then the next that crossed starts (in the order they crossed, list order within a frame).
    // For transitions whose end does something (loads a scene) that a later one must not undo.
    bool queueCrossings = false;
    // Plays the default clip again from its start each time its object becomes active (a panel's
    // opening).
    bool replayOnActivation = false;
    void activationChanged() override;

private:
    void start(const AnimationClip& clip);
    void apply(const AnimationClip& clip, float t);
    const AnimationClip* standingClip();
    bool currentFinished() const;
    bool enabled_ = true;
    std::map<std::string, float> parameters_;
    std::map<std::string, float> lastSeen_;
    std::vector<AnimationClip> clips_;
    std::string current_;
    float time_ = 0.0f;
    // For `latestStandingWins`: when each clip's parameter last rose, and which rise started the
    // current clip.
    std::map<std::string, unsigned long long> risen_;
    unsigned long long rises_ = 0;
    unsigned long long currentRise_ = 0;
    bool restartStanding_ = false;
    std::vector<const AnimationClip*> queued_;
};

}  // namespace roket

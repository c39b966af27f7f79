/*
 * Plays keyframed clips on an object and its children, driven by float parameters. Scripts set
 * parameters at any time; advance compares each with the value it saw last and decides from that
 * which clip starts. One call either starts a clip, posed at time 0, or moves the current clip on
 * by dt, poses it and then fires the events it passed. Those events call scripts on the same
 * object, which may in turn set parameters or restart the animator.
 */
#include "platform/core/Animator.h"

#include <algorithm>

#include "platform/core/DrawingPart.h"
#include "platform/core/InterfacePart.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace roket {

float Animator::getFloat(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0.0f : it->second;
}

// Starts nothing itself: a parameter raised and lowered again between two calls of advance goes
// unnoticed.
void Animator::setFloat(const std::string& name, float value) { parameters_[name] = value; }

void Animator::activationChanged() {
    // With current_ empty, the next advance finds nothing playing and can start the default clip
    // again.
    if (replayOnActivation && object().activeInScene()) {
        current_.clear();
        time_ = 0.0f;
    }
    if (!restartOnActivation || !object().activeInScene()) return;
    // Forgetting the last seen values makes each parameter count as having been 0, so one at 1
    // with a threshold of 0.5 crosses again. With latestStandingWins that would number the rises
    // anew and lose their order, so a flag asks for the restart instead.
    if (latestStandingWins)
        restartStanding_ = true;
    else
        lastSeen_.clear();
}

// Returns the clip to start, or null both when none stands and when the right one is already
// current.
const AnimationClip* Animator::standingClip() {
    for (const AnimationClip& clip : clips_) {
        if (clip.parameter.empty() || clip.whenBelow) continue;
        const std::string key = clip.parameter + "#" + clip.name;
        const float now = getFloat(clip.parameter);
        auto seen = lastSeen_.find(key);
        const float before = seen == lastSeen_.end() ? 0.0f : seen->second;
        // Numbers grow down the list within a frame, so of two clips rising together the later
        // gets the higher one.
        if (before <= clip.threshold && now > clip.threshold) risen_[clip.name] = ++rises_;
        lastSeen_[key] = now;
    }
    const AnimationClip* standing = nullptr;
    unsigned long long latest = 0;
    for (const AnimationClip& clip : clips_) {
        if (clip.parameter.empty() || clip.whenBelow || getFloat(clip.parameter) <= clip.threshold) continue;
        const unsigned long long rise = risen_[clip.name];
        if (!standing || rise >= latest) {
            standing = &clip;
            latest = rise;
        }
    }
    if (!standing) return nullptr;
    // Say A rises as 1, then B rises as 2 and plays. When B's parameter falls, A stands with 1
    // against a currentRise_ of 2 and starts afresh.
    const bool fresh = standing->name != current_ || latest != currentRise_ || restartStanding_;
    restartStanding_ = false;
    if (!fresh) return nullptr;
    currentRise_ = latest;
    return standing;
}

void Animator::advance(float dt) {
    if (!enabled_) return;
    if (latestStandingWins) {
        if (const AnimationClip* standing = standingClip()) {
            start(*standing);
            return;
        }
    }
    // A parameter crossing its clip's threshold starts that clip; the last crossing wins.
    const AnimationClip* starting = nullptr;
    for (const AnimationClip& clip : clips_) {
        if (latestStandingWins) break;
        if (queueCrossings && !clip.parameter.empty()) {
            const float now = getFloat(clip.parameter);
            // A missing entry is created as 0, the same start as in the branch below. The key
            // includes the clip name because several clips may watch one parameter.
            float& before = lastSeen_[clip.parameter + "#" + clip.name];
            const bool crossed = clip.whenBelow ? (before > clip.threshold && now <= clip.threshold)
                                                : (before <= clip.threshold && now > clip.threshold);
            before = now;
            // The queue holds pointers into clips_, so that list must not change while clips wait.
            if (crossed) queued_.push_back(&clip);
            continue;
        }
        if (clip.parameter.empty()) {
            // Taken only when nothing plays; a crossing later in the list still replaces it.
            if (current_.empty() && !starting) starting = &clip;
            continue;
        }
        const float now = getFloat(clip.parameter);
        auto seen = lastSeen_.find(clip.parameter + "#" + clip.name);
        const float before = seen == lastSeen_.end() ? 0.0f : seen->second;
        const bool crossed = clip.whenBelow ? (before > clip.threshold && now <= clip.threshold)
                                            : (before <= clip.threshold && now > clip.threshold);
        lastSeen_[clip.parameter + "#" + clip.name] = now;
        if (crossed) starting = &clip;
    }
    // A looping clip never counts as finished, so queued clips wait for as long as it is current.
    if (queueCrossings && !queued_.empty() && (current_.empty() || currentFinished())) {
        starting = queued_.front();
        queued_.erase(queued_.begin());
    }
    if (starting) {
        start(*starting);
        return;
    }
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const AnimationClip& c) { return c.name == current_; });
    if (it == clips_.end()) return;
    const AnimationClip& clip = *it;
    const float before = time_;
    float after = time_ + dt;
    if (!clip.loop && before >= clip.length) return;  // finished: holds its last pose
    // Events between the old and new time, wrapping for loops.
    std::vector<std::string> fire;
    for (const AnimationEvent& e : clip.events) {
        // With length 1, a step of 0.2 from 0.9 reaches 1.1, so events after 0.9 or up to 0.1
        // fire.
        if (clip.loop && clip.length > 0.0f && after >= clip.length) {
            if (e.time > before || e.time <= after - clip.length) fire.push_back(e.operation);
        } else if (e.time > before && e.time <= after) {
            fire.push_back(e.operation);
        }
    }
    if (clip.loop && clip.length > 0.0f) {
        while (after >= clip.length) after -= clip.length;
    } else {
        after = std::min(after, clip.length);
    }
    time_ = after;
    // Time, pose and copied names are settled before any script runs, because an operation may
    // change the animator.
    const std::string name = clip.name;
    apply(clip, time_);
    for (const std::string& op : fire) {
        // Indexed, with the size read each round, because an operation may change the component
        // list and invalidate iterators.
        for (std::size_t i = 0; i < object().components().size(); ++i)
            if (auto* s = dynamic_cast<Script*>(object().components()[i].get())) s->invoke(op);
        if (current_ != name) break;  // an event restarted the animator
    }
}

bool Animator::currentFinished() const {
    for (const AnimationClip& clip : clips_)
        if (clip.name == current_) return !clip.loop && time_ >= clip.length;
    return true;
}

void Animator::start(const AnimationClip& clip) {
    current_ = clip.name;
    time_ = 0.0f;
    apply(clip, 0.0f);
    // advance fires only events later than its old time, so on the first pass those at 0 would be
    // missed without this.
    for (const AnimationEvent& e : clip.events)
        if (e.time <= 0.0f)
            for (std::size_t i = 0; i < object().components().size(); ++i)
                if (auto* s = dynamic_cast<Script*>(object().components()[i].get())) s->invoke(e.operation);
}

namespace {
// Keys must be in time order. Between (0, 0) and (0.5, 10), t = 0.2 gives f = 0.4 and the value 4;
// outside the keys the nearest end value holds.
float sample(const std::vector<std::pair<float, float>>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto [t0, v0] = keys[i - 1];
            const auto [t1, v1] = keys[i];
            const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return v0 + (v1 - v0) * f;
        }
    }
    return keys.back().second;
}

// Searches depth first, so among descendants sharing a name the first in tree order is taken.
SceneObject* findChild(SceneObject& root, const std::string& name) {
    for (SceneObject* c : root.children()) {
        if (c->name() == name) return c;
        if (SceneObject* deeper = findChild(*c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

void Animator::apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.tracks) {
        SceneObject* target = track.child.empty() ? &object() : findChild(object(), track.child);
        if (!target) continue;
        const float v = sample(track.keys, t);
        // Read anew for each track, so that an X track and a Y track on one target keep each
        // other's result.
        Vec3 p = target->localPosition();
        Vec3 s = target->localScale();
        switch (track.property) {
            case AnimatedProperty::PositionX:
                p.x = v;
                target->setLocalPosition(p);
                break;
            case AnimatedProperty::PositionY:
                p.y = v;
                target->setLocalPosition(p);
                break;
            case AnimatedProperty::ScaleX:
                s.x = v;
                target->setLocalScale(s);
                break;
            case AnimatedProperty::ScaleY:
                s.y = v;
                target->setLocalScale(s);
                break;
            case AnimatedProperty::Rotation:
                target->setRotation(v);
                break;
            case AnimatedProperty::Alpha:
                animateSprite(*target, track.property, v);
                animateInterface(*target, track.property, v);
                break;
            case AnimatedProperty::UiOffsetX:
            case AnimatedProperty::UiOffsetY:
                animateInterface(*target, track.property, v);
                break;
            case AnimatedProperty::Visible:
                // Visibility is interpolated too: with keys 0 at 0 s and 1 at 1 s, the object
                // turns active just after 0.5 s.
                target->setActive(v > 0.5f);
                break;
            case AnimatedProperty::SpriteOffsetX:
            case AnimatedProperty::SpriteOffsetY:
                animateSprite(*target, track.property, v);
                break;
        }
    }
}

}  // namespace roket

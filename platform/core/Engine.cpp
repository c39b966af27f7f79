#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/core/Animator.h"
#include "platform/core/DrawingPart.h"
#include "platform/core/InterfacePart.h"
#include "platform/core/PhysicsPart.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/core/StorePart.h"

namespace roket {

struct Engine::Posted {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

Engine::Engine(Store& store, Log& log)
    : store_(store), log_(log), posted_(std::make_unique<Posted>()), presses_(makeInterfaceIntake()) {}

// Members are destroyed in reverse order of declaration, so without this reset presses_, posted_
// and the class operations would be gone before the scene's objects are torn down.
Engine::~Engine() { scene_.reset(); }

void Engine::setSafeInsets(SafeInsets insets) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    safeInsets_ = {clean(insets.left), clean(insets.right), clean(insets.top), clean(insets.bottom)};
}

void Engine::registerScene(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

int Engine::buildIndexOf(const std::string& name) const {
    for (const auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return -1;
}

bool Engine::loadSceneNow(int buildIndex) {
    // Checked before switchScene, which drops the old scene before it looks the index up.
    if (!scenes_.count(buildIndex)) {
        log_.warning("scene", "no scene has build index " + std::to_string(buildIndex) + "; nothing loaded");
        return false;
    }
    switchScene(buildIndex);
    return true;
}

std::int64_t Engine::today() const {
    if (today_) return *today_;
    // The system clock counts from 1970-01-01 UTC; floor, so a clock set before 1970 still
    // names the day it is in.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::days>(since).count();
}

void Engine::requestSceneLoad(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        log_.warning("scene", "no scene has build index " + std::to_string(buildIndex) +
                                  "; the current scene goes on");
        return;
    }
    // A later request in the same frame replaces this one.
    pendingLoad_ = buildIndex;
}

void Engine::switchScene(int buildIndex) {
    pendingLoad_ = -1;
    if (beforeSceneLoad_) beforeSceneLoad_(buildIndex);
    sceneRandomState_ = random_.state();
    sceneStartStep_ = physicsSteps_;
    if (sceneLoadWatcher_) sceneLoadWatcher_(*this);
    scene_.reset();  // nothing survives a scene load but the store and class-wide values
    const SceneEntry& entry = scenes_.at(buildIndex);
    scene_ = std::make_unique<Scene>(*this, entry.name, buildIndex);
    ++sceneLoads_;
    entry.build(*scene_);
    scene_->running_ = true;
    accumulator_ = 0.0;
    presses_->clear();
    clicks_.clear();
    runCreated();
}

void Engine::runCreatedFor(SceneObject& root) {
    std::vector<SceneObject*> subtree{&root};
    // The list grows as it is read, which yields the whole subtree level by level; an index stays
    // valid when push_back reallocates.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children()) subtree.push_back(c);
    // Scene order, not tree order.
    std::vector<SceneObject*> ordered;
    for (SceneObject* o : scene_->objects())
        if (std::find(subtree.begin(), subtree.end(), o) != subtree.end()) ordered.push_back(o);
    for (SceneObject* o : ordered) {
        // Tested just before each object's hooks, because a created() on an earlier object may
        // have switched this one off or destroyed it.
        if (!o->activeInScene() || o->destroyPending()) continue;
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            auto* s = dynamic_cast<Script*>(o->components()[i].get());
            if (s && !s->created_) {
                // Set before the call, so a nested walk started by created() does not run it a
                // second time.
                s->created_ = true;
                s->created();
            }
        }
    }
}

void Engine::runCreated() {
    // Every walk over the objects holds its own copy: scripts create and destroy objects while it
    // goes, and may start another walk (an operation called by name) from inside this one.
    const std::vector<SceneObject*> objects = scene_->objects();
    for (SceneObject* o : objects) {
        if (!o->activeInScene() || o->destroyPending()) continue;
        for (auto& c : o->components()) {
            auto* s = dynamic_cast<Script*>(c.get());
            if (s && !s->created_) {
                s->created_ = true;
                s->created();
            }
        }
    }
}

template <class F>
void Engine::eachScript(F&& f) {
    const std::vector<SceneObject*> objects = scene_->objects();
    for (SceneObject* o : objects) {
        if (o->scripts().empty() || o->destroyPending() || !o->activeInScene()) continue;
        const auto& scripts = o->scripts();
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            Script* s = scripts[i];
            // A script created after this frame's runStarts is passed over until the next frame
            // has called its beforeFirstFrame().
            if (!s->started_) continue;
            f(*s);
            // Destruction stops the object's remaining scripts at once; switching the object off
            // takes effect from the next walk.
            if (o->destroyPending()) break;
        }
    }
}

// A script on an inactive object keeps started_ false and starts in the first frame that finds it
// active.
void Engine::runStarts() {
    const std::vector<SceneObject*> objects = scene_->objects();
    for (SceneObject* o : objects) {
        if (o->scripts().empty() || o->destroyPending() || !o->activeInScene()) continue;
        for (std::size_t i = 0; i < o->scripts().size(); ++i) {
            Script* s = o->scripts()[i];
            if (s->created_ && !s->started_) {
                s->started_ = true;
                s->beforeFirstFrame();
                if (o->destroyPending()) break;
            }
        }
    }
}

// The whole frame, in order.
void Engine::frame(double rawFrameTime) {
    if (!scene_) return;
    const float dt = Clock::clampFrameTime(rawFrameTime);

    // 1. Input, device events, the interface, queued service events.
    input_.beginFrame(clock_.timeScale());
    if (reachability_) reachability_->poll();
    noteReachability();
    {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(posted_->mutex);
            tasks.swap(posted_->tasks);
        }
        for (auto& t : tasks) t();
    }
    clock_.unscaledFrameTime_ = dt;
    clock_.frameTime_ = std::min(dt * clock_.timeScale(), Clock::kMaxScaledFrameTime);
    // Summed in double from the frame's own duration: in float, 24 frames of 1/60 s make
    // 0.40000002 s, and a 0.4 s tap at 60 fps would miss its limit.
    clock_.time_ +=
        std::min(Clock::clampFrameTimeExact(rawFrameTime) * static_cast<double>(clock_.timeScale()),
                 static_cast<double>(Clock::kMaxScaledFrameTime));

    // 2. Pending "before first frame" hooks.
    runStarts();

    // 3. Fixed physics steps.
    int steps = 0;
    accumulator_ += clock_.frameTime_;
    // A small tolerance, so that three frames of 1/150 s make exactly one step.
    while (clock_.timeScale() > 0.0f && steps < Clock::kMaxPhysicsSteps &&
           accumulator_ >= Clock::kPhysicsStep - 1e-7) {
        accumulator_ -= Clock::kPhysicsStep;
        clock_.inPhysicsStep_ = true;
        eachScript([](Script& s) { s.physicsStep(); });
        scene_->simulation().step(Clock::kPhysicsStep);
        scene_->simulation().deliverContacts();
        clock_.inPhysicsStep_ = false;
        scene_->flushDestroyed();
        ++steps;
        ++physicsSteps_;
    }
    // A standstill (a pause, a game over) leaves the time left toward the next step as it was, so
    // the steps after it fall on the frames they would have without it: a replay, which plays no
    // frames at a standstill, steps on the same frames as the run.
    accumulator_ = std::min(accumulator_, static_cast<double>(Clock::kPhysicsStep));
    input_.physicsStepsRan(steps, clock_.timeScale());

    // 4. The interface's presses (after the physics steps, so that a button which loads a scene
    // is not followed by a step of the old one), per-frame hooks, animators, after-frame hooks.
    dispatchInterface();
    eachScript([](Script& s) { s.perFrame(); });
    const std::vector<SceneObject*> objects = scene_->objects();
    for (SceneObject* o : objects) {
        Animator* a = o->animator();
        if (!a || o->destroyPending() || !o->activeInScene()) continue;
        a->advance(a->unscaledTime ? dt : clock_.frameTime_);
    }
    eachScript([](Script& s) { s.afterFrame(); });

    // 5. View test, drawing, the store, then deferred destroys and scene loads.
    viewTest();
    if (renderer_) renderer_->render(*this, static_cast<float>(stepFraction()));
    commitFrameChanges(store_);
    scene_->flushDestroyed();
    ++clock_.frameCount_;
    if (pendingLoad_ >= 0 && !(sceneLoadHold_ && sceneLoadHold_())) switchScene(pendingLoad_);
}

Camera* Engine::mainCamera() const {
    if (!scene_) return nullptr;
    Camera* first = nullptr;
    for (SceneObject* o : scene_->objects()) {
        Camera* c = o->camera();
        if (!c || o->destroyPending() || !o->activeInScene()) continue;
        {
            if (isMainCamera(*c)) return c;
            if (!first) first = c;
        }
    }
    return first;
}

void Engine::viewTest() {
    std::vector<Rect> views;
    for (SceneObject* o : scene_->objects()) {
        Camera* c = o->camera();
        if (c && !o->destroyPending() && o->activeInScene()) views.push_back(cameraView(*c, screen_));
    }
    const std::vector<SceneObject*> objects = scene_->objects();
    for (SceneObject* o : objects) {
        SpriteRenderer* r = o->sprite();
        if (!r || o->destroyPending() || !o->activeInScene()) continue;
        // Runs for each active sprite every frame, as it also records the answer the next frame
        // compares with; a sprite on an inactive object keeps its last record.
        if (updateSeenByCamera(*r, views)) {
            for (std::size_t i = 0; i < o->scripts().size(); ++i)
                if (Script* s = o->scripts()[i]; s->started_) {
                    s->leftView();
                    if (o->destroyPending()) break;
                }
        }
    }
}

// A player at a desktop with no network sees the band, and the log says the same in words: the
// game plays on, only what needs the internet is off.
void Engine::noteReachability() {
    const bool offline = reachability() == Reachability::NotReachable;
    if (offline == saidOffline_) return;
    saidOffline_ = offline;
    if (offline)
        log_.warning("network",
                     "no internet: the game plays on; adverts and the gift are off until it is back");
    else
        log_.warning("network", "the internet is back: adverts and the gift are on again");
}

Reachability Engine::reachability() const {
    return reachability_ ? reachability_->current() : Reachability::LocalNetwork;
}

void Engine::vibrate(const std::string& what, int milliseconds) {
    vibrations_.push({clock_.frameCount(), what, milliseconds});
    if (haptics_) haptics_->vibrate(milliseconds);
}

bool Engine::canShare() const { return share_ && share_->available(); }

void Engine::shareText(const std::string& text) {
    if (!canShare()) return;
    shares_.push(text);
    share_->share(text, shareLink_ ? shareLink_() : std::string());
}

void Engine::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(posted_->mutex);
    posted_->tasks.push_back(std::move(task));
}

bool Engine::pointerOverInterface(Vec2 screenPoint) const {
    if (!scene_) return false;
    return interfaceElementUnder(*scene_, screen_, screenPoint) != nullptr;
}

UiElement* Engine::interfaceElementAt(Vec2 screenPoint) const {
    if (!scene_) return nullptr;
    return interfaceElementUnder(*scene_, screen_, screenPoint);
}

bool Engine::tapWouldReach(const SceneObject* control) const {
    if (!scene_ || !control || control->destroyPending() || !control->activeInScene()) return false;
    return tapLandsOn(*scene_, screen_, *control);
}

UiElement* Engine::keyFocus() const { return scene_ ? presses_->focused(*scene_) : nullptr; }

bool Engine::keyFocusRingShown() const { return presses_->focusRingShown(); }

void Engine::dispatchInterface() {
    std::vector<std::string> clicks;
    clicks.swap(clicks_);
    for (const std::string& name : clicks) presses_->click(*scene_, name);
    presses_->dispatch(*scene_, screen_, input_);
}

bool Engine::callOperation(const std::string& className, const std::string& operation) {
    bool answered = false;
    if (scene_) {
        const std::vector<SceneObject*> objects = scene_->objects();
        for (SceneObject* o : objects) {
            if (o->destroyPending()) continue;
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                auto* s = dynamic_cast<Script*>(o->components()[i].get());
                // There is no early exit on a yes: each matching instance is called.
                if (s && className == s->className() && s->invoke(operation)) answered = true;
            }
        }
    }
    if (!answered) {
        // The fallback is keyed by both names joined, such as Shop.Open for class Shop and
        // operation Open, and runs only if no instance answered.
        auto it = classOperations_.find(className + "." + operation);
        if (it != classOperations_.end()) {
            it->second();
            answered = true;
        }
    }
    return answered;
}

void Engine::registerClassOperation(const std::string& qualifiedName, std::function<void()> op) {
    classOperations_[qualifiedName] = std::move(op);
}

double Engine::stepFraction() const { return std::clamp(accumulator_ / Clock::kPhysicsStep, 0.0, 1.0); }

}  // namespace roket

#pragma once
// The engine: owns the active scene, runs one frame at a time in a fixed order, and hands the
// application's services (store, input, log, audio, ads, reachability) to the scripts.
//
// The caller drives it: a window loop, a headless loop, a test or a browser calls frame() once
// per frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DeviceState.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/RecentRecord.h"

namespace roket {

class AdService;
class AudioBackend;
class Camera;
class InterfaceIntake;
class Scene;
class SceneObject;
class Script;
class Store;
class UiElement;

// Draws a frame; implemented by the window. `blend` is how far (0..1) scaled time has moved from
// the last physics state toward the next, for interpolating moving bodies.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void render(class Engine& engine, float blend) = 0;
};

// Screen pixels along each edge that a notch, rounded corners or a home indicator may cover. The
// interface lays its elements out inside what is left; the world is still drawn edge to edge.
struct SafeInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// A one-shot sound as it was started: the frame it started in and its clip.
struct PlayedEffect {
    long long frame;
    std::string clip;
};

// A vibration as it was asked for: the frame, what it answers ("land", "warning"...) and its length.
struct Vibration {
    long long frame;
    std::string what;
    int milliseconds;
};

struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

class Engine {
public:
    Engine(Store& store, Log& log);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one table of scenes by build index.
    void registerScene(int buildIndex, std::string name, std::function<void(Scene&)> build);
    int buildIndexOf(const std::string& name) const;  // -1 when unknown
    // Loads a scene at once (start-up and tests). False when the index does not exist.
    bool loadSceneNow(int buildIndex);
    // Loads a scene at the end of the frame; an unknown index logs a warning and loads nothing.
    void requestSceneLoad(int buildIndex);
    // A load was asked for this frame and happens at its end.
    bool sceneLoadPending() const { return pendingLoad_ >= 0; }
    // While `hold` answers true a requested load waits, frame after frame, in the scene that asked
    // for it (its curtain stays drawn): a page whose late files are not in yet. None by default.
    void setSceneLoadHold(std::function<bool()> hold) { sceneLoadHold_ = std::move(hold); }
    // Called with the build index as a scene starts loading, before the random source's state is
    // taken for the scene (a course seeded by the day sets it here). None by default.
    void setBeforeSceneLoad(std::function<void(int)> before) { beforeSceneLoad_ = std::move(before); }

    // Today, in whole days since 1970-01-01 in UTC: the one place the game learns the date. The
    // system's clock unless set (tests, `--date`); `std::nullopt` goes back to the clock.
    std::int64_t today() const;
    void setToday(std::optional<std::int64_t> day) { today_ = day; }

    // One whole frame; `rawFrameTime` in seconds is clamped.
    void frame(double rawFrameTime);

    Scene& scene() const { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    // Scenes loaded so far: tells a scene loaded anew from the one before it.
    long long sceneLoads() const { return sceneLoads_; }
    Store& store() const { return store_; }
    Log& log() const { return log_; }
    Input& input() { return input_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    float timeScale() const { return clock_.timeScale(); }
    void setTimeScale(float s) { clock_.setTimeScale(s); }

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    SafeInsets safeInsets() const { return safeInsets_; }
    // Negative or non-finite insets count as none.
    void setSafeInsets(SafeInsets insets);
    Camera* mainCamera() const;
    DevicePlatform platform() const { return platform_; }
    void setPlatform(DevicePlatform p) { platform_ = p; }

    void setRenderer(FrameRenderer* r) { renderer_ = r; }
    AudioBackend* audio() const { return audio_; }
    void setAudio(AudioBackend* a) { audio_ = a; }
    AdService* ads() const { return ads_; }
    void setAds(AdService* a) { ads_ = a; }
    Reachability reachability() const;
    void setReachability(ReachabilitySource* r) { reachability_ = r; }

    // Work handed to the main thread; run at step 1 of the next frame, never inside the call that
    // posted it. Safe to call from any thread.
    void post(std::function<void()> task);

    // Interface hit test: is the screen point over an interface element?
    bool pointerOverInterface(Vec2 screenPoint) const;
    // The interface element a press at that point lands on (the topmost), or nullptr.
    UiElement* interfaceElementAt(Vec2 screenPoint) const;
    // Would a tap on this control reach it now: on show, and topmost at its centre? A key that
    // stands for a control asks this, so that keys do what taps would (nothing under a cover).
    bool tapWouldReach(const SceneObject* control) const;
    // The keyboard and gamepad focus (platform/interface/Focus.h): the focused control, or
    // nullptr; whether its ring is drawn.
    UiElement* keyFocus() const;
    bool keyFocusRingShown() const;
    // Calls `Class.Operation` on every instance in scene order (active or not), or the
    // class-wide operation of that name. False when nothing answers to it.
    bool callOperation(const std::string& className, const std::string& operation);
    void registerClassOperation(const std::string& qualifiedName, std::function<void()> op);

    // The one-shot sounds started, in order (for the dump and tests): the newest kRecordKept, so that
    // a long session's memory stays flat.
    static constexpr std::size_t kRecordKept = 1024;
    void noteEffect(const std::string& clip) { effects_.push({clock_.frameCount(), clip}); }
    const RecentRecord<PlayedEffect>& effects() const { return effects_; }

    // The device's vibration motor, if any; the newest kRecordKept vibrations are recorded for the
    // dump and tests.
    void setHaptics(HapticsBackend* h) { haptics_ = h; }
    void vibrate(const std::string& what, int milliseconds);
    const RecentRecord<Vibration>& vibrations() const { return vibrations_; }

    // The device's share sheet, if any; the newest kRecordKept shares are recorded for the dump and
    // tests.
    void setShare(ShareTarget* s) { share_ = s; }
    bool canShare() const;
    // Shares the text with the address's fragment that `setShareLink` gives (the run just ended).
    void shareText(const std::string& text);
    void setShareLink(std::function<std::string()> link) { shareLink_ = std::move(link); }
    const RecentRecord<std::string>& shares() const { return shares_; }

    // Debug view of how many physics steps ran in total.
    long long physicsSteps() const { return physicsSteps_; }
    // How far (0..1) scaled time has moved from the last physics state toward the next: where the
    // drawing puts moving bodies between their last two states.
    double stepFraction() const;
    // The random source's state and the step count as the current scene began loading: a run
    // replayed from its start sets the one and counts its steps from the other.
    std::uint64_t sceneRandomState() const { return sceneRandomState_; }
    long long sceneStartStep() const { return sceneStartStep_; }
    // Called as a scene begins loading, before the old one goes and the new one is built: what the
    // new scene starts from (the class-wide values, the saved values) can be noted here.
    void setSceneLoadWatcher(std::function<void(Engine&)> watcher) { sceneLoadWatcher_ = std::move(watcher); }

    // Runs "created" on the scripts of `root` and its subtree that are active and not yet created.
    void runCreatedFor(SceneObject& root);
    // The live objects of every scene this engine loads, by id.
    const std::shared_ptr<ObjectRegistry>& objectRegistry() const { return objects_; }

    // Clicks the button of that name in the next frame's interface presses, as a press that ended
    // on it would (a replay's on-screen presses, free of the screen's pixels).
    void clickNextFrame(std::string buttonName) { clicks_.push_back(std::move(buttonName)); }

private:
    void runCreated();
    void runStarts();
    void dispatchInterface();
    void viewTest();
    void noteReachability();
    void switchScene(int buildIndex);
    template <class F>
    void eachScript(F&& f);

    Store& store_;
    Log& log_;
    Input input_;
    Clock clock_;
    Random random_;
    std::map<int, SceneEntry> scenes_;
    // Before the scene, so that it outlives the objects that leave it when the scene goes.
    std::shared_ptr<ObjectRegistry> objects_ = std::make_shared<ObjectRegistry>();
    std::unique_ptr<Scene> scene_;
    long long sceneLoads_ = 0;
    int pendingLoad_ = -1;
    std::function<bool()> sceneLoadHold_;
    std::function<void(int)> beforeSceneLoad_;
    std::optional<std::int64_t> today_;
    double accumulator_ = 0.0;
    Vec2 screen_{450.0f, 800.0f};
    SafeInsets safeInsets_{};
    DevicePlatform platform_ = DevicePlatform::Desktop;
    FrameRenderer* renderer_ = nullptr;
    AudioBackend* audio_ = nullptr;
    AdService* ads_ = nullptr;
    ReachabilitySource* reachability_ = nullptr;
    bool saidOffline_ = false;  // the log has said the internet is gone, and not yet that it is back
    std::map<std::string, std::function<void()>> classOperations_;
    long long physicsSteps_ = 0;
    std::uint64_t sceneRandomState_ = 0;
    long long sceneStartStep_ = 0;
    std::function<void(Engine&)> sceneLoadWatcher_;
    std::vector<std::string> clicks_;
    RecentRecord<PlayedEffect> effects_{kRecordKept};
    HapticsBackend* haptics_ = nullptr;
    RecentRecord<Vibration> vibrations_{kRecordKept};
    ShareTarget* share_ = nullptr;
    std::function<std::string()> shareLink_;
    RecentRecord<std::string> shares_{kRecordKept};

    struct Posted;
    std::unique_ptr<Posted> posted_;

    // Interface pointer tracking.
    std::unique_ptr<InterfaceIntake> presses_;
};

}  // namespace roket

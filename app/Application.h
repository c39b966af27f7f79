#pragma once
// The application object: owns the services (log, store, reachability, adverts, audio, window)
// and the engine, and runs the game headless or in a window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Ghost.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Scenario.h"
#include "app/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"

namespace roket {

class LocalAdProvider;
class ReachabilityProbe;
class SaveNotice;
class Store;
struct OpenedStore;

class Application {
public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the store, registers the scenes, loads the first scene. False (with a message on
    // standard error) when the run cannot start.
    bool start();

    // Runs the headless loop to its end; returns the exit code.
    int runHeadless();
    // One frame with the scenario's commands for it applied first; false when the run is over.
    bool step(double frameTime);

    Engine& engine() { return *engine_; }
    Log& log() { return log_; }
    const Options& options() const { return options_; }
    Scenario& scenario() { return scenario_; }
    // The device's reachability from now on: "none", "carrier" or "lan" (fixed), or "auto" (the probe).
    void useReachability(const std::string& choice);
    LocalAdProvider& localAds() { return *ads_; }

    // Scenario helpers.
    void tap(Vec2 screenPoint);
    void releaseKeyNextFrame(Key k) { keysToRelease_.push_back(k); }
    void printDump();
    // A scenario command about to apply: one that sets the game's state from outside (a value, a
    // place, an operation, the time scale) makes the run being recorded one no replay can repeat.
    void noteScenarioVerb(const std::string& verb);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    Json dump();

    // Services add sections to the dump and work before each frame (the built-in player).
    std::vector<DumpSection> dumpSections;
    std::vector<std::function<void(Application&)>> beforeFrame;
    // Work at the end of a headless run (the built-in player's last word).
    std::vector<std::function<void(Application&)>> afterRun;
    // Set by the built-in player when the run it plays has ended.
    bool botFinished = false;

    long long frameIndex() const { return frame_; }
    // A replay's verdict once decided: the agreement, or "differs: " and the first difference.
    const std::optional<std::string>& replayVerdict() const { return replayVerdict_; }
    // Another copy of the game has the save open: this one shows so on screen and saves nothing
    // until the player takes the save over.
    bool saveInUseElsewhere() const;

    // A shared run's link (an address, or its fragment): the menu offers to race or watch the run,
    // or says why the link cannot be opened. Nothing is written to the store either way.
    void openLink(const std::string& link);
    // True while a shared run plays on scratch values (watching it).
    bool watching() const { return watching_; }
    SaveNotice* saveNotice() { return notice_.get(); }

    // The ghost: each run of the game scene races the best kept run of its course, drawn faint
    // beside the climber (the settings' switch hides it). `raceNext` makes the next run that
    // starts race this record's run instead (a shared link's, the day's best); once.
    void raceNext(replay::Record record) { nextGhost_ = std::move(record); }
    // The ghost of the run under way, if it races one.
    const Ghost* ghost() const { return ghost_.get(); }

private:
    Options options_;
    Log log_;
    std::unique_ptr<OpenedStore> opened_;
    std::unique_ptr<Engine> engine_;
    FixedReachability reachability_;
    std::unique_ptr<ReachabilityProbe> probe_;
    std::unique_ptr<LocalAdProvider> ads_;
    std::unique_ptr<SaveNotice> notice_;
    Scenario scenario_;
    long long frame_ = 0;
    bool quit_ = false;
    int nextTouchId_ = 100;
    replay::Recorder recorder_;
    std::unique_ptr<replay::Player> player_;
    // --verify: the replay's first difference from its record, or the agreement, once decided.
    std::optional<std::string> replayVerdict_;
    bool replayMatched_ = false;
    void afterReplayFrame();
    void takeSharedRunChoice();
    void startWatching(replay::Record record);
    void endWatching();
    // Frames of the replayed run so far, frames at a standstill (the pause screen) not counted.
    long long replayFrame_ = 0;
    // The shared run the menu offers, and the bytes of the last run that reached its game over
    // (the share button's link).
    std::optional<replay::Record> offered_;
    std::vector<std::uint8_t> lastRun_;
    bool watching_ = false;
    std::vector<replay::CarriedValue> carriedBeforeWatching_;
    std::unique_ptr<Ghost> ghost_;
    std::optional<replay::Record> nextGhost_;
    long long ghostSceneLoads_ = -1;
    // A scene began: a run of the game scene gets its ghost.
    void startGhost();
    std::vector<std::pair<int, Vec2>> touchEnds_;
    std::vector<std::pair<int, Vec2>> newTaps_;
    std::vector<Key> keysToRelease_;
};

}  // namespace roket

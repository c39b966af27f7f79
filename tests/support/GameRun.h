#pragma once
// Runs the real game in-process for a test: a fresh launch (class-wide values reset), an
// in-memory store unless a path is given, a fixed frame time and seed.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "app/StateDump.h"
#include "platform/core/SceneObject.h"

namespace roket::testing {

// Thrown by a lookup of an object the scene does not hold: the test fails with the name (gtest
// reports the exception) where a null object would crash the whole suite.
struct MissingObject : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The object of that name in the scene; throws MissingObject when there is none.
SceneObject& requireObject(const Scene& scene, const std::string& name);

struct GameRunOptions {
    std::string scene = "Oyun";
    double frameTime = 0.02;  // one physics step per frame
    std::uint64_t seed = 1;
    std::string store = "memory";
    std::string scenario;            // scenario text, applied as the run goes
    std::string course = "current";  // or "earlier"
    int screenWidth = 450;           // the headless screen in pixels
    int screenHeight = 800;
    std::string language = "tr";      // "tr" or "en"
    bool daily = false;               // start on the daily course (as --daily)
    std::string date = "2027-01-04";  // the day the game takes for today (as --date)
};

class GameRun {
public:
    explicit GameRun(GameRunOptions options = {});
    ~GameRun();
    Application& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    Store& store();
    Scene& scene();
    SceneObject* object(const std::string& name);  // never null: throws MissingObject when absent
    SceneObject* find(const std::string& name);    // nullptr when absent
    // Runs `frames` frames (scenario commands applied as they come).
    void frames(int count);
    Json dump() { return app_->dump(); }
    // Runs frames until the game-over screen has come in (it waits a beat after the run ends) and
    // answers presses; returns the frames it took, or -1 when it is not up within 2 s.
    int untilGameOverScreen();
    // Scenario lines appended while the run goes, at the current frame.
    void command(const std::string& line);

private:
    GameRunOptions options_;
    std::unique_ptr<Application> app_;
};

}  // namespace roket::testing

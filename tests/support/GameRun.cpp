/*
 * Launches the application headless inside the test process and drives it by hand. The constructor
 * turns the test's options into the application's, loads an optional scenario and starts it; after
 * that, game time moves only when a test steps frames. Lookups go through the engine's current
 * scene, so pointers they return belong to that scene.
 */
#include "GameRun.h"

#include <gtest/gtest.h>

#include "app/Scenario.h"
#include "content/Scenes.h"
#include "content/Texts.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Scene.h"
#include "platform/interface/Ui.h"

namespace roket::testing {

GameRun::GameRun(GameRunOptions options) : options_(std::move(options)) {
    resetClassWideValues();
    Options o;
    o.headless = true;
    o.store = options_.store;
    o.scene = options_.scene;
    o.seed = options_.seed;
    o.frameTime = options_.frameTime;
    o.reachability = "lan";
    o.course = options_.course;
    o.screenWidth = options_.screenWidth;
    o.screenHeight = options_.screenHeight;
    o.language = options_.language;
    o.daily = options_.daily;
    o.today = GunlukParkur::gunSayisi(options_.date);
    app_ = std::make_unique<Application>(o);
    if (!options_.scenario.empty()) {
        Scenario s;
        auto err = Scenario::parse(options_.scenario, "test", s);
        // EXPECT rather than ASSERT, which returns from the function and so cannot stand in a
        // constructor. The message is evaluated only on failure, so err is dereferenced only when
        // it holds an error.
        EXPECT_FALSE(err) << *err;
        app_->scenario() = std::move(s);
    }
    EXPECT_TRUE(app_->start());
}

// The language is the texts' one process-wide choice: the next run starts from Turkish again.
GameRun::~GameRun() { setLanguage(Language::Turkish); }

Store& GameRun::store() { return app_->engine().store(); }
Scene& GameRun::scene() { return app_->engine().scene(); }

SceneObject& requireObject(const Scene& scene, const std::string& name) {
    if (SceneObject* o = scene.find(name)) return *o;
    throw MissingObject("no object named '" + name + "' in the scene '" + scene.name() + "'");
}

SceneObject* GameRun::object(const std::string& name) { return &requireObject(scene(), name); }
SceneObject* GameRun::find(const std::string& name) { return scene().find(name); }

void GameRun::frames(int count) {
    for (int i = 0; i < count; ++i) app_->step(options_.frameTime);
}

int GameRun::untilGameOverScreen() {
    // At the default 0.02 s a frame this is 100 + 1 = 101.
    const int limit = static_cast<int>(2.0 / options_.frameTime) + 1;
    // Looks before it steps, so a screen already up gives 0.
    for (int n = 0; n <= limit; ++n) {
        SceneObject* over = scene().find("CanvasKaybettin");
        const Canvas* canvas = over ? over->get<Canvas>() : nullptr;
        if (over && over->activeInScene() && canvas && canvas->shown) return n;
        frames(1);
    }
    return -1;
}

void GameRun::command(const std::string& line) {
    Scenario s;
    // The parser expects a frame number first: at frame 40 the text becomes "40 " plus the line.
    const std::string text = std::to_string(app_->frameIndex()) + " " + line + "\n";
    auto err = Scenario::parse(text, "command", s);
    ASSERT_FALSE(err) << *err;
    s.applyFrame(*app_, app_->frameIndex());
}

}  // namespace roket::testing

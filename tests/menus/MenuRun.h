#pragma once
// Drives the menu and game scenes for the menu suites: presses by name, waits for a scene, and
// reads which of a group of pictures is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

namespace roket::testing {

class MenuRun {
public:
    explicit MenuRun(std::string scenario = {}, std::string scene = "Giris")
        : run_(GameRunOptions{.scene = std::move(scene), .scenario = std::move(scenario)}) {}

    GameRun& run() { return run_; }
    Store& store() { return run_.store(); }
    Engine& engine() { return run_.engine(); }
    Scene& scene() { return run_.scene(); }
    void frames(int n) { run_.frames(n); }
    void command(const std::string& line) { run_.command(line); }
    // The game-over screen comes in a beat after the run ends; this waits for it.
    int untilGameOverScreen() { return run_.untilGameOverScreen(); }

    // A tap on the named control, then the frames it takes to land (it lands on the second).
    void press(const std::string& name) {
        ASSERT_NE(run_.object(name), nullptr) << name << " in " << scene().name();
        EXPECT_TRUE(run_.object(name)->activeInScene()) << name << " is not on screen";
        run_.command("press " + name);
        run_.frames(2);
    }

    // Steps until the named scene is the active one; false if it does not come within the bound.
    bool runUntilScene(const std::string& name, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && scene().name() != name; ++i) run_.frames(1);
        return scene().name() == name;
    }

    SceneObject& object(const std::string& name) { return *run_.object(name); }
    // The child of `parent` with that name (the menu and the shop both have pictures K1..K15).
    SceneObject& child(const std::string& parent, const std::string& name) {
        for (SceneObject* c : object(parent).children())
            if (c->name() == name) return *c;
        ADD_FAILURE() << "no " << name << " under " << parent;
        return object(parent);
    }
    // Names of the children of `parent` whose own active flag is set.
    std::vector<std::string> shown(const std::string& parent) {
        std::vector<std::string> names;
        for (SceneObject* c : object(parent).children())
            if (c->activeSelf()) names.push_back(c->name());
        return names;
    }
    std::vector<std::string> menuPicture() { return shown("MenuKarakterleri"); }
    std::vector<std::string> shopPicture() { return shown("MagazaKarakterleri"); }
    bool purchasePanelUp(int n) { return object("K" + std::to_string(n) + "SatinAlmaMenu").activeSelf(); }

    std::string label(const std::string& name) { return object(name).get<TextLabel>()->text; }
    bool toggleOn(const std::string& name) { return object(name).get<Toggle>()->isOn(); }
    float parameter(const std::string& name) { return object("AnaMenu").get<Animator>()->getFloat(name); }
    float curtain() { return object("GecisPerde").get<UiImage>()->color.a; }

    // From the main panel into the shop, and the frames until its first refresh has run.
    void openShop() {
        press("MagazaButonu");
        frames(1);  // a panel shown for the first time starts its scripts on the next frame
    }
    void browse(int n) { press("K" + std::to_string(n) + "Butonu"); }

private:
    GameRun run_;
};

inline std::vector<std::string> only(const std::string& name) { return {name}; }

}  // namespace roket::testing

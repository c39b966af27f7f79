// The safe area: on a phone with a notch and a home indicator the interface keeps its controls
// and the score inside the insets the device (in a browser, the page) reports, while full-screen
// panels still cover the whole screen and touches land where the controls are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// A phone of 1081 x 2401 pixels: 47 and 34 points of notch and home indicator at 2.625 pixels a
// point, and a rounded corner's worth at each side.
const Vec2 kPhone{1081.0f, 2401.0f};
const SafeInsets kNotch{20.0f, 20.0f, 123.4f, 89.3f};

bool inside(const Rect& r, Vec2 screen, SafeInsets safe) {
    constexpr float kSlack = 0.01f;
    return r.x >= safe.left - kSlack && r.x + r.width <= screen.x - safe.right + kSlack &&
           r.y >= safe.bottom - kSlack && r.y + r.height <= screen.y - safe.top + kSlack;
}

// Every control a player taps or reads that is on screen now, with its rectangle.
std::vector<std::pair<std::string, Rect>> controlsOnScreen(Engine& engine) {
    std::vector<std::pair<std::string, Rect>> found;
    const Vec2 screen = engine.screenSize();
    for (SceneObject* o : engine.scene().objects()) {
        if (!o->activeInScene()) continue;
        const UiElement* e = o->get<Button>();
        if (!e) e = o->get<Toggle>();
        if (!e) e = o->get<TextLabel>();
        if (!e) continue;
        const Rect r = e->screenRect(screen);
        const bool onScreen = r.x < screen.x && r.y < screen.y && r.x + r.width > 0 && r.y + r.height > 0;
        if (onScreen && r.width > 0 && r.height > 0) found.emplace_back(o->name(), r);
    }
    return found;
}

struct SceneCase {
    const char* scene;
    const char* panel;  // a screen opened from code, "" for the scene as it starts
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene << " " << c.panel; }

}  // namespace

TEST(SafeArea, AnElementAtAnEdgeStandsInsideTheInsetsAndKeepsItsSize) {
    GameRun run({.scene = "Oyun"});
    Engine& engine = run.engine();
    engine.setScreenSize(kPhone);
    const UiElement* pause = run.object("DurdurButonu")->get<UiElement>();
    const UiElement* left = run.object("SolButonu")->get<UiElement>();
    const Rect pauseBefore = pause->screenRect(kPhone);
    const Rect leftBefore = left->screenRect(kPhone);

    engine.setSafeInsets(kNotch);
    const Rect pauseAfter = pause->screenRect(kPhone);
    const Rect leftAfter = left->screenRect(kPhone);
    // The pause button hangs from the upper-right corner: it moves in by exactly that corner's
    // insets. The arrows' bar stands on the bottom edge, centred: it rises by the bottom inset.
    EXPECT_NEAR(pauseAfter.x, pauseBefore.x - kNotch.right, 1e-3f);
    EXPECT_NEAR(pauseAfter.y, pauseBefore.y - kNotch.top, 1e-3f);
    EXPECT_NEAR(leftAfter.x, leftBefore.x, 1e-3f);
    EXPECT_NEAR(leftAfter.y, leftBefore.y + kNotch.bottom, 1e-3f);
    EXPECT_TRUE(inside(leftAfter, kPhone, kNotch));
    EXPECT_EQ(pauseAfter.width, pauseBefore.width);
    EXPECT_EQ(leftAfter.height, leftBefore.height);
    // Without the insets the pause button would sit under the notch.
    EXPECT_FALSE(inside(pauseBefore, kPhone, kNotch));
    EXPECT_TRUE(inside(pauseAfter, kPhone, kNotch));
}

TEST(SafeArea, TouchesLandOnTheControlWhereItIsNowDrawn) {
    GameRun run({.scene = "Oyun"});
    Engine& engine = run.engine();
    engine.setScreenSize(kPhone);
    engine.setSafeInsets(kNotch);
    run.frames(2);
    const Rect pause = run.object("DurdurButonu")->get<UiElement>()->screenRect(kPhone);
    EXPECT_TRUE(engine.pointerOverInterface(pause.centre()));
    run.app().tap(pause.centre());
    run.frames(2);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_TRUE(run.object("CanvasDurdurma")->activeSelf());
}

TEST(SafeArea, FullScreenPanelsStillCoverTheWholeScreen) {
    GameRun run({.scene = "Giris"});
    Engine& engine = run.engine();
    engine.setScreenSize(kPhone);
    engine.setSafeInsets(kNotch);
    for (const char* name : {"GecisPerde", "MagazaArkaplan"}) {
        const Rect r = run.object(name)->get<UiElement>()->screenRect(kPhone);
        EXPECT_LE(r.x, 0.0f) << name;
        EXPECT_LE(r.y, 0.0f) << name;
        EXPECT_GE(r.x + r.width, kPhone.x) << name;
        EXPECT_GE(r.y + r.height, kPhone.y) << name;
    }
}

class SafeAreaScreens : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SafeAreaScreens, EveryControlAndTextOnScreenStandsInsideTheSafeArea) {
    const SceneCase c = GetParam();
    GameRun run({.scene = c.scene});
    Engine& engine = run.engine();
    engine.setScreenSize(kPhone);
    engine.setSafeInsets(kNotch);
    if (*c.panel) run.command(std::string("call ") + c.panel);
    run.frames(3);
    const auto controls = controlsOnScreen(engine);
    EXPECT_GT(controls.size(), 2u);
    for (const auto& [name, rect] : controls)
        EXPECT_TRUE(inside(rect, kPhone, kNotch))
            << c.scene << " " << c.panel << ": " << name << " at " << rect.x << ", " << rect.y << " size "
            << rect.width << " x " << rect.height;
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaScreens,
                         ::testing::Values(SceneCase{"Giris", ""},
                                           SceneCase{"Giris", "MenuPanelleri.MagazayaGit"},
                                           SceneCase{"Giris", "MenuPanelleri.AyarlaraGit"},
                                           SceneCase{"Oyun", ""},
                                           SceneCase{"Oyun", "OyunYoneticisi.OyunDurdurma"},
                                           SceneCase{"Oyun", "OyunYoneticisi.OyunBitti"}),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

TEST(SafeArea, InsetsThatAreNotAPlainSizeCountAsNone) {
    GameRun run({.scene = "Oyun"});
    Engine& engine = run.engine();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    engine.setSafeInsets({-5.0f, nan, inf, 30.0f});
    EXPECT_EQ(engine.safeInsets().left, 0.0f);
    EXPECT_EQ(engine.safeInsets().right, 0.0f);
    EXPECT_EQ(engine.safeInsets().top, 0.0f);
    EXPECT_EQ(engine.safeInsets().bottom, 30.0f);
    // Insets wider than the screen leave the interface a line to stand on, never a negative size.
    engine.setScreenSize({450.0f, 800.0f});
    engine.setSafeInsets({300.0f, 300.0f, 500.0f, 500.0f});
    const Rect r = run.object("skorText")->get<UiElement>()->screenRect({450.0f, 800.0f});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_GT(r.width, 0.0f);
}

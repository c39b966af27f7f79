// The whole game by keyboard alone, and by gamepad alone: no touch, no click. A player who sees
// the focus ring and the screen moves the ring toward the control it wants, presses it, and goes
// back with the back key: every screen is reached and left, a character is bought, a run is
// played to its game over and restarted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gameflow/GunlukParkur.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

enum class Hands { Keyboard, Gamepad };

// What the player's hands send, by the device in them.
struct Player {
    GameRun& run;
    Hands hands;
    int moves = 0;

    void send(const std::string& keyboard, const std::string& pad) {
        run.command(hands == Hands::Keyboard ? keyboard : pad);
        run.frames(1);
        // The stick springs back to the middle once it has moved the focus.
        if (hands == Hands::Gamepad && pad.rfind("stick", 0) == 0) run.command("stick 0 0");
        run.frames(2);
    }
    // On the gamepad the D-pad goes up and down, the stick left and right.
    void up() { send("key up", "pad up"); }
    void down() { send("key down", "pad down"); }
    void left() { send("key left", "stick -1 0"); }
    void right() { send("key right", "stick 0.9 0.1"); }
    void press() { send("key return", "pad south"); }
    void back() { send("key escape", "pad east"); }
    // In a run: the arrow keys, or the shoulder buttons.
    void runRight() { send("key right", "pad r1"); }

    std::string focused() {
        const UiElement* e = run.engine().keyFocus();
        return e ? e->object().name() : "";
    }
    Rect rect(const std::string& name) {
        return run.object(name)->get<UiElement>()->screenRect(run.engine().screenSize());
    }
    // Moves the ring toward the control, as the eye guides the hand, and presses it.
    void choose(const std::string& name) {
        for (int i = 0; i < 24 && focused() != name; ++i) {
            ASSERT_FALSE(focused().empty()) << "no focus on the way to " << name;
            const Vec2 from = rect(focused()).centre(), to = rect(name).centre();
            const float dx = to.x - from.x, dy = to.y - from.y;
            if (std::fabs(dy) > 8.0f && std::fabs(dy) >= std::fabs(dx) * 0.5f)
                dy > 0 ? up() : down();
            else
                dx > 0 ? right() : left();
            ++moves;
        }
        ASSERT_EQ(focused(), name);
        press();
    }
    bool shown(const char* name) {
        SceneObject* o = run.find(name);
        return o && o->activeInScene();
    }
    bool waitFor(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) run.frames(1);
        return done();
    }
    bool inScene(const char* name) {
        return waitFor([&] { return run.scene().name() == name; }) && (run.frames(3), true);
    }
};

class KeysAndPad : public ::testing::TestWithParam<Hands> {};

TEST_P(KeysAndPad, EveryScreenIsReachedAndLeftACharacterBoughtAndARunPlayedAndRestarted) {
    GameRun run({.scene = "Giris"});
    Player p{run, GetParam()};
    run.command("set-int coinDegeri 600");
    run.frames(30);

    // The menu: the focus is on Play before any key.
    EXPECT_EQ(p.focused(), "OynaButonu");

    // The shop: a character bought, then back.
    p.choose("MagazaButonu");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("KarakterMenu"); }));
    run.frames(20);
    p.choose("K2Butonu");
    run.frames(5);
    p.choose("K2SatinAlButonu");
    run.frames(5);
    EXPECT_EQ(run.store().getInt("K2SatinAlindi"), 1);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 100);
    EXPECT_EQ(run.store().getInt("secilenKarakterNo"), 2);
    p.back();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("KarakterMenu"); }));
    run.frames(20);
    EXPECT_EQ(p.focused(), "OynaButonu");

    // The settings: a switch, the reset's question answered No, the course viewer, then back.
    p.choose("AyarlarButonu");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("AyarlarMenu"); }));
    run.frames(20);
    p.choose("AnaMenuMuzik");
    EXPECT_EQ(run.store().getInt("MuzikDurum"), 1);
    p.press();
    EXPECT_EQ(run.store().getInt("MuzikDurum"), 0);
    p.choose("VerileriSifirlaButonu");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("SifirlamaOnayi"); }));
    run.frames(20);
    EXPECT_EQ(p.focused(), "SifirlamaHayirButonu");  // the answer that loses nothing
    p.press();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("SifirlamaOnayi"); }));
    EXPECT_EQ(run.store().getInt("K2SatinAlindi"), 1);
    run.frames(10);
    p.choose("ParkurButonu");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("ParkurGeriButonu"); }));
    run.frames(20);
    p.back();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("ParkurGeriButonu"); }));
    run.frames(10);
    p.back();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("AyarlarMenu"); }));
    run.frames(20);

    // The progress panel.
    p.choose("IlerlemeButonu");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("IlerlemeMenu"); }));
    run.frames(20);
    p.back();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("IlerlemeMenu"); }));
    run.frames(20);

    // The gift's advert: once its close button is up the focus is on it, and the back key closes it.
    p.choose("HediyeButonu");
    run.command("ad-load-ok");
    ASSERT_TRUE(p.waitFor([&] { return p.shown("ReklamKapat"); }));
    EXPECT_EQ(p.focused(), "ReklamKapat");
    p.back();
    ASSERT_TRUE(p.waitFor([&] { return !p.shown("ReklamEkrani"); }));
    EXPECT_EQ(run.store().getInt("coinDegeri"), 145);
    run.frames(20);

    // A run: the direction control moves the climber, the back key pauses, Resume is focused.
    EXPECT_EQ(p.focused(), "OynaButonu");
    p.press();
    ASSERT_TRUE(p.inScene("Oyun"));
    run.frames(30);
    const float x = run.object("Karakter")->position().x;
    p.runRight();
    run.frames(10);
    EXPECT_GT(run.object("Karakter")->position().x, x + 0.05f);
    p.back();
    ASSERT_TRUE(p.shown("CanvasDurdurma"));
    EXPECT_EQ(p.focused(), "DevamButonu");
    EXPECT_TRUE(run.engine().keyFocusRingShown());  // the keys of the run showed it
    p.press();
    EXPECT_FALSE(p.shown("CanvasDurdurma"));
    EXPECT_EQ(run.engine().timeScale(), 1.0f);

    // The run goes on to its game over; Restart is focused and restarts it.
    ASSERT_TRUE(p.waitFor([&] { return p.shown("CanvasKaybettin"); }, 1500));
    ASSERT_GE(run.untilGameOverScreen(), 0);
    run.frames(40);
    EXPECT_EQ(p.focused(), "KaybettinYenidenButonu");
    const long long loads = run.engine().sceneLoads();
    p.press();
    ASSERT_TRUE(p.waitFor([&] { return run.engine().sceneLoads() > loads; }));
    run.frames(5);
    EXPECT_FALSE(p.shown("CanvasKaybettin"));
    EXPECT_EQ(run.engine().timeScale(), 1.0f);

    // The next run: paused, and left for the menu from the pause screen.
    p.back();
    ASSERT_TRUE(p.shown("CanvasDurdurma"));
    p.choose("DurdurmaMenuButonu");
    ASSERT_TRUE(p.inScene("Giris"));
    run.frames(30);

    // And once more: a run to its game over, and the back key from there to the menu.
    EXPECT_EQ(p.focused(), "OynaButonu");
    p.press();
    ASSERT_TRUE(p.inScene("Oyun"));
    ASSERT_TRUE(p.waitFor([&] { return p.shown("CanvasKaybettin"); }, 1500));
    ASSERT_GE(run.untilGameOverScreen(), 0);
    run.frames(40);
    p.back();
    ASSERT_TRUE(p.inScene("Giris"));
    std::printf("%s: every screen reached and left with %d moves of the focus\n",
                GetParam() == Hands::Keyboard ? "keyboard" : "gamepad", p.moves);
}

TEST_P(KeysAndPad, TheDailyCourseIsOneStepBelowPlay) {
    GameRun run({.scene = "Giris", .date = "2027-01-04"});
    Player p{run, GetParam()};
    run.frames(30);
    EXPECT_EQ(p.focused(), "OynaButonu");
    p.choose("GunlukParkurButonu");
    EXPECT_LE(p.moves, 2) << "the first key shows the ring, the next steps down";
    ASSERT_TRUE(p.inScene("Oyun"));
    EXPECT_EQ(GunlukParkur::gun, 20270104);
}

INSTANTIATE_TEST_SUITE_P(Hands, KeysAndPad, ::testing::Values(Hands::Keyboard, Hands::Gamepad),
                         [](const auto& hands) {
                             return hands.param == Hands::Keyboard ? "Keyboard" : "Gamepad";
                         });

// Each screen with a main action gives it the focus as it comes up, wherever its place.
TEST(KeysAndPad, TheFocusStartsOnTheScreensMainAction) {
    struct Case {
        const char* scene;
        const char* scenario;
        const char* focus;
    };
    const Case cases[] = {
        {"Giris", "", "OynaButonu"},
        {"Giris", "5 call MenuPanelleri.AyarlaraGit\n10 call MenuPanelleri.SifirlamayiSor\n",
         "SifirlamaHayirButonu"},
        {"Oyun", "20 key escape\n", "DevamButonu"},
        // With the double-coins offer over it, Restart still has the focus.
        {"Oyun",
         "20 set-position Coin -0.1 15.3\n24 set-position Coin -0.1 15.3\n40 set-position Karakter 3 2\n",
         "KaybettinYenidenButonu"},
    };
    for (const Case& c : cases) {
        for (const auto& [w, h] : {std::pair{450, 800}, std::pair{800, 450}}) {
            GameRun run({.scene = c.scene, .scenario = c.scenario, .screenWidth = w, .screenHeight = h});
            run.frames(200);
            const UiElement* f = run.engine().keyFocus();
            EXPECT_EQ(f ? f->object().name() : "", c.focus) << c.scene << " " << c.scenario << w << "x" << h;
        }
    }
}

// The ring is the keyboard's: a key shows it, the next touch takes it away, and a key brings it back
// where it was.
TEST(KeysAndPad, AKeyShowsTheRingAndATouchHidesIt) {
    GameRun run({.scene = "Giris"});
    run.frames(20);
    EXPECT_FALSE(run.engine().keyFocusRingShown());
    run.command("key down");  // shows the ring on Play, without moving it
    run.frames(2);
    EXPECT_TRUE(run.engine().keyFocusRingShown());
    EXPECT_EQ(run.engine().keyFocus()->object().name(), "OynaButonu");
    run.command("tap 10 400");
    run.frames(3);
    EXPECT_FALSE(run.engine().keyFocusRingShown());
    run.command("key down");
    run.frames(2);
    EXPECT_TRUE(run.engine().keyFocusRingShown());
    EXPECT_EQ(run.engine().keyFocus()->object().name(), "OynaButonu");
}

// Wherever the player is, the focus is on a control a tap would reach: never a hidden or covered one.
TEST(KeysAndPad, TheFocusNeverRestsOnAHiddenOrCoveredControl) {
    GameRun run({.scene = "Giris"});
    const char* keys[] = {"key up", "key down", "key left", "key right", "key tab"};
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        if (i % 7 == 0) run.command(keys[(i / 7) % 5]);
        if (i == 100) run.command("call MenuPanelleri.AyarlaraGit");
        if (i == 200) run.command("call MenuPanelleri.SifirlamayiSor");
        if (i == 300) run.command("call MenuPanelleri.SifirlamadanVazgec");
        if (i == 350) run.command("call MenuPanelleri.AyarlardanDon");
        if (i == 400) run.command("call MenuPanelleri.MagazayaGit");
        run.frames(1);
        if (const UiElement* f = run.engine().keyFocus()) {
            ++checked;
            EXPECT_TRUE(run.engine().tapWouldReach(&f->object())) << f->object().name() << " at frame " << i;
        }
    }
    EXPECT_GT(checked, 500);
}

}  // namespace

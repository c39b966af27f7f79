// Sideways screens lay the menus out across the width: what stands in a column upright stands side
// by side, a control keeps its upright size on the same device, and turning the screen (a window
// resized, a phone rotated) moves everything across and back without losing a place, also for the
// panels whose drop-in tweens their offset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Keys are name/parent, so elements that share a name under different parents stay apart, and one
// without a parent ends in a bare slash. Two with the same name and parent would share a key, and
// the later one in the dump would win.
std::map<std::string, Rect> rects(GameRun& run) {
    std::map<std::string, Rect> out;
    const Json dump = run.dump();
    for (const auto& u : dump["ui"])
        out[u["name"].get<std::string>() + "/" +
            (u["parent"].is_null() ? "" : u["parent"].get<std::string>())] = {
            u["x"].get<float>(), u["y"].get<float>(), u["w"].get<float>(), u["h"].get<float>()};
    return out;
}

// Exact on purpose, with no tolerance: a turn and back must give the very same floats, so even a
// tiny drift shows.
bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Uses the engine's current screen size, so after setScreenSize the result is the place on the
// turned screen.
Rect rectOf(GameRun& run, const std::string& name) {
    return run.object(name)->get<UiElement>()->screenRect(run.engine().screenSize());
}

void press(GameRun& run, const char* name) {
    run.command(std::string("press ") + name);
    run.frames(30);  // long enough for a panel's drop-in
}

// Steps frame by frame until the game-over canvas is active, at most 900 times, then lets 30 more
// frames pass for it to settle. If the canvas never comes, the loop just ends and the caller's
// checks have to notice.
void fall(GameRun& run) {
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
    run.frames(30);
}

// One pair of objects to compare: reach brings a fresh run of the scene to the screen in question,
// and left and right name the objects expected on each side when the screen is sideways.
struct Beside {
    const char* what;
    const char* scene;
    std::function<void(GameRun&)> reach;
    const char* left;
    const char* right;
};

const Beside kBeside[] = {
    {"the menu: the character beside the shop's button", "Giris", [](GameRun&) {}, "KarakterZemini",
     "MagazaButonu"},
    {"the shop: the browsed character beside the list", "Giris", [](GameRun& r) { press(r, "MagazaButonu"); },
     "MagazaKarakterZemini", "KarakterListesi"},
    {"the settings: the switches beside the reset", "Giris", [](GameRun& r) { press(r, "AyarlarButonu"); },
     "AnaMenuSes", "VerileriSifirlaButonu"},
    {"the progress panel: the statistics beside the badges", "Giris",
     [](GameRun& r) { press(r, "IlerlemeButonu"); }, "IstatistikAdi2", "Rozet1"},
    {"the pause screen: the switches beside the buttons", "Oyun",
     [](GameRun& r) { press(r, "DurdurButonu"); }, "OyunDurdurmaSes", "DurdurmaYenidenButonu"},
    {"the game over: the story beside the buttons", "Oyun", fall, "KaybettinSkor", "KaybettinYenidenButonu"},
};

}  // namespace

TEST(SidewaysLayout, ColumnsStandSideBySideOnEverySidewaysShapeAndStackUpright) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{800, 450}, Shape{1024, 768}, Shape{2402, 1082}, Shape{1950, 900},
                              Shape{450, 800}, Shape{1082, 2402}}) {
        const bool sideways = shape.w > shape.h;
        for (const Beside& b : kBeside) {
            // A new run for each pair and shape, so no panel opened for one pair is still open for
            // the next.
            GameRun run({.scene = b.scene, .screenWidth = shape.w, .screenHeight = shape.h});
            run.frames(3);
            b.reach(run);
            const Rect l = rectOf(run, b.left), r = rectOf(run, b.right);
            const std::string where =
                std::string(b.what) + " on " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
            const bool leftOfIt = l.x + l.width <= r.x;
            // The vertical spans must truly overlap: 0 to 100 and 100 to 200 only touch and do not
            // count. Without this, an object up and to the left of the other would pass as
            // standing beside it.
            const bool sameBand = l.y < r.y + r.height && r.y < l.y + l.height;
            if (sideways) {
                EXPECT_TRUE(leftOfIt && sameBand) << where;
            } else {
                // Upright only the two together are ruled out; a stacked pair may still meet one
                // of the conditions.
                EXPECT_FALSE(leftOfIt && sameBand) << where;
            }
        }
    }
}

TEST(SidewaysLayout, AControlKeepsItsUprightSizeWhenThePhoneIsTurned) {
    // The same phone, 412 x 915 points at 2.625 pixels a point, upright and sideways.
    for (const char* name : {"OynaButonu", "MagazaButonu", "AyarlarButonu"}) {
        // 412 x 2.625 = 1081.5 and 915 x 2.625 = 2401.9, rounded to 1082 and 2402; the sideways
        // run swaps the two.
        GameRun upright({.scene = "Giris", .screenWidth = 1082, .screenHeight = 2402});
        GameRun sideways({.scene = "Giris", .screenWidth = 2402, .screenHeight = 1082});
        upright.frames(2);
        sideways.frames(2);
        const Rect a = rectOf(upright, name), b = rectOf(sideways, name);
        EXPECT_NEAR(b.height, a.height, 0.5f) << name;
        EXPECT_NEAR(b.width, a.width, 0.5f) << name;
    }
}

TEST(SidewaysLayout, TurningTheScreenAndBackPutsEveryElementBackWhereItWas) {
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(GameRun&)> reach;
    };
    const Case cases[] = {
        {"the menu", "Giris", [](GameRun&) {}},
        {"the shop", "Giris", [](GameRun& r) { press(r, "MagazaButonu"); }},
        {"the settings", "Giris", [](GameRun& r) { press(r, "AyarlarButonu"); }},
        {"the progress panel", "Giris", [](GameRun& r) { press(r, "IlerlemeButonu"); }},
        {"the pause screen", "Oyun", [](GameRun& r) { press(r, "DurdurButonu"); }},
        {"the game over", "Oyun", fall},
    };
    for (const Case& c : cases) {
        GameRun run({.scene = c.scene, .screenWidth = 450, .screenHeight = 800});
        run.frames(3);
        c.reach(run);
        // Taken once reach has run its frames, so a panel that drops in is recorded where it
        // landed and not on its way.
        const auto before = rects(run);
        run.engine().setScreenSize({800.0f, 450.0f});
        run.frames(3);
        const auto turned = rects(run);
        run.engine().setScreenSize({450.0f, 800.0f});
        run.frames(3);
        const auto after = rects(run);
        bool moved = false;
        for (const auto& [name, r] : before)
            if (turned.count(name) && !same(r, turned.at(name))) moved = true;
        EXPECT_TRUE(moved) << c.what << ": nothing moved sideways";
        // Equal sizes, along with the lookup of each earlier key below, mean that no element was
        // lost or added by turning.
        ASSERT_EQ(before.size(), after.size()) << c.what;
        for (const auto& [name, r] : before) {
            const Rect& a = after.at(name);
            EXPECT_TRUE(same(r, a)) << name << " moved from " << r.x << "," << r.y << " " << r.width << "x"
                                    << r.height << " to " << a.x << "," << a.y << " " << a.width << "x"
                                    << a.height << ", " << c.what;
        }
    }
}

// A panel that drops into place tweens its offset: turned sideways before it opens, it must land
// in its sideways place, not in the upright one its tween was written for.
TEST(SidewaysLayout, APanelOpenedAfterTheScreenTurnedDropsIntoItsSidewaysPlace) {
    // Built sideways, the run already has the size set below; built upright, it is really turned
    // before the shop opens. Both must end in the same place.
    for (const bool builtSideways : {true, false}) {
        GameRun run({.scene = "Giris",
                     .screenWidth = builtSideways ? 800 : 450,
                     .screenHeight = builtSideways ? 450 : 800});
        run.frames(3);
        run.engine().setScreenSize({800.0f, 450.0f});
        run.frames(3);
        press(run, "MagazaButonu");
        // The list, in the right half and a little below the middle, every button of it on the screen.
        const Rect list = rectOf(run, "KarakterListesi");
        // The list's centre is expected at 0.73 x 800 = 584 across.
        EXPECT_NEAR(list.x + list.width * 0.5f, 0.73f * 800.0f, 0.5f) << builtSideways;
        // Half the height is 225, less 12 gives 213; y grows upwards, so that is below the middle.
        EXPECT_NEAR(list.y + list.height * 0.5f, 225.0f - 12.0f, 0.5f) << builtSideways;
        for (int k = 1; k <= 15; ++k) {
            const Rect b = rectOf(run, "K" + std::to_string(k) + "Butonu");
            // All four edges are checked against the 800 x 450 screen, so a button that is partly
            // cut off fails too.
            EXPECT_TRUE(b.x >= 0.0f && b.y >= 0.0f && b.x + b.width <= 800.0f && b.y + b.height <= 450.0f)
                << k << ", " << builtSideways;
        }
    }
}

// A screen turned at any moment (during the game over's beat, while a panel drops in, while the
// game-over rows rise into the offer's place, once all is still) lays out as a screen that was
// that shape from the start: every element where it would stand, and back again.
TEST(SidewaysLayout, TurnedAtAnyMomentEveryScreenLaysOutAsOneBuiltThatShape) {
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(GameRun&)> open;  // the moment the screen comes up, frames not yet run
    };
    auto fallWith = [](int coins) {
        return [coins](GameRun& r) {
            for (int i = 0; i < coins; ++i) {
                const Vec3 p = r.object("Karakter")->position();
                r.scene().instantiate(*r.scene().findTemplate("Coin"), {p.x, p.y});
                r.frames(3);
            }
            for (int i = 0; i < 900 && !r.object("CanvasKaybettin")->activeSelf(); ++i) r.frames(1);
        };
    };
    const Case cases[] = {
        {"the shop", "Giris", [](GameRun& r) { r.command("press MagazaButonu"); }},
        {"the settings", "Giris", [](GameRun& r) { r.command("press AyarlarButonu"); }},
        {"the progress panel", "Giris", [](GameRun& r) { r.command("press IlerlemeButonu"); }},
        {"the pause screen", "Oyun", [](GameRun& r) { r.command("press DurdurButonu"); }},
        {"a game over with the offer", "Oyun", fallWith(2)},
        {"a game over without the offer", "Oyun", fallWith(0)},
        {"the gift's advert", "Giris",
         [](GameRun& r) {
             r.command("press HediyeButonu");
             r.frames(2);
             r.command("ad-load-ok");
         }},
    };
    struct Shape {
        int w, h;
    };
    const Shape upright{450, 800};
    for (const Shape sideways : {Shape{800, 450}, Shape{2402, 1082}})
        for (const Case& c : cases)
            for (const int at : {0, 3, 8, 40}) {
                const std::string where = std::string(c.what) + ", turned to " + std::to_string(sideways.w) +
                                          "x" + std::to_string(sideways.h) + " " + std::to_string(at) +
                                          " frames in";
                auto reach = [&](GameRun& r, int frames) {
                    r.frames(3);
                    c.open(r);
                    r.frames(2);  // a press's tap ends, and the screen opens, in the second
                    r.frames(frames);
                };
                GameRun turned({.scene = c.scene, .screenWidth = upright.w, .screenHeight = upright.h});
                reach(turned, at);
                turned.command("screen " + std::to_string(sideways.w) + " " + std::to_string(sideways.h));
                turned.frames(60);
                GameRun built({.scene = c.scene, .screenWidth = sideways.w, .screenHeight = sideways.h});
                reach(built, at + 60);
                auto compare = [&](GameRun& a, GameRun& b, const std::string& how) {
                    const auto ra = rects(a), rb = rects(b);
                    std::string missing;
                    for (const auto& [name, r] : ra)
                        if (!rb.count(name)) missing += " " + name + " (only turned)";
                    for (const auto& [name, r] : rb)
                        if (!ra.count(name)) missing += " " + name + " (only built)";
                    ASSERT_TRUE(missing.empty()) << missing << ", " << where << how;
                    for (const auto& [name, r] : rb) {
                        const Rect& t = ra.at(name);
                        EXPECT_TRUE(std::abs(t.x - r.x) < 0.6f && std::abs(t.y - r.y) < 0.6f &&
                                    std::abs(t.width - r.width) < 0.6f &&
                                    std::abs(t.height - r.height) < 0.6f)
                            << name << " at " << t.x << "," << t.y << " " << t.width << "x" << t.height
                            << ", built there at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                            << ", " << where << how;
                    }
                };
                compare(turned, built, "");
                // And back upright, a little later.
                turned.command("screen " + std::to_string(upright.w) + " " + std::to_string(upright.h));
                turned.frames(60);
                GameRun stayed({.scene = c.scene, .screenWidth = upright.w, .screenHeight = upright.h});
                reach(stayed, at + 120);
                compare(turned, stayed, ", then back upright");
            }
}

// Sideways the menu's panels over the main menu cover its logo whole or leave it whole: on a 16:9
// screen they stand over it, on a 4:3 one (a tablet) there is room for it above them.
TEST(SidewaysLayout, TheMenusPanelsLeaveTheLogoWholeOrCoverItWhole) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{800, 450}, Shape{1280, 720}, Shape{1024, 768}, Shape{1200, 900}})
        for (const char* open : {"AyarlarButonu", "IlerlemeButonu"}) {
            GameRun run({.scene = "Giris", .screenWidth = shape.w, .screenHeight = shape.h});
            run.frames(3);
            press(run, open);
            const Rect logo = rectOf(run, "Logo");
            const Rect panel =
                rectOf(run, std::string(open) == "AyarlarButonu" ? "AyarlarPaneli" : "IlerlemePaneliArka");
            const bool clear = logo.y >= panel.y + panel.height || logo.y + logo.height <= panel.y ||
                               logo.x >= panel.x + panel.width || logo.x + logo.width <= panel.x;
            const bool covered = logo.x >= panel.x && logo.y >= panel.y &&
                                 logo.x + logo.width <= panel.x + panel.width &&
                                 logo.y + logo.height <= panel.y + panel.height;
            EXPECT_TRUE(clear || covered)
                << open << " on " << shape.w << "x" << shape.h << ": the logo at " << logo.y << ".."
                << logo.y + logo.height << ", the panel at " << panel.y << ".." << panel.y + panel.height;
        }
}

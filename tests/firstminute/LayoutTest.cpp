// The clean-screen rules, checked on the dump's screen rectangles on 9:16, 9:19.5 and 3:4 screens
// upright and 16:9, 4:3 and 19.5:9 sideways in both languages, for every screen a player meets: no
// text, picture or control outside its parent, no element off the screen, no two visible controls
// overlapping, every control a finger wide both ways, the score clear of the meteor warning and on its own
// backing, and (where frames can be drawn) every text standing out from what is behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Share.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"
#ifdef ROKET_LAYOUT_PIXELS
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "gameflow/OyunYoneticisi.h"
#include "platform/draw/Light.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/interface/Ui.h"
#include "tests/support/OffscreenFrame.h"
#endif

using namespace roket;
using roket::testing::GameRun;

namespace {

// One entry of the dump's `ui`. The rectangle is in screen pixels with y growing upwards, and a
// higher canvasOrder is drawn in front.
struct Element {
    std::string name, kind, parent, canvas;
    int canvasOrder = 0, order = 0;
    float alpha = 1.0f;
    Rect rect;
};

// A snapshot of the interface at this moment; frames stepped later do not change it. An element
// without a parent gets an empty parent name.
std::vector<Element> elements(GameRun& run) {
    std::vector<Element> out;
    const Json dump = run.dump();
    for (const auto& u : dump["ui"]) {
        Element e;
        e.name = u["name"].get<std::string>();
        e.kind = u["kind"].get<std::string>();
        e.parent = u["parent"].is_null() ? "" : u["parent"].get<std::string>();
        e.canvas = u["canvas"].get<std::string>();
        e.canvasOrder = u["canvasOrder"].get<int>();
        e.order = u["order"].get<int>();
        e.alpha = u["alpha"].get<float>();
        e.rect = {u["x"].get<float>(), u["y"].get<float>(), u["w"].get<float>(), u["h"].get<float>()};
        // What is all but transparent is dropped here, so no check sees it and `find` reports it
        // as absent.
        if (e.alpha > 0.02f) out.push_back(e);
    }
    return out;
}

// Returns the first element of that name, or null. The pointer leads into `all`, so it holds only
// while that vector lives unchanged.
const Element* find(const std::vector<Element>& all, const std::string& name) {
    for (const Element& e : all)
        if (e.name == name) return &e;
    return nullptr;
}

// The half pixel of slack absorbs rounding. An `inner` of no size works as a point, which the
// contrast test uses with a slack of 0.
bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The rectangles must run into each other by more than `slack` on both axes, so controls that
// merely touch do not count. With `a` spanning 0 to 100, a `b` that starts at 99 is clear (99 + 1
// is not below 100), while one that starts at 98 overlaps.
bool overlap(const Rect& a, const Rect& b, float slack = 1.0f) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

bool isControl(const Element& e) { return e.kind == "button" || e.kind == "toggle"; }

// Meant for rectangles that do overlap; for others the width or height comes out negative.
// NoTwoVisibleControlsOverlap checks `overlap` before it gets here.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where two controls meet, the lower one is hidden from the player under an opaque picture drawn
// above it (a panel over the screen beneath).
bool coveredWhereTheyMeet(const std::vector<Element>& all, const Element& a, const Element& b) {
    // On equal orders `b` is taken as the lower one. No picture can then be above the lower and
    // not above the upper, so two overlapping controls of the same order are never excused.
    const Element& lower = a.canvasOrder < b.canvasOrder ? a : b;
    const Element& upper = &lower == &a ? b : a;
    const Rect region = intersection(a.rect, b.rect);
    for (const Element& e : all) {
        // A picture below 0.9 alpha lets the lower control show through, and one on the lower
        // control's own order or beneath it hides nothing.
        if (e.kind != "image" || e.alpha < 0.9f || e.canvasOrder <= lower.canvasOrder) continue;
        // A picture in front of both controls says nothing about whether the upper one hides the
        // lower.
        if (e.canvasOrder > upper.canvasOrder) continue;
        // One picture has to cover the whole shared region; two that cover half each are not added
        // up.
        if (inside(region, e.rect)) return true;
    }
    return false;
}

// A place in the game to check: the scene to start in, and the steps from there to the screen.
struct Screen {
    const char* what;
    const char* scene;
    std::function<void(GameRun&)> reach;
};

// Three frames let the game act on the press, so presses can follow one another directly.
void press(GameRun& run, const char* name) {
    run.command(std::string("press ") + name);
    run.frames(3);
}

// The coins decide which game-over screen comes up: with some the double-coins offer is there,
// with 0 it is not.
void fallWithCoins(GameRun& run, int coins) {
    for (int i = 0; i < coins; ++i) {
        const Vec3 p = run.object("Karakter")->position();
        run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
        run.frames(3);
    }
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
    run.frames(30);  // the offer has slid in, the flash has faded
}

// A share sheet that is always there, as in a phone's browser.
struct AlwaysShare : ShareTarget {
    bool available() const override { return true; }
    void share(const std::string&, const std::string&) override {}
};

// Each entry is played on every shape in both languages, so a screen added here is covered by all
// tests that go through `everywhere` and by the contrast test. The steps must work from a run that
// has just started.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"the main menu", "Giris", [](GameRun&) {}},
        {"the shop, on a character to buy", "Giris",
         [](GameRun& r) {
             press(r, "MagazaButonu");
             press(r, "K9Butonu");
         }},
        {"the shop refusing a purchase", "Giris",
         [](GameRun& r) {
             // Unlike the purchase with the banner further down, no coins are stored first, so the
             // shop refuses.
             press(r, "MagazaButonu");
             press(r, "K15Butonu");
             press(r, "K15SatinAlButonu");
         }},
        {"the settings", "Giris", [](GameRun& r) { press(r, "AyarlarButonu"); }},
        {"the reset question", "Giris",
         [](GameRun& r) {
             press(r, "AyarlarButonu");
             press(r, "VerileriSifirlaButonu");
         }},
        {"the course viewer", "Giris",
         [](GameRun& r) {
             press(r, "AyarlarButonu");
             press(r, "ParkurButonu");
         }},
        {"the gift's advert", "Giris",
         [](GameRun& r) {
             // The advert is loaded but never finished, so it is still on the screen when the
             // checks run.
             press(r, "HediyeButonu");
             r.command("ad-load-ok");
             r.frames(6);
         }},
        {"a run with the guide and the meteor warning", "Oyun",
         [](GameRun& r) {
             // The warning is set off first, then frames pass until the guide's right arrow is up
             // as well, 200 at most, so that the two are checked together.
             r.command("set-position meteorOlusturmaNoktasi 0 14.9");
             for (int i = 0; i < 200 && !r.object("RehberSagOk")->activeInScene(); ++i) r.frames(1);
         }},
        {"the pause screen", "Oyun", [](GameRun& r) { press(r, "DurdurButonu"); }},
        {"a game over with the offer", "Oyun", [](GameRun& r) { fallWithCoins(r, 2); }},
        {"a game over without the offer", "Oyun", [](GameRun& r) { fallWithCoins(r, 0); }},
        {"a game over in a browser that can share", "Oyun",
         [](GameRun& r) {
             // Static because the engine is given only a pointer: the sheet has to outlive this
             // lambda, as the run goes on using it.
             static AlwaysShare sheet;
             r.engine().setShare(&sheet);
             fallWithCoins(r, 2);
         }},
        {"the progress panel", "Giris", [](GameRun& r) { press(r, "IlerlemeButonu"); }},
        {"the shop, with the banner of the last character bought", "Giris",
         [](GameRun& r) {
             // Marks K2 to K14 as bought, which leaves K15 as the last one, and buying it raises
             // the banner.
             for (int k = 2; k <= 14; ++k) r.store().setInt("K" + std::to_string(k) + "SatinAlindi", 1);
             r.store().setInt("coinDegeri", 5000);
             press(r, "MagazaButonu");
             press(r, "K15Butonu");
             press(r, "K15SatinAlButonu");
             // Without this the entry could pass the layout checks with no banner on the screen.
             EXPECT_TRUE(r.object("RozetAfisi")->activeInScene());
         }},
        {"a run past the best line, with a badge banner and both lines' captions", "Oyun",
         [](GameRun& r) {
             // The two heights lie 0.3 apart, so the climber passes both lines in one lift and
             // both captions show together.
             r.store().setFloat("yuksekSkor", 10.2f);
             r.store().setFloat("SonOyundakiSkor", 9.9f);
             // The lines take the stored heights as a run begins.
             press(r, "DurdurButonu");
             // Restarting from the pause screen begins a new run, after the heights were stored.
             // The positions are read only after it, because the restart sets up the scene anew.
             press(r, "DurdurmaYenidenButonu");
             const Vec3 p = r.object("Karakter")->position();
             const Vec3 c = r.object("Kamera")->position();
             r.command("set-position Karakter " + std::to_string(p.x) + " " + std::to_string(p.y + 10.4f));
             // The camera is moved to the climber's new height and keeps its own x, so the lifted
             // climber and both lines are in view.
             r.command("set-position Kamera " + std::to_string(c.x) + " " + std::to_string(p.y + 10.4f));
             r.frames(4);
             for (const char* shown : {"RozetAfisi", "EnYuksekYaziArka", "SonOyunYaziArka"})
                 EXPECT_TRUE(r.object(shown)->activeInScene()) << shown;
         }},
    };
    return list;
}

// A screen in pixels and its pixels a point (CSS px on the web, dp on a phone): 1 on a desktop
// window, 2.625 on a common Android phone (412 x 915 points).
struct Shape {
    // The size is in pixels. Divided by the density it gives points: 1082 x 2402 at 2.625 is about
    // 412 x 915.
    int w, h;
    float density = 1.0f;
};
// Upright phones; sideways windows and tablets (16:9, 4:3, 19.5:9) and a phone held sideways
// (915 x 412 points).
const Shape kShapes[] = {{450, 800},           {450, 975},  {600, 800},  {1080, 1920, 2.625f},
                         {1082, 2402, 2.625f}, {1600, 900}, {1200, 900}, {1950, 900},
                         {2402, 1082, 2.625f}, {800, 450},  {1024, 768}, {1280, 720}};

// The smallest target a finger hits reliably, in points (CSS px, dp).
constexpr float kTouchTarget = 48.0f;

// Plays every screen on every shape in both languages and hands each one to `check`, along with
// the elements, a description for the failure message, the size in pixels and the density.
template <class Check>
void everywhere(Check check) {
    // Twelve shapes, two languages and fifteen screens make 360 runs for each test that uses this.
    for (const Shape shape : kShapes)
        for (const char* language : {"tr", "en"})
            for (const Screen& s : screens()) {
                // A new run each time, so stored values, purchases and moved objects from one
                // screen do not reach the next.
                GameRun run({.scene = s.scene,
                             .screenWidth = shape.w,
                             .screenHeight = shape.h,
                             .language = language});
                run.frames(3);
                s.reach(run);
                const std::string where = std::string(s.what) + " on " + std::to_string(shape.w) + "x" +
                                          std::to_string(shape.h) + " (" + language + ")";
                // The snapshot is taken after `reach`, so it shows the finished screen and not the
                // scene's start.
                check(run, elements(run), where,
                      Vec2{static_cast<float>(shape.w), static_cast<float>(shape.h)}, shape.density);
            }
}

}  // namespace

// The few pictures that stand over their parent's edge by design, each riding its parent for a
// reason of its own: a lock on its character's corner, the chosen frame ringing a tile at the list's
// edge, a character's offer under its picture (shown only with it), the guide's arrow over its
// direction button (it shakes with the button).
bool overhangsByDesign(const Element& e) {
    static const std::regex kinds{"K[0-9]+(Kilit|Cerceve|SatinAlmaMenu)|Rehber(Sag|Sol)Ok"};
    return e.kind == "image" && std::regex_match(e.name, kinds);
}

// Every text, picture and control lies inside the element it is placed in: a switch hanging below
// its panel, a picture poking out of its card, read as faults on any screen shape.
TEST(Layout, NothingLiesOutsideItsParent) {
    everywhere([](GameRun&, const std::vector<Element>& all, const std::string& where, Vec2, float) {
        for (const Element& e : all) {
            if (e.kind == "element" || e.parent.empty() || overhangsByDesign(e)) continue;
            const Element* parent = find(all, e.parent);
            if (!parent) continue;
            EXPECT_TRUE(inside(e.rect, parent->rect)) << e.name << " outside " << e.parent << ", " << where;
        }
    });
}

TEST(Layout, EveryControlAndTextIsOnTheScreen) {
    everywhere([](GameRun&, const std::vector<Element>& all, const std::string& where, Vec2 screen, float) {
        const Rect whole{0.0f, 0.0f, screen.x, screen.y};
        for (const Element& e : all) {
            // Pictures are left out: a background or a dimming layer may reach past the edges.
            if (isControl(e) || e.kind == "label") {
                EXPECT_TRUE(inside(e.rect, whole)) << e.name << " off the screen, " << where;
            }
        }
    });
}

TEST(Layout, NoTwoVisibleControlsOverlap) {
    everywhere([](GameRun&, const std::vector<Element>& all, const std::string& where, Vec2, float) {
        // Starting `j` after `i` looks at each pair once and never sets a control against itself.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Element &a = all[i], &b = all[j];
                if (!isControl(a) || !isControl(b) || !overlap(a.rect, b.rect)) continue;
                // An overlap is accepted only where a panel in front hides the lower control from
                // the player.
                EXPECT_TRUE(coveredWhereTheyMeet(all, a, b))
                    << a.name << " overlaps " << b.name << ", " << where;
            }
    });
}

// A screen's panel drawn over what lies beneath (a menu, a run, a card's own words) covers each
// text or picture there all or not at all: half a word cut by a card, half the score card beside
// (or through) the game-over panel read as faults. What an opaque picture already hides, or a
// screen's dimming puts away, is left out, and so are backdrops as large as the screen, panels
// under a question put over them, and a panel's own texts and pictures.
TEST(Layout, NothingIsHalfCoveredByAPanelDrawnOverIt) {
    everywhere([](GameRun&, const std::vector<Element>& all, const std::string& where, Vec2 screen, float) {
        std::vector<std::string> canvases;
        for (const Element& e : all)
            if (std::find(canvases.begin(), canvases.end(), e.canvas) == canvases.end())
                canvases.push_back(e.canvas);
        auto drawnAfter = [&](std::size_t i, std::size_t j) {  // j over i
            const Element &a = all[i], &b = all[j];
            if (a.canvasOrder != b.canvasOrder) return b.canvasOrder > a.canvasOrder;
            const auto ca = std::find(canvases.begin(), canvases.end(), a.canvas);
            const auto cb = std::find(canvases.begin(), canvases.end(), b.canvas);
            if (ca != cb) return cb > ca;
            if (a.order != b.order) return b.order > a.order;
            return j > i;
        };
        auto on = [&](const Element& e, const Element& picture) {  // e lies on picture
            for (const Element* p = &e; p && !p->parent.empty(); p = find(all, p->parent))
                if (p->parent == picture.name) return true;
            return false;
        };
        auto isPanel = [&](const Element& e) {
            return e.kind == "image" && e.alpha >= 0.5f && e.rect.width >= 0.3f * screen.x &&
                   e.rect.height >= 0.3f * screen.y;
        };
        const Rect whole{0.0f, 0.0f, screen.x, screen.y};
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Element& e = all[i];
            if (e.kind != "label" && !(e.kind == "image" && e.alpha >= 0.5f && !isPanel(e))) continue;
            // Hidden, or put away under a screen's dimming.
            bool away = false;
            for (std::size_t j = 0; j < all.size() && !away; ++j) {
                const Element& c = all[j];
                away = c.kind == "image" && drawnAfter(i, j) && !on(c, e) &&
                       (c.alpha >= 0.9f ? inside(e.rect, c.rect, 1.0f)
                                        : c.alpha >= 0.3f && inside(whole, c.rect, 1.0f));
            }
            if (away) continue;
            for (std::size_t j = 0; j < all.size(); ++j) {
                const Element& over = all[j];
                if (j == i || !isPanel(over) || inside(whole, over.rect, 1.0f) || !drawnAfter(i, j)) continue;
                if (on(over, e) || on(e, over)) continue;
                // A picture of a screen lies on its panel as the content has it; its words do not.
                if (e.kind == "image" && over.canvas == e.canvas) continue;
                if (overlap(e.rect, over.rect, 2.0f) && !inside(e.rect, over.rect, 1.0f)) {
                    ADD_FAILURE() << e.name << " half under " << over.name << ", " << where;
                }
            }
        }
    });
}

// Every control a finger can press, in points, at least kTouchTarget across both ways.
TEST(Layout, EveryControlIsAFingerWideBothWays) {
    everywhere([](GameRun&, const std::vector<Element>& all, const std::string& where, Vec2, float density) {
        for (const Element& e : all) {
            if (!isControl(e)) continue;
            // Pixels become points through the density: at 2.625 a control needs 48 x 2.625 = 126
            // pixels each way, at 1 just 48. The 0.01 below allows for float rounding in this
            // division.
            const float w = e.rect.width / density, h = e.rect.height / density;
            EXPECT_GE(w, kTouchTarget - 0.01f) << e.name << " is " << w << " points wide, " << where;
            EXPECT_GE(h, kTouchTarget - 0.01f) << e.name << " is " << h << " points tall, " << where;
        }
    });
}

// The band says the internet is gone and hides nothing a player reads or taps, in the menu, a run,
// the pause screen and a game over.
TEST(Layout, TheOfflineBandCoversNoControlOrTextOfEitherScene) {
    struct Case {
        const char* scene;
        const char* how;
        const char* scenario;
    };
    const Case cases[] = {{"Giris", "the menu", ""},
                          {"Oyun", "a run", ""},
                          {"Oyun", "the pause screen", "press DurdurButonu"},
                          {"Oyun", "a game over", "set-position Karakter 3 2"}};
    for (const Case& c : cases) {
        for (const Shape shape : kShapes) {
            GameRun run({.scene = c.scene, .screenWidth = shape.w, .screenHeight = shape.h});
            run.frames(2);
            run.command("reachability none");
            if (*c.scenario) run.command(c.scenario);
            run.frames(120);
            const auto all = elements(run);
            const Element* band = find(all, "arkaFade");
            ASSERT_NE(band, nullptr) << c.how;
            EXPECT_GE(band->alpha, 0.8f) << c.how;
            const std::string where =
                std::string(c.how) + " " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
            for (const Element& e : all) {
                if (e.canvas == "Network" || (!isControl(e) && e.kind != "label") || e.alpha < 0.05f)
                    continue;
                EXPECT_FALSE(overlap(e.rect, band->rect)) << e.name << ", " << where;
            }
        }
    }
}

TEST(Layout, TheScoreStandsOnItsBackingClearOfTheWarningAndTheLogo) {
    for (const Shape shape : kShapes) {
        GameRun run({.screenWidth = shape.w, .screenHeight = shape.h});
        run.frames(3);
        run.command("set-position meteorOlusturmaNoktasi 0 14.9");
        run.frames(3);
        // Makes sure the warning is up before anything is measured against it.
        ASSERT_TRUE(run.object("MeteorUyari")->activeInScene());
        const auto all = elements(run);
        const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        const Element* score = find(all, "skorText");
        const Element* backing = find(all, "SkorArka");
        // Stops the test here if either is missing, because both pointers are followed below.
        ASSERT_TRUE(score && backing) << where;
        EXPECT_GE(backing->alpha, 0.6f);
        EXPECT_TRUE(inside(score->rect, backing->rect)) << where;
        EXPECT_TRUE(inside(find(all, "OyunCoinText")->rect, backing->rect)) << where;
        for (const char* other : {"MenuLogo", "DurdurButonu", "IlkOyunRehberi"}) {
            // An element that is not on the screen cannot be in the way, so a missing one is
            // passed over.
            if (const Element* o = find(all, other)) {
                EXPECT_FALSE(overlap(backing->rect, o->rect)) << other << ", " << where;
            }
        }
        // The world is drawn under the interface: the warning, coins and stars never cover the
        // score, and the warning stays below its backing.
        const Json dump = run.dump();
        // The loop checks nothing when the dump lists no warning; this flag turns that case into a
        // failure.
        bool sawWarning = false;
        for (const auto& w : dump["world"]) {
            if (w["name"] != "MeteorUyari") continue;
            sawWarning = true;
            // The dump gives world objects in the same screen pixels as the interface, so the two
            // kinds of rectangle can be compared directly.
            const Rect r{w["x"].get<float>(), w["y"].get<float>(), w["w"].get<float>(), w["h"].get<float>()};
            EXPECT_FALSE(overlap(r, backing->rect)) << where;
            // Nor under the guide's hint, which a new player reads while the meteor comes.
            if (const Element* hint = find(all, "IlkOyunRehberi")) {
                EXPECT_FALSE(overlap(r, hint->rect)) << "the warning under the hint, " << where;
            }
        }
        EXPECT_TRUE(sawWarning) << where;
    }
}

TEST(Layout, TheBadgeBannerCoversNoControlAndNeitherTheScoreNorTheMeteorWarning) {
    for (const Shape shape : kShapes) {
        GameRun run({.screenWidth = shape.w, .screenHeight = shape.h});
        run.frames(3);
        run.command("set-position meteorOlusturmaNoktasi 0 14.9");
        const Vec3 p = run.object("Karakter")->position();
        run.command("set-position Karakter " + std::to_string(p.x) + " " + std::to_string(p.y + 10.3f));
        run.frames(3);
        const auto all = elements(run);
        const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        const Element* banner = find(all, "RozetAfisi");
        ASSERT_NE(banner, nullptr) << where;
        for (const Element& e : all) {
            if (isControl(e) || e.name == "SkorArka" || e.name == "IlkOyunRehberi") {
                EXPECT_FALSE(overlap(banner->rect, e.rect)) << e.name << ", " << where;
            }
        }
        const Json dump = run.dump();
        for (const auto& w : dump["world"]) {
            if (w["name"] != "MeteorUyari") continue;
            const Rect r{w["x"].get<float>(), w["y"].get<float>(), w["w"].get<float>(), w["h"].get<float>()};
            EXPECT_FALSE(overlap(r, banner->rect)) << "the warning, " << where;
        }
    }
}
// A badge's or a new best's banner comes while the climber climbs: it stands clear of where the
// climber goes. The built-in player climbs each course for half a minute on every screen shape, and
// from the moment the camera has caught up with the start (half a second in) the climber's picture
// never meets the banner's place (with a margin).
TEST(Layout, TheBannerStandsClearOfTheClimbersPath) {
    const Shape shapes[] = {{450, 800}, {600, 800},  {1080, 1920, 2.625f}, {1082, 2402, 2.625f},
                            {800, 450}, {1024, 768}, {2402, 1082, 2.625f}};
    for (const Shape shape : shapes)
        for (const char* course : {"current", "earlier"}) {
            GameRun run({.course = course, .screenWidth = shape.w, .screenHeight = shape.h});
            installBot(run.app());
            const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
            const std::string where =
                std::string(course) + " course on " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
            const SpriteRenderer* climber = run.object("Karakter")->get<SpriteRenderer>();
            const UiElement* banner = run.object("RozetAfisi")->get<UiElement>();
            const float margin = 8.0f * UiElement::scaleFor(screen);
            float nearest = 1e9f;
            run.frames(25);
            for (int frame = 0; frame < 1500 && !run.object("CanvasKaybettin")->activeSelf(); ++frame) {
                run.frames(1);
                const Camera* camera = run.engine().mainCamera();
                const Rect b = climber->worldBounds();
                const Vec2 low = camera->worldToScreen({b.x, b.y, 0.0f}, screen);
                const Vec2 high = camera->worldToScreen({b.x + b.width, b.y + b.height, 0.0f}, screen);
                const Rect c{low.x, low.y, high.x - low.x, high.y - low.y};
                const Rect a = banner->screenRect(screen);
                const bool apartSideways = c.x >= a.x + a.width || a.x >= c.x + c.width;
                const float gap =
                    apartSideways ? 1e9f : std::max(c.y - (a.y + a.height), a.y - (c.y + c.height));
                nearest = std::min(nearest, gap);
            }
            EXPECT_GE(nearest, margin) << where;
            std::printf("banner to climber, least %.0f px, %s\n", nearest, where.c_str());
        }
}

#ifdef ROKET_LAYOUT_PIXELS
namespace {

// WCAG's relative luminance of an sRGB pixel, and the contrast of two luminances.
double channelLinear(std::uint8_t v) {
    // Scales the byte to 0..1 and undoes the sRGB curve, which is straight near black and a power
    // above. A 10 gives 0.039 and takes the straight part, an 11 gives 0.043 and takes the power.
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Reads red, green and blue in that order and ignores the fourth byte. The weights add up to 1, so
// white gives 1 and black 0.
double luminance(const std::uint8_t* p) {
    return 0.2126 * channelLinear(p[0]) + 0.7152 * channelLinear(p[1]) + 0.0722 * channelLinear(p[2]);
}
// The order of the arguments does not matter. Black on white gives 1.05 / 0.05 = 21, equal colours
// give 1, and the 0.05 keeps black from dividing by zero.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A text of the interface, as drawn: a label's text or a button's or switch's caption.
struct Writing {
    // Both pointers lead into live components of the scene, so they hold only while the run and
    // its objects do. The text can be written to because the test blanks it and puts it back.
    UiElement* element;
    std::string* text;
    float points;  // its letters' height in points
};

// Collects at most one text for each active object. Sizes are worked out in reference units and
// multiplied into points. A button's caption is 0.42 of its height and at most 30: a height of 60
// gives 25.2, one of 80 stops at 30. A switch's size is bounded in the same manner.
std::vector<Writing> writings(GameRun& run, float pointsPerReference) {
    std::vector<Writing> out;
    for (SceneObject* o : run.scene().objects()) {
        if (!o->activeInScene()) continue;
        // A label still fading in or out has no settled colour to measure, so it is left out.
        if (auto* l = o->get<TextLabel>(); l && !l->text.empty() && l->color.a > 0.9f)
            out.push_back({l, &l->text, l->fontSize * pointsPerReference});
        else if (auto* b = o->get<Button>(); b && !b->caption.empty())
            out.push_back({b, &b->caption, std::min(b->size.y * 0.42f, 30.0f) * pointsPerReference});
        else if (auto* t = o->get<Toggle>(); t && !t->caption.empty())
            out.push_back(
                {t, &t->caption,
                 std::min(std::min(t->size.y, Toggle::kLookHeight) * 0.5f, 26.0f) * pointsPerReference});
    }
    return out;
}

struct Measure {
    // The default fails every bound, so a text that leaves no trace in the frame is reported
    // rather than passed.
    double ratio = 0.0;
    int glyphPixels = 0;
};

// The text's letters are where the frame with the text differs most from the frame without it;
// their colour is measured in the first, what lies behind them in the second. The ratio is the one
// that nine in ten letter pixels reach.
Measure measure(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without, int width,
                int height, Rect r) {
    // Clipped to the frame, so a text partly off the screen is measured by the part that shows and
    // no index leaves the buffers.
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(width, static_cast<int>(r.x + r.width)),
              y1 = std::min(height, static_cast<int>(r.y + r.height));
    auto at = [&](const std::vector<std::uint8_t>& f, int x, int y) {
        // Four bytes a pixel, with the rows stored one after another without padding.
        return &f[(static_cast<std::size_t>(y) * width + x) * 4];
    };
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t *a = at(with, x, y), *b = at(without, x, y);
            // The three channel differences are added up, so the largest possible value is 765.
            most = std::max(most, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
        }
    Measure m;
    if (most < 30) return m;  // nothing of the text shows
    std::vector<double> ink, behind;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t *a = at(with, x, y), *b = at(without, x, y);
            const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            // Keeps pixels with at least 70% of the largest difference: when that is 400, those
            // from 280 up. The soft edges of the letters, which mix ink and background, fall away.
            // The pixel with the largest difference passes, so `ink` is never empty from here on.
            if (d * 10 < most * 7) continue;
            ink.push_back(luminance(a));
            behind.push_back(luminance(b));
        }
    m.glyphPixels = static_cast<int>(ink.size());
    std::vector<double> ratios;
    ratios.reserve(ink.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ratios.push_back(contrast(ink[i], behind[i]));
    std::sort(ratios.begin(), ratios.end());
    // Sorted upwards, so the entry a tenth of the way in has nine tenths at or above it: with 200
    // pixels that is index 20. Below ten pixels it is the lowest ratio.
    m.ratio = ratios[ratios.size() / 10];
    return m;
}

}  // namespace

// Every text of every screen reads against what is drawn behind it: 4.5:1, or 3:1 for large text
// (the letters are bold, so 14 points and up), measured on the drawn frame in both languages.
TEST(Layout, EveryTextStandsOutFromWhatIsBehindIt) {
    const Shape shapes[] = {{450, 800}, {1082, 2402, 2.625f}, {2402, 1082, 2.625f}, {800, 450}};
    double worst = 1e9;
    std::string worstWhere;
    for (const Shape shape : shapes) {
        roket::testing::OffscreenFrame frame(shape.w, shape.h);
        if (!frame.ready()) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
        const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
        const float pointsPerReference = UiElement::scaleFor(screen) / shape.density;
        for (const char* language : {"tr", "en"})
            for (const Screen& s : screens()) {
                GameRun run({.scene = s.scene,
                             .screenWidth = shape.w,
                             .screenHeight = shape.h,
                             .language = language});
                run.frames(3);
                s.reach(run);
                const std::string where = std::string(s.what) + " on " + std::to_string(shape.w) + "x" +
                                          std::to_string(shape.h) + " (" + language + ")";
                std::vector<Writing> all = writings(run, pointsPerReference);
                // What a screen in front hides (under its dimming or its panel) is not read.
                const auto drawn = elements(run);
                auto covered = [&](const std::string& name) {
                    const Element* e = find(drawn, name);
                    if (!e) return true;
                    const Rect centre{e->rect.x + e->rect.width * 0.5f, e->rect.y + e->rect.height * 0.5f,
                                      0.0f, 0.0f};
                    for (const Element& o : drawn)
                        if (o.kind == "image" && o.alpha >= 0.5f && o.canvasOrder > e->canvasOrder &&
                            inside(centre, o.rect, 0.0f))
                            return true;
                    return false;
                };
                std::erase_if(all, [&](const Writing& w) { return covered(w.element->object().name()); });
                const auto with = frame.draw(run.engine());
                std::vector<std::string> kept;
                for (Writing& w : all) kept.push_back(std::exchange(*w.text, std::string()));
                const auto without = frame.draw(run.engine());
                for (std::size_t i = 0; i < all.size(); ++i) *all[i].text = kept[i];
                for (const Writing& w : all) {
                    const Rect r = toSdlRect(w.element->screenRect(screen), screen);
                    if (r.x + r.width <= 0 || r.y + r.height <= 0 || r.x >= screen.x || r.y >= screen.y)
                        continue;
                    const Measure m = measure(with, without, shape.w, shape.h, r);
                    const double needed = w.points >= 18.66f ? 3.0 : 4.5;
                    const std::string name = w.element->object().name();
                    EXPECT_GE(m.ratio, needed)
                        << name << " \"" << *w.text << "\" at " << m.ratio << ":1 (" << w.points
                        << " points, " << m.glyphPixels << " letter pixels), " << where;
                    if (m.ratio / needed < worst) {
                        worst = m.ratio / needed;
                        worstWhere = name + " " + std::to_string(m.ratio) + ":1, " + where;
                    }
                }
            }
    }
    std::printf("lowest contrast against its bound: %.2f of it, %s\n", worst, worstWhere.c_str());
}

// The "too early" cue comes at a press mid-ladder, in the guide and after it, wherever the climber
// is: it reads against every background by day, at dusk and by night (4.5:1, as small text).
TEST(Layout, TheTooEarlyCueReadsOnEverySkyByDayAtDuskAndByNight) {
    roket::testing::OffscreenFrame frame(450, 800);
    if (!frame.ready()) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    const Vec2 screen{450.0f, 800.0f};
    const char* names[4] = {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"};
    double least = 1e9;
    std::string leastWhere;
    for (int background = 1; background <= 4; ++background)
        for (const float atmosphere : {1.0f, 0.5f, 0.0f}) {
            GameRun run;
            run.store().setInt("rehberTamam", 1);
            run.store().setInt("rehberMeteorTamam", 1);
            run.frames(10);  // on the first ladder, far from its end
            for (int i = 0; i < 4; ++i) run.object(names[i])->setActive(i + 1 == background);
            OyunYoneticisi::arkaPlanRandom = background;
            run.command("press SagButonu");
            run.frames(3);
            run.object("atmosferIsigi")->get<Light>()->intensity = atmosphere;
            ASSERT_TRUE(run.object("ErkenUyari")->activeInScene());
            TextLabel* words = nullptr;
            for (SceneObject* o : run.scene().objects())
                if (auto* l = o->get<TextLabel>(); l && o->activeInScene() && l->text == "ERKEN!") words = l;
            ASSERT_NE(words, nullptr);
            const auto with = frame.draw(run.engine());
            const std::string kept = std::exchange(words->text, std::string());
            const auto without = frame.draw(run.engine());
            words->text = kept;
            const Measure m = measure(with, without, 450, 800, toSdlRect(words->screenRect(screen), screen));
            char where[96];
            std::snprintf(where, sizeof where, "background %d, atmosphere %.1f: %.2f:1", background,
                          atmosphere, m.ratio);
            EXPECT_GE(m.ratio, 4.5) << where;
            if (m.ratio < least) least = m.ratio, leastWhere = where;
        }
    std::printf("too early cue: least %s\n", leastWhere.c_str());
}

// The pause button carries its own contrast: its bars stand out from the gap between them (3:1, a
// control's) whatever lies behind it, white rocket art as a black night sky and the colours between.
TEST(Layout, ThePauseIconShowsOnAnyBackground) {
    roket::testing::OffscreenFrame frame(450, 800);
    if (!frame.ready()) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    const Vec2 screen{450.0f, 800.0f};
    struct Behind {
        const char* what;
        Color colour;
    };
    const Behind behinds[] = {
        {"white art", {1.0f, 1.0f, 1.0f, 1.0f}},      {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},           {"a pale sky", {0.85f, 0.9f, 1.0f, 1.0f}},
        {"sand", {0.96f, 0.82f, 0.62f, 1.0f}},        {"a red rocket", {0.9f, 0.2f, 0.2f, 1.0f}},
        {"a green rocket", {0.3f, 0.8f, 0.5f, 1.0f}}, {"the night", {0.05f, 0.06f, 0.2f, 1.0f}}};
    double least = 1e9;
    std::string leastWhere;
    for (const Behind& b : behinds) {
        GameRun run;
        run.frames(3);
        // A plain picture over the whole course, under the interface.
        SceneObject& backdrop = run.scene().create("Backdrop");
        backdrop.add<Canvas>().sortingOrder = -1;
        auto& image = run.scene().create("BackdropFill", &backdrop).add<UiImage>();
        image.size = {4000.0f, 4000.0f};
        image.color = b.colour;
        const auto pixels = frame.draw(run.engine());
        const Rect r = toSdlRect(run.object("DurdurButonu")->get<UiElement>()->screenRect(screen), screen);
        auto lum = [&](float fx) {
            double sum = 0.0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = static_cast<int>(r.x + r.width * fx) + dx;
                    const int y = static_cast<int>(r.y + r.height * 0.5f) + dy;
                    sum += luminance(&pixels[(static_cast<std::size_t>(y) * 450 + x) * 4]);
                }
            return sum / 9.0;
        };
        // The bars' middles, and the gap between them, halfway down.
        const double gap = lum(0.5f);
        const double ratio = std::min(contrast(lum(23.0f / 64.0f), gap), contrast(lum(41.0f / 64.0f), gap));
        char where[96];
        std::snprintf(where, sizeof where, "over %s: %.2f:1", b.what, ratio);
        EXPECT_GE(ratio, 3.0) << where;
        if (ratio < least) least = ratio, leastWhere = where;
    }
    std::printf("pause icon: least %s\n", leastWhere.c_str());
}
#endif

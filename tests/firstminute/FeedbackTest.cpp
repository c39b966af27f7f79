// What the player hears and sees of each action: every effect sound is in the dump's `effects`
// when its action happens, and none plays with the sound switch off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Drives whole runs of the game frame by frame through GameRun and reads the outcome back from the
// JSON dump, the scene objects and the store. The sound tests share one table of actions, each
// with a start scene, a function that provokes it and the clips it should give, and go through it
// once with sound on and once with it off. The visual tests act, step a few frames to catch the
// feedback under way, then step further to see it settle. Store values a run must start with are
// written before its first frames.
std::vector<std::string> clips(GameRun& run) {
    std::vector<std::string> out;
    const Json dump = run.dump();
    for (const auto& e : dump["effects"]) out.push_back(e["clip"].get<std::string>());
    return out;
}

// A missing object counts as not shown, so callers may ask about a name that is not in the scene.
bool shown(GameRun& run, const char* name) {
    SceneObject* o = run.object(name);
    return o && o->activeInScene();
}

// Presses the button the first-run guide points at until `caught` ladders were caught.
void catchLadders(GameRun& run, int caught) {
    // Holds the last frame's arrow state, so only the frame on which an arrow appears gives a
    // press; an arrow that stands for 20 frames is still pressed once.
    bool was = false;
    int landed = 0;
    // The limit of 3000 frames ends the loop when no catch comes. Catches are counted by their
    // sound, so with sound off `landed` stays 0 and the loop runs to this limit.
    for (int i = 0; i < 3000 && landed < caught; ++i) {
        const bool right = shown(run, "RehberSagOk"), left = shown(run, "RehberSolOk");
        if ((right || left) && !was) run.command(right ? "press SagButonu" : "press SolButonu");
        was = right || left;
        run.frames(1);
        const auto c = clips(run);
        // Counted afresh from the dump's whole list every frame, hence assigned and not added.
        landed = static_cast<int>(std::count(c.begin(), c.end(), "sounds/land"));
    }
}

void placeCoinOnClimber(GameRun& run) {
    // Read at each call because the climber moves between coins. The pickup itself needs frames,
    // which the caller must step afterwards.
    const Vec3 p = run.object("Karakter")->position();
    run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
}

void fallOut(GameRun& run) {
    // Gives no input, so the climber drops off its ladder. It also returns quietly after 900
    // frames without a game over, so a test that relies on the end has to check for it.
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
}

// `what` only labels failures. `expected` need not be the full list of clips: others may be played
// in between.
struct Action {
    const char* what;
    const char* scene;
    std::function<void(GameRun&)> act;
    std::vector<std::string> expected;  // in this order, among the effects played
};

const std::vector<Action>& actions() {
    // Built once, on the first call. The functions keep no state of their own, so the same entry
    // can act on a new GameRun in each test.
    static const std::vector<Action> list = {
        {"a jump that catches the next ladder",
         "Oyun",
         [](GameRun& r) { catchLadders(r, 1); },
         {"sounds/jump", "sounds/land"}},
        {"a quick series of coins",
         "Oyun",
         [](GameRun& r) {
             for (int i = 0; i < 3; ++i) {
                 placeCoinOnClimber(r);
                 // Five frames let the coin be collected and keep the next one in the same series;
                 // after a gap of 60 the series starts again at coin1.
                 r.frames(5);
             }
         },
         {"sounds/coin1", "sounds/coin2", "sounds/coin3"}},
        {"the meteor warning",
         "Oyun",
         [](GameRun& r) {
             // The marker just under the climber: a meteor drops, and its warning comes up.
             r.command("set-position meteorOlusturmaNoktasi 0 14.9");
             r.frames(3);
         },
         {"sounds/warning"}},
        {"a game over with a new best",
         "Oyun",
         [](GameRun& r) {
             // The run has to go on past its end: the game-over sound belongs to the fall, but the
             // record fanfare comes only with the screen.
             fallOut(r);
             r.untilGameOverScreen();
         },
         {"sounds/gameover", "sounds/record"}},
        {"a button tap",
         "Oyun",
         [](GameRun& r) { r.command("press DurdurButonu"), r.frames(2); },
         {"sounds/tap"}},
        {"a reward credited",
         "Giris",
         [](GameRun& r) {
             // The press gives the tap; the reward follows only once the ad has been reported
             // loaded and then finished, with frames between so that each step is handled.
             r.command("press HediyeButonu");
             r.frames(2);
             r.command("ad-load-ok");
             r.frames(2);
             r.command("ad-finish");
             r.frames(2);
         },
         {"sounds/tap", "sounds/reward"}},
        {"a purchase",
         "Giris",
         [](GameRun& r) {
             // Gives the run coins to spend before the shop is opened. Taps made on the way to the
             // purchase do not matter, as `inOrder` passes over clips it was not asked for.
             r.store().setInt("coinDegeri", 600);
             for (const char* b : {"MagazaButonu", "K2Butonu", "K2SatinAlButonu"}) {
                 r.command(std::string("press ") + b);
                 r.frames(2);
             }
         },
         {"sounds/purchase"}},
    };
    return list;
}

// Looks for `expected` as a subsequence: {tap, reward} is found in {tap, tap, reward} but not in
// {reward, tap}. An empty `expected` is found in anything.
bool inOrder(const std::vector<std::string>& played, const std::vector<std::string>& expected) {
    auto at = played.begin();
    for (const std::string& e : expected) {
        at = std::find(at, played.end(), e);
        if (at == played.end()) return false;
        // Steps past the match, so a clip expected twice must also have been played twice.
        ++at;
    }
    return true;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}

}  // namespace

TEST(EffectSounds, EachActionPlaysItsSoundAndTheDumpListsItWithItsFrame) {
    for (const Action& a : actions()) {
        GameRun run({.scene = a.scene});
        run.frames(2);
        // Taken just before the action, so an effect listed with an earlier frame fails the check
        // below.
        const long long before = run.engine().clock().frameCount();
        a.act(run);
        EXPECT_TRUE(inOrder(clips(run), a.expected)) << a.what << ": " << joined(clips(run));
        const Json dump = run.dump();
        for (const auto& e : dump["effects"]) EXPECT_GE(e["frame"].get<long long>(), before) << a.what;
    }
}

TEST(EffectSounds, NoneIsHeardWithTheSoundSwitchedOff) {
    for (const Action& a : actions()) {
        GameRun run({.scene = a.scene});
        // For this key 1 is the off state. It is set before the first frames, so the whole run is
        // played with it.
        run.store().setInt("SesDurum", 1);
        run.frames(2);
        a.act(run);
        EXPECT_TRUE(clips(run).empty()) << a.what << ": " << joined(clips(run));
    }
}

TEST(EffectSounds, ACoinAfterAPauseStartsTheSeriesAgain) {
    GameRun run;
    run.frames(2);
    placeCoinOnClimber(run);
    run.frames(5);
    placeCoinOnClimber(run);
    run.frames(60);
    placeCoinOnClimber(run);
    run.frames(5);
    // Compared as a whole list, not with `inOrder`, so one extra effect anywhere fails too.
    EXPECT_EQ(clips(run), (std::vector<std::string>{"sounds/coin1", "sounds/coin2", "sounds/coin1"}));
}

// The crash (or the fall's tune) is heard alone on the frame the run ends; the fanfare of a new
// best comes with the screen that shows the best, once.
TEST(EffectSounds, TheNewBestFanfareWaitsForTheScreenThatShowsIt) {
    GameRun run;  // a fresh store: any height is a new best
    run.frames(2);
    fallOut(run);
    ASSERT_TRUE(run.object("CanvasKaybettin")->activeSelf());
    // `fallOut` stops as soon as the canvas is active, so this is the frame on which the run
    // ended, give or take the one frame allowed below.
    const long long end = run.dump()["frame"].get<long long>();
    auto frameOf = [&](const char* clip) {
        // A clip that was not played gives {-1, 0}; one played several times gives its last frame
        // and the count.
        long long at = -1;
        int count = 0;
        const Json dump = run.dump();
        for (const auto& e : dump["effects"])
            if (e["clip"] == clip) at = e["frame"].get<long long>(), ++count;
        return std::pair<long long, int>{at, count};
    };
    EXPECT_EQ(frameOf("sounds/record").second, 0) << "not on the crash's frame";
    const int beat = run.untilGameOverScreen();
    ASSERT_GT(beat, 0);
    // Leaves time for a second fanfare to show up, so that a count of 1 really means once.
    run.frames(30);
    const auto [at, count] = frameOf("sounds/record");
    EXPECT_EQ(count, 1);
    // With `end` 300 and `beat` 40, frames 339 to 341 are accepted.
    EXPECT_GE(at, end + beat - 1) << "the fanfare comes with the screen";
    EXPECT_LE(at, end + beat + 1);
    EXPECT_LT(frameOf("sounds/gameover").first, at);
}

TEST(EffectSounds, ABestThatStandsPlaysNoFanfare) {
    GameRun run;
    // A best that this short run stays below, so no new one is set.
    run.store().setFloat("yuksekSkor", 100.0f);
    run.frames(2);
    fallOut(run);
    const auto played = clips(run);
    EXPECT_NE(std::find(played.begin(), played.end(), "sounds/gameover"), played.end());
    EXPECT_EQ(std::find(played.begin(), played.end(), "sounds/record"), played.end());
}

TEST(VisibleFeedback, APickedUpCoinPopsWhereItWasAndThePopGoesAway) {
    GameRun run;
    run.frames(2);
    // Kept from before the pickup, because the climber moves on while the pop stays at the coin's
    // place.
    const Vec3 p = run.object("Karakter")->position();
    placeCoinOnClimber(run);
    run.frames(3);
    SceneObject* pop = run.object("CoinPatlamasi");
    ASSERT_NE(pop, nullptr);
    EXPECT_NEAR(pop->position().x, p.x, 0.05f);
    EXPECT_GT(pop->worldScale().x, 1.0f);  // growing
    // The pop is gone after these frames, so `pop` must not be read any more.
    run.frames(30);
    EXPECT_EQ(run.find("CoinPatlamasi"), nullptr);
    EXPECT_EQ(run.object("OyunCoinText")->get<TextLabel>()->text, "1");
}

TEST(VisibleFeedback, APressThatCanDoNothingShakesItsButtonAndAGoodOneDoesNot) {
    GameRun run;
    run.frames(2);
    auto shakingIn = [](GameRun& r, const char* name) {
        const Animator* a = r.object(name)->get<Animator>();
        // The time limit matters as well as the name: past 0.3 s the button counts as still, even
        // if the clip remains the current one.
        return a->currentClip() == "BosBasis" && a->clipTime() < 0.3f;
    };
    auto shaking = [&](const char* name) { return shakingIn(run, name); };
    // The climber is in the left column, low on its ladder: left is its own column, right is
    // mid-ladder, where the climb would swallow the jump.
    run.command("press SolButonu");
    run.frames(3);
    EXPECT_TRUE(shaking("SolButonu"));
    run.frames(30);
    EXPECT_FALSE(shaking("SolButonu"));
    // The key must shake the same button as the tap did.
    run.command("key left");
    run.frames(2);
    EXPECT_TRUE(shaking("SolButonu"));

    // A second run, so that no earlier shake can be mistaken for this one. The press waits for the
    // guide's arrow, which stands while a jump would catch.
    GameRun good;
    good.frames(2);
    while (!shown(good, "RehberSagOk")) good.frames(1);
    good.command("press SagButonu");
    good.frames(3);
    EXPECT_FALSE(shakingIn(good, "SagButonu"));
}

TEST(VisibleFeedback, AGameOverShakesFlashesAndTumblesTheClimberOut) {
    GameRun run;
    run.frames(2);
    fallOut(run);
    run.frames(2);
    EXPECT_EQ(run.object("Kamera")->get<Animator>()->currentClip(), "OyunBittiSarsinti");
    EXPECT_GT(run.object("OyunBittiFlas")->get<UiImage>()->color.a, 0.2f);
    SceneObject* faller = run.object("DusenKarakter");
    EXPECT_TRUE(faller->activeInScene());
    EXPECT_FALSE(run.object("Karakter")->get<SpriteRenderer>()->visible);
    run.frames(60);
    // The flash is gone, the stand-in has tumbled down, and the camera is back where it was.
    EXPECT_EQ(run.object("OyunBittiFlas")->get<UiImage>()->color.a, 0.0f);
    // The tumble moves the sprite's offset, so that is what is measured, not the object's
    // position.
    EXPECT_LT(faller->get<SpriteRenderer>()->offset.y, -10.0f);
    EXPECT_FLOAT_EQ(run.object("Kamera")->position().x, 0.2f);
}

TEST(VisibleFeedback, AMenuRewardCountsUpIntoTheCoinBar) {
    GameRun run({.scene = "Giris"});
    run.frames(2);
    run.command("press HediyeButonu");
    run.frames(2);
    run.command("ad-load-ok");
    run.frames(2);
    run.command("ad-finish");
    run.frames(3);
    TextLabel* plus = run.object("OdulArtisi")->get<TextLabel>();
    EXPECT_GT(plus->color.a, 0.5f);
    // Catches a label that jumps straight to the full amount.
    EXPECT_NE(plus->text, "+45");  // still counting
    run.frames(40);
    EXPECT_EQ(plus->text, "+45");
    EXPECT_EQ(run.object("CoinText")->get<TextLabel>()->text, "45");  // the bar itself is exact at once
    run.frames(60);
    EXPECT_EQ(plus->color.a, 0.0f);
}

TEST(VisibleFeedback, PanelsDropIntoPlaceEachTimeTheyOpen) {
    struct Case {
        const char* scene;
        const char* open;
        const char* close;
        const char* panel;
    };
    for (const Case c : {Case{"Giris", "AyarlarButonu", "AyarlarGeriButonu", "AyarlarPaneli"},
                         Case{"Giris", "MagazaButonu", "MagazaGeriButonu", "KarakterListesi"},
                         Case{"Oyun", "DurdurButonu", "DevamButonu", "DurdurmaPanel"}}) {
        GameRun run({.scene = c.scene});
        run.frames(2);
        UiElement* panel = run.object(c.panel)->get<UiElement>();
        // Read while the panel is still closed, as the resting place it must come back to.
        const float home = panel->offset.y;
        // The second round shows that the drop plays again and that the first left no offset
        // behind.
        for (int time = 0; time < 2; ++time) {
            run.command(std::string("press ") + c.open);
            run.frames(2);
            EXPECT_LT(panel->offset.y, home - 5.0f) << c.panel << " opening, time " << time;
            run.frames(20);
            EXPECT_EQ(panel->offset.y, home) << c.panel;
            run.command(std::string("press ") + c.close);
            run.frames(3);
        }
    }
}

TEST(VisibleFeedback, TheClimberCarriesAnUnlitHaloAndCoinsStayGoldAtNight) {
    GameRun run;
    run.frames(2);
    SceneObject* halo = run.object("KarakterParlama");
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->parent(), run.object("Karakter"));
    const SpriteRenderer* light = halo->get<SpriteRenderer>();
    // Behind the character, not darkened by the atmosphere light, and larger than the character.
    EXPECT_FALSE(light->lit);
    EXPECT_LT(light->sortingOrder, run.object("Karakter")->get<SpriteRenderer>()->sortingOrder);
    EXPECT_GT(light->size.x, run.object("Karakter")->get<SpriteRenderer>()->size.x);
    const Vec3 p = run.object("Karakter")->position();
    // No frame is stepped after this, so the coin cannot be collected before it is checked.
    SceneObject& coin = run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x + 0.3f, p.y});
    EXPECT_FALSE(coin.get<SpriteRenderer>()->lit);
}

TEST(VisibleFeedback, ARiseAcrossTheWholeRangeOfTheTotalCountsUpWithoutOverflow) {
    GameRun run({.scene = "Giris"});
    run.store().setInt("coinDegeri", -25);
    // Lets the label take -25 as its starting total. The rise is then 2147483647 + 25 =
    // 2147483672, which is 25 more than a 32-bit int can hold.
    run.frames(2);
    run.store().setInt("coinDegeri", 2147483647);
    run.frames(60);
    EXPECT_EQ(run.object("OdulArtisi")->get<TextLabel>()->text, "+2147483672");
}

// The double-coins reward counts up over the game-over screen: on every shape, for the whole
// rise, over no control (the rows have just risen into the offer's place) and on the screen.
TEST(VisibleFeedback, TheDoubleCoinsCountRisesClearOfEveryControl) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{450, 800}, Shape{1082, 2402}, Shape{800, 450}, Shape{2402, 1082},
                              Shape{1024, 768}, Shape{1950, 900}}) {
        GameRun run({.screenWidth = shape.w, .screenHeight = shape.h});
        run.frames(2);
        // The offer needs coins from the run; without any, there would be no button to press
        // below.
        for (int i = 0; i < 2; ++i) {
            const Vec3 p = run.object("Karakter")->position();
            run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
            run.frames(3);
        }
        for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
        ASSERT_GE(run.untilGameOverScreen(), 0) << shape.w;
        run.frames(30);
        run.command("press buton");
        run.frames(2);
        run.command("ad-load-ok");
        run.frames(2);
        run.command("ad-finish");
        const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
        const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        TextLabel* plus = run.object("OdulArtisi")->get<TextLabel>();
        bool seen = false;
        for (int frame = 0; frame < 80; ++frame) {
            run.frames(1);
            // A label that is inactive or almost transparent covers nothing, so its place does not
            // matter.
            if (plus->color.a <= 0.02f || !plus->object().activeInScene()) continue;
            seen = true;
            const Rect r = plus->screenRect(screen);
            EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
                << where;
            for (SceneObject* o : run.scene().objects()) {
                if (!o->activeInScene() || (!o->get<Button>() && !o->get<Toggle>())) continue;
                const Canvas* c = canvasOf(*o);
                // A control on a canvas that is not shown cannot be covered.
                if (!c || !c->shown) continue;
                const Rect b = o->get<UiElement>()->screenRect(screen);
                // An overlap of up to one pixel is let through on each axis: with the label ending
                // at x 200, a button starting at 199.5 does not count, one at 198 does.
                const bool meet = r.x + 1.0f < b.x + b.width && b.x + 1.0f < r.x + r.width &&
                                  r.y + 1.0f < b.y + b.height && b.y + 1.0f < r.y + r.height;
                EXPECT_FALSE(meet) << "over " << o->name() << " " << frame << " frames after the reward, "
                                   << where;
            }
        }
        // Without this the test would pass if the label never appeared, since every frame would be
        // skipped.
        EXPECT_TRUE(seen) << where;
    }
}

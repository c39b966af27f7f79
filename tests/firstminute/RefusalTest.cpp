// A press that cannot act says why: a purchase without the coins shakes its button, plays the
// refusal sound (not the tap) and shows how many coins are missing, just above the button; the
// coins and the purchases stay as they were. A purchase the coins cover goes through as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Gives the clips in the order the dump lists them. The comparison includes the given frame
// itself, so the mark has to be taken with frameOf after the set-up's presses have played out and
// before the press under test.
std::vector<std::string> clipsSince(GameRun& run, long long frame) {
    std::vector<std::string> out;
    // The dump is kept in a named local because the loop below walks a reference into it; looping
    // over run.dump()["effects"] directly would leave that reference pointing into a destroyed
    // temporary.
    const Json dump = run.dump();
    for (const auto& e : dump["effects"])
        if (e["frame"].get<long long>() >= frame) out.push_back(e["clip"].get<std::string>());
    return out;
}

long long frameOf(GameRun& run) { return run.dump()["frame"].get<long long>(); }

// Takes the object name of the character's button, such as "K9Butonu". Frames run after each press
// so that the shop is open before the character is pressed, and the character's panel is up before
// the caller presses its buy button.
void openShopOn(GameRun& run, const char* character) {
    run.frames(2);
    run.command("press MagazaButonu");
    run.frames(3);
    run.command(std::string("press ") + character);
    run.frames(3);
}

}  // namespace

TEST(Refusal, BuyingWithoutTheCoinsShakesRefusesAndSaysHowManyAreMissing) {
    struct Case {
        const char* language;
        int coins;
        const char* button;
        const char* says;
    };
    // The missing amount is the price less the coins held: K9 at 2000 with 100 gives 1900, K15 at
    // 2000 with none gives 2000. K2 costs 500, so 499 is the closest possible miss, and the
    // English line keeps its plural even for 1.
    for (const Case c : {Case{"tr", 100, "K9", "1900 ALTIN EKSİK"}, Case{"en", 499, "K2", "1 COINS SHORT"},
                         Case{"en", 0, "K15", "2000 COINS SHORT"}}) {
        GameRun run({.scene = "Giris", .language = c.language});
        run.store().setInt("coinDegeri", c.coins);
        openShopOn(run, (std::string(c.button) + "Butonu").c_str());
        const std::string buy = std::string(c.button) + "SatinAlButonu";
        Button* button = run.object(buy)->get<Button>();
        // Read once the shop is open and before the press, so it is the resting place that the
        // shake must leave and later come back to.
        const float rest = button->offset.x;
        const long long at = frameOf(run);
        run.command("press " + buy);
        // Few enough frames that the shake is still under way: the offset is sampled at this one
        // moment and has to differ from rest there.
        run.frames(4);
        EXPECT_EQ(run.store().getInt("coinDegeri"), c.coins) << c.says;
        EXPECT_EQ(run.store().getInt(std::string(c.button) + "SatinAlindi"), 0) << c.says;
        const auto clips = clipsSince(run, at);
        // Comparing the whole list checks two things at once: the refusal plays exactly once, and
        // no tap or other clip plays beside it.
        EXPECT_EQ(clips, std::vector<std::string>{"sounds/refuse"}) << c.says;
        EXPECT_NE(button->offset.x, rest) << "the button does not shake, " << c.says;
        SceneObject* reason = run.object("RetNedeni");
        ASSERT_TRUE(reason->activeInScene()) << c.says;
        EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, c.says);
        // Just above the button, on the screen.
        const Vec2 screen{450.0f, 800.0f};
        // Both rects are worked out for the same 450 x 800 screen, with y growing upwards, so b.y
        // + b.height is the button's top edge and r.y the bottom edge of the reason. The gap may
        // run from half a pixel of overlap to 20 pixels.
        const Rect b = button->screenRect(screen), r = reason->get<UiElement>()->screenRect(screen);
        EXPECT_GE(r.y, b.y + b.height - 0.5f) << c.says;
        EXPECT_LE(r.y, b.y + b.height + 20.0f) << c.says;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, screen.x);
        // It settles and goes.
        run.frames(100);
        EXPECT_FALSE(reason->activeInScene()) << c.says;
        // The offset has to return to its starting value, not just stop moving; a shake that left
        // a remainder would shift the button a little further with each refusal.
        EXPECT_FLOAT_EQ(button->offset.x, rest) << c.says;
        // A second refusal answers again.
        const long long again = frameOf(run);
        run.command("press " + buy);
        run.frames(3);
        EXPECT_EQ(clipsSince(run, again), std::vector<std::string>{"sounds/refuse"}) << c.says;
        EXPECT_TRUE(reason->activeInScene()) << c.says;
    }
}

TEST(Refusal, APurchaseTheCoinsCoverGoesThroughWithoutARefusal) {
    GameRun run({.scene = "Giris"});
    // Exactly the price of K2. With the 499 case above, this pins both sides of the comparison:
    // one coin less is refused, an equal amount buys and leaves 0.
    run.store().setInt("coinDegeri", 500);
    openShopOn(run, "K2Butonu");
    const long long at = frameOf(run);
    run.command("press K2SatinAlButonu");
    run.frames(4);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 0);
    EXPECT_EQ(run.store().getInt("K2SatinAlindi"), 1);
    const auto clips = clipsSince(run, at);
    // Counts the refusal clip alone, since a purchase that goes through may play sounds of its
    // own.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "sounds/refuse"), 0);
    EXPECT_FALSE(run.object("RetNedeni")->activeInScene());
}

TEST(Refusal, WithTheEffectsSwitchedOffTheReasonStillShowsButNothingIsHeard) {
    GameRun run({.scene = "Giris"});
    run.store().setInt("coinDegeri", 10);
    // Here 1 means the effects are off. It is stored before the shop opens, and the empty list
    // below then rules out the tap as well as the refusal.
    run.store().setInt("SesDurum", 1);
    openShopOn(run, "K5Butonu");
    const long long at = frameOf(run);
    run.command("press K5SatinAlButonu");
    run.frames(3);
    EXPECT_TRUE(clipsSince(run, at).empty());
    // K5 costs 1250, so 10 coins leave 1240 missing. No language is given to this run, and the
    // expected line is the Turkish one.
    EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, "1240 ALTIN EKSİK");
}

TEST(Refusal, AButtonThatIsNotInteractableAnswersWithTheRefusalSoundAndDoesNothing) {
    GameRun run({.scene = "Giris"});
    run.frames(2);
    Button* settings = run.object("AyarlarButonu")->get<Button>();
    settings->interactable = false;
    const long long at = frameOf(run);
    run.command("press AyarlarButonu");
    run.frames(3);
    // activeSelf looks at the menu's own flag, so a hidden parent cannot make this pass while the
    // menu itself has been switched on.
    EXPECT_FALSE(run.object("AyarlarMenu")->activeSelf());
    EXPECT_EQ(clipsSince(run, at), std::vector<std::string>{"sounds/refuse"});
}

TEST(Refusal, AGiftWithNoAdvertToShowSaysSoAndAGiftThatLoadsDoesNot) {
    for (const bool fails : {true, false}) {
        GameRun run({.scene = "Giris"});
        run.frames(2);
        const long long at = frameOf(run);
        // The press asks for the advert and the ad-load command then answers that request, so the
        // frames between them are needed for the request to exist.
        run.command("press HediyeButonu");
        run.frames(3);
        run.command(fails ? "ad-load-fail" : "ad-load-ok");
        run.frames(3);
        const auto clips = clipsSince(run, at);
        EXPECT_EQ(std::count(clips.begin(), clips.end(), "sounds/refuse"), fails ? 1 : 0) << fails;
        EXPECT_EQ(run.object("RetNedeni")->activeInScene(), fails);
        if (fails) {
            EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, "Şu an reklam yok");
        }
        // Holds in both rounds: a failed advert pays nothing, and neither does one that has merely
        // loaded.
        EXPECT_EQ(run.store().getInt("coinDegeri"), 0);
    }
}

// The gift answers its tap at once: in the frame the advert is asked for, its caption says it is
// loading and it dims as it breathes; it is itself again once the advert shows or has failed.
TEST(Refusal, TheGiftAnswersItsTapAtOnceAndStopsWaitingWhenTheAdvertShowsOrFails) {
    for (const bool fails : {false, true}) {
        GameRun run({.scene = "Giris", .language = "en"});
        run.frames(2);
        TextLabel* caption = run.object("HediyeYazisi")->get<TextLabel>();
        Button* gift = run.object("HediyeButonu")->get<Button>();
        ASSERT_EQ(caption->text, "GIFT");
        run.command("press HediyeButonu");
        bool asked = false;
        // Steps one frame at a time and stops at the first frame whose dump lists an advert, so
        // the caption check below looks at that very frame. After five frames without a request
        // the test gives up.
        for (int i = 0; i < 5 && !asked; ++i) {
            run.frames(1);
            asked = !run.dump()["ads"].empty();
        }
        ASSERT_TRUE(asked);
        EXPECT_EQ(caption->text, "LOADING") << "in the frame of the tap";
        // The alpha rises and falls, so a single sample could catch it near full. The lowest value
        // over 40 frames shows whether it really dimmed.
        float dimmest = 1.0f;
        for (int i = 0; i < 40; ++i) {
            run.frames(1);
            dimmest = std::min(dimmest, gift->color.a);
            EXPECT_EQ(caption->text, "LOADING");
        }
        EXPECT_LT(dimmest, 0.7f) << "it breathes while it waits";
        EXPECT_TRUE(gift->interactable) << "another tap still asks again";
        run.command(fails ? "ad-load-fail" : "ad-load-ok");
        run.frames(3);
        EXPECT_EQ(caption->text, "GIFT") << fails;
        EXPECT_FLOAT_EQ(gift->color.a, 1.0f) << fails;
        EXPECT_EQ(run.object("RetNedeni")->activeInScene(), fails);
    }
}

// The reason stands centred (over its button, the panel that carries it, or the screen), clear of
// the screen's edges and of every control, on every screen shape.
TEST(Refusal, TheReasonStandsCentredClearOfTheEdgesAndOfEveryControl) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{450, 800}, Shape{1082, 2402}, Shape{2402, 1082}, Shape{800, 450}})
        for (const bool gift : {true, false}) {
            GameRun run({.scene = "Giris", .screenWidth = shape.w, .screenHeight = shape.h});
            const std::string button = gift ? "HediyeButonu" : "K9SatinAlButonu";
            if (gift) {
                run.frames(2);
                run.command("press HediyeButonu");
                run.frames(3);
                run.command("ad-load-fail");
            } else {
                // No coins are stored for this run, so it starts with 0 and the purchase of K9 is
                // refused.
                openShopOn(run, "K9Butonu");
                run.command("press K9SatinAlButonu");
            }
            run.frames(3);
            const std::string where =
                button + " on " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
            ASSERT_TRUE(run.object("RetNedeni")->activeInScene()) << where;
            const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
            // The margin is 16 layout units turned into pixels of this screen, less half a pixel
            // for rounding: at a scale of 2 it would be 31.5 pixels.
            const float margin = 16.0f * UiElement::scaleFor(screen) - 0.5f;
            const Json dump = run.dump();
            // Looks up the rect as drawn, taking the first element with that name. ADD_FAILURE is
            // used because the ASSERT macros return without a value and cannot stand in a lambda
            // that returns a Rect; the empty Rect lets the remaining checks run.
            auto rectOf = [&](const std::string& name) {
                for (const auto& e : dump["ui"])
                    if (e["name"] == name)
                        return Rect{e["x"].get<float>(), e["y"].get<float>(), e["w"].get<float>(),
                                    e["h"].get<float>()};
                ADD_FAILURE() << name << " not drawn, " << where;
                return Rect{};
            };
            const Rect pill = rectOf("RetNedeni");
            EXPECT_GE(pill.x, margin) << where;
            EXPECT_GE(pill.y, margin) << where;
            EXPECT_LE(pill.x + pill.width, screen.x - margin) << where;
            EXPECT_LE(pill.y + pill.height, screen.y - margin) << where;
            for (const auto& e : dump["ui"]) {
                if (e["kind"] != "button" && e["kind"] != "toggle") continue;
                const Rect c{e["x"].get<float>(), e["y"].get<float>(), e["w"].get<float>(),
                             e["h"].get<float>()};
                // The comparisons are strict, so edges that just touch do not count as covering: a
                // pill starting at y 100 above a button whose top is at 100 passes. The pill's own
                // button is among the controls tested.
                const bool meets = pill.x < c.x + c.width && c.x < pill.x + pill.width &&
                                   pill.y < c.y + c.height && c.y < pill.y + pill.height;
                EXPECT_FALSE(meets) << "covers " << e["name"].get<std::string>() << ", " << where;
            }
            const float centre = pill.x + pill.width * 0.5f;
            const Rect own = rectOf(button);
            // The gift has no panel here, so its own rect is used again and the second alternative
            // below merely repeats the first.
            const Rect panel = gift ? own : rectOf("K9SatinAlmaMenu");
            const bool centred = std::abs(centre - (own.x + own.width * 0.5f)) < 1.0f ||
                                 std::abs(centre - (panel.x + panel.width * 0.5f)) < 1.0f ||
                                 std::abs(centre - screen.x * 0.5f) < 1.0f;
            EXPECT_TRUE(centred) << "centre at " << centre << ", " << where;
        }
}

// Found by the explorer: the reason stood where it was put for the screen it was refused on, and a
// screen turned while it showed left it off the edge.
TEST(Refusal, TheReasonFollowsItsButtonWhenTheScreenTurns) {
    struct Shape {
        int w, h;
    };
    for (const Shape to : {Shape{2402, 1082}, Shape{800, 450}, Shape{450, 800}}) {
        GameRun run({.scene = "Giris", .screenWidth = 1082, .screenHeight = 2402});
        openShopOn(run, "K15Butonu");
        run.command("press K15SatinAlButonu");
        run.frames(3);
        SceneObject* reason = run.object("RetNedeni");
        ASSERT_TRUE(reason->activeInScene());
        run.command("screen " + std::to_string(to.w) + " " + std::to_string(to.h));
        run.frames(20);  // the shake has settled
        // The reason must outlast the turn: about 23 frames after the refusal it is still showing,
        // so the rects below belong to a visible element.
        ASSERT_TRUE(reason->activeInScene());
        const Vec2 screen{static_cast<float>(to.w), static_cast<float>(to.h)};
        // Just above the panel that carries the buy button (its price beside it).
        const Rect b = run.object("K15SatinAlmaMenu")->get<UiElement>()->screenRect(screen);
        const Rect r = reason->get<UiElement>()->screenRect(screen);
        const std::string where = std::to_string(to.w) + "x" + std::to_string(to.h);
        EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
            << where;
        EXPECT_GE(r.y, b.y + b.height - 0.5f) << where;
        // The allowed gap grows with the screen's height, from 20 pixels at 800: about 27 at 1082
        // and 11.25 at 450.
        EXPECT_LE(r.y, b.y + b.height + 20.0f * screen.y / 800.0f) << where;
    }
}

// A press that cannot act says why: a purchase without the coins shakes its button, plays the
// refusal sound (not the tap) and shows how many coins are missing, just above the button; the
// coins and the purchases stay as they were. A purchase the coins cover goes through as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

std::vector<std::string> clipsSince(GameRun& run, long long frame) {
    std::vector<std::string> out;
    const Json dump = run.dump();
    for (const auto& e : dump["effects"])
        if (e["frame"].get<long long>() >= frame) out.push_back(e["clip"].get<std::string>());
    return out;
}

long long frameOf(GameRun& run) { return run.dump()["frame"].get<long long>(); }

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
    for (const Case c : {Case{"tr", 100, "K9", "1900 ALTIN EKSİK"}, Case{"en", 499, "K2", "1 COINS SHORT"},
                         Case{"en", 0, "K15", "2000 COINS SHORT"}}) {
        GameRun run({.scene = "Giris", .language = c.language});
        run.store().setInt("coinDegeri", c.coins);
        openShopOn(run, (std::string(c.button) + "Butonu").c_str());
        const std::string buy = std::string(c.button) + "SatinAlButonu";
        Button* button = run.object(buy)->get<Button>();
        const float rest = button->offset.x;
        const long long at = frameOf(run);
        run.command("press " + buy);
        run.frames(4);
        EXPECT_EQ(run.store().getInt("coinDegeri"), c.coins) << c.says;
        EXPECT_EQ(run.store().getInt(std::string(c.button) + "SatinAlindi"), 0) << c.says;
        const auto clips = clipsSince(run, at);
        EXPECT_EQ(clips, std::vector<std::string>{"sounds/refuse"}) << c.says;
        EXPECT_NE(button->offset.x, rest) << "the button does not shake, " << c.says;
        SceneObject* reason = run.object("RetNedeni");
        ASSERT_TRUE(reason->activeInScene()) << c.says;
        EXPECT_EQ(run.object("RetNedeniYazi")->get<TextLabel>()->text, c.says);
        // Just above the button, on the screen.
        const Vec2 screen{450.0f, 800.0f};
        const Rect b = button->screenRect(screen), r = reason->get<UiElement>()->screenRect(screen);
        EXPECT_GE(r.y, b.y + b.height - 0.5f) << c.says;
        EXPECT_LE(r.y, b.y + b.height + 20.0f) << c.says;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, screen.x);
        // It settles and goes.
        run.frames(100);
        EXPECT_FALSE(reason->activeInScene()) << c.says;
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
    run.store().setInt("coinDegeri", 500);
    openShopOn(run, "K2Butonu");
    const long long at = frameOf(run);
    run.command("press K2SatinAlButonu");
    run.frames(4);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 0);
    EXPECT_EQ(run.store().getInt("K2SatinAlindi"), 1);
    const auto clips = clipsSince(run, at);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "sounds/refuse"), 0);
    EXPECT_FALSE(run.object("RetNedeni")->activeInScene());
}

TEST(Refusal, WithTheEffectsSwitchedOffTheReasonStillShowsButNothingIsHeard) {
    GameRun run({.scene = "Giris"});
    run.store().setInt("coinDegeri", 10);
    run.store().setInt("SesDurum", 1);
    openShopOn(run, "K5Butonu");
    const long long at = frameOf(run);
    run.command("press K5SatinAlButonu");
    run.frames(3);
    EXPECT_TRUE(clipsSince(run, at).empty());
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
    EXPECT_FALSE(run.object("AyarlarMenu")->activeSelf());
    EXPECT_EQ(clipsSince(run, at), std::vector<std::string>{"sounds/refuse"});
}

TEST(Refusal, AGiftWithNoAdvertToShowSaysSoAndAGiftThatLoadsDoesNot) {
    for (const bool fails : {true, false}) {
        GameRun run({.scene = "Giris"});
        run.frames(2);
        const long long at = frameOf(run);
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
        EXPECT_EQ(run.store().getInt("coinDegeri"), 0);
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
        ASSERT_TRUE(reason->activeInScene());
        const Vec2 screen{static_cast<float>(to.w), static_cast<float>(to.h)};
        const Rect b = run.object("K15SatinAlButonu")->get<UiElement>()->screenRect(screen);
        const Rect r = reason->get<UiElement>()->screenRect(screen);
        const std::string where = std::to_string(to.w) + "x" + std::to_string(to.h);
        EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
            << where;
        EXPECT_GE(r.y, b.y + b.height - 0.5f) << where;
        EXPECT_LE(r.y, b.y + b.height + 20.0f * screen.y / 800.0f) << where;
    }
}

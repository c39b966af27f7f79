// The game-over screen as it changes under the player's finger: the offer of nothing is never
// drawn, and the rows that move up after the double-coins reward take no press meant for the
// offer's button a moment before.
#include <gtest/gtest.h>

#include <string>

#include "common/ReturnFlag.h"
#include "menus/AnaMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

bool drawn(GameRun& run, const std::string& name) {
    const Json dump = run.dump();
    for (const auto& u : dump["ui"])
        if (u["name"].get<std::string>() == name) return true;
    return false;
}

void collect(GameRun& run, int coins) {
    run.frames(2);
    for (int i = 0; i < coins; ++i) {
        const Vec3 p = run.object("Karakter")->position();
        run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
        run.frames(3);
    }
}

TEST(GameOverRows, AnOfferOfNothingIsNeverDrawnNotEvenOnTheScreensFirstFrame) {
    for (const char* shape : {"upright", "sideways"}) {
        SCOPED_TRACE(shape);
        const bool upright = std::string(shape) == "upright";
        GameRun run({.screenWidth = upright ? 450 : 800, .screenHeight = upright ? 800 : 450});
        collect(run, 0);
        run.command("set-int oyunBitti 1");
        for (int i = 0; i < 30; ++i) {
            run.frames(1);
            EXPECT_FALSE(drawn(run, "menu")) << "frame " << i;
            EXPECT_FALSE(drawn(run, "IkiKatBaslik")) << "frame " << i;
        }
        EXPECT_TRUE(run.object("CanvasKaybettin")->activeInScene());
    }
}

TEST(GameOverRows, ASecondTapWhereWatchWasDoesNotLandOnTheMenuButtonThatMovedThere) {
    GameRun run({.frameTime = 1.0 / 60.0});
    collect(run, 2);
    run.command("set-int oyunBitti 1");
    run.frames(40);  // the offer has slid in
    ASSERT_TRUE(run.object("menu")->activeInScene());
    const Vec2 watch = run.object("buton")->get<UiElement>()->screenRect(run.engine().screenSize()).centre();
    run.command("press buton");
    run.frames(3);
    run.command("ad-load-ok");
    run.frames(3);
    run.command("ad-finish");
    run.frames(2);
    ASSERT_FALSE(run.object("menu")->activeInScene()) << "the reward takes the offer away";
    // The rows have moved up: the menu button now stands where the watch button was.
    const Rect menuNow =
        run.object("KaybettinMenuButonu")->get<UiElement>()->screenRect(run.engine().screenSize());
    ASSERT_TRUE(menuNow.contains(watch));
    run.command("tap " + std::to_string(watch.x) + " " + std::to_string(watch.y));
    run.frames(3);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0) << "the tap meant for watch went to Menu";
    // A moment later the menu button answers where it now stands.
    run.frames(30);
    run.command("press KaybettinMenuButonu");
    run.frames(3);
    EXPECT_NE(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

}  // namespace

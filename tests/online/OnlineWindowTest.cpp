// The services as they are drawn: the real program in a window under Xvfb with the connectivity
// overlay up (menu and game scene) and the house advert on screen, and the double-coins offer on
// the game-over screen drawn by the renderer into a picture of its own. The pictures are kept in
// the build folder (tests/online/screenshots) for a look.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "climber/FizikAlgoritma3.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"

using namespace roket;
using roket::testing::brightness;
using roket::testing::difference;
using roket::testing::GameRun;
using roket::testing::onPath;
using roket::testing::Picture;
using roket::testing::runProgram;
namespace fs = std::filesystem;

namespace {

const Vec2 kScreen{450.0f, 800.0f};  // the window's default size in pixels

const Rect kWhole{0.0f, 0.0f, kScreen.x, kScreen.y};

fs::path shotFolder() {
    const fs::path dir = fs::path(ROKET_SHOT_DIR);
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

// Where an element of a scene is drawn, in SDL pixels of the default window.
Rect rectOf(GameRun& layout, const char* name) {
    return toSdlRect(layout.object(name)->get<UiElement>()->screenRect(kScreen), kScreen);
}

struct UnderXvfb : ::testing::Test {
    fs::path dir = shotFolder();
    void SetUp() override {
        if (!onPath("xvfb-run") || !onPath("Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
    }
    // Runs the game in a window with a scenario, saving the frames named in `shots` (FRAME:NAME,...).
    int play(const std::string& name, const std::vector<std::string>& options, const std::string& scenario,
             const std::string& shots) {
        std::ofstream(dir / (name + ".txt")) << scenario;
        std::vector<std::string> args = {
            "xvfb-run", "-a",     "-s",         "-screen 0 1280x1024x24",        ROKET_BINARY, "--window",
            "--store",  "memory", "--scenario", (dir / (name + ".txt")).string()};
        args.insert(args.end(), options.begin(), options.end());
        return runProgram(args, {"ROKET_SCREENSHOT_DIR=" + dir.string(), "ROKET_SCREENSHOTS=" + shots});
    }
};

TEST_F(UnderXvfb, TheOfflineBandShowsItsMessageAndLeavesTheMenuAndTheGameInSight) {
    ASSERT_EQ(play("online", {"--scene", "Giris", "--reachability", "lan"}, "200 quit\n", "190:menu-online"),
              0);
    ASSERT_EQ(
        play("offline", {"--scene", "Giris", "--reachability", "none"}, "200 quit\n", "190:menu-offline"), 0);
    // The run's shots come once the band's layers are open (three half-second clips) but well
    // before the climber, left alone, can reach its first ladder end: a window's frames follow the
    // clock, so on a slow machine a later frame may already show the game over.
    ASSERT_EQ(
        play("online-game", {"--scene", "Oyun", "--reachability", "lan"}, "130 quit\n", "120:game-online"),
        0);
    ASSERT_EQ(
        play("offline-game", {"--scene", "Oyun", "--reachability", "none"}, "130 quit\n", "120:game-offline"),
        0);
    const Picture online = roket::testing::loadPicture(dir / "menu-online.png");
    const Picture offline = roket::testing::loadPicture(dir / "menu-offline.png");
    const Picture gameOnline = roket::testing::loadPicture(dir / "game-online.png");
    const Picture game = roket::testing::loadPicture(dir / "game-offline.png");
    ASSERT_TRUE(online && offline && gameOnline && game) << "a screenshot is missing in " << dir;
    ASSERT_EQ(offline.width(), static_cast<int>(kScreen.x));

    GameRun menuLayout({.scene = "Giris"});
    const Rect band = rectOf(menuLayout, "arkaFade");
    const Rect play = rectOf(menuLayout, "OynaButonu");
    // The band is drawn, and the menu around it stays as bright as online: nothing is dimmed.
    EXPECT_GT(difference(online, offline, band), 25.0) << "no band in the menu";
    EXPECT_LT(difference(online, offline, play), 3.0) << "the play button is not as online";
    GameRun gameLayout({.scene = "Oyun"});
    const Rect gameBand = rectOf(gameLayout, "arkaFade");
    const Rect arrow = rectOf(gameLayout, "SagButonu");
    EXPECT_GT(difference(gameOnline, game, gameBand), 25.0) << "no band in the game";
    EXPECT_LT(difference(gameOnline, game, arrow), 3.0) << "the direction button is not as online";
}

TEST_F(UnderXvfb, TheHouseAdvertCoversTheMenuCountsDownAndThenOffersItsCloseButton) {
    std::ofstream(dir / "ads.toml") << "[ads]\ncountdown = 1.5\n";
    ASSERT_EQ(play("advert", {"--scene", "Giris", "--settings", (dir / "ads.toml").string()},
                   "20 press HediyeButonu\n30 ad-load-ok\n250 quit\n",
                   "10:advert-before,60:advert-counting,240:advert-closable"),
              0);
    const Picture before = roket::testing::loadPicture(dir / "advert-before.png");
    const Picture counting = roket::testing::loadPicture(dir / "advert-counting.png");
    const Picture closable = roket::testing::loadPicture(dir / "advert-closable.png");
    ASSERT_TRUE(before && counting && closable) << "a screenshot is missing in " << dir;

    // The advert's own layout, from a run that shows it.
    GameRun layout({.scene = "Giris"});
    layout.frames(2);
    layout.command("press HediyeButonu");
    layout.frames(2);
    layout.command("ad-load-ok");
    layout.frames(2);
    ASSERT_NE(layout.scene().find(LocalAdProvider::kCanvasName), nullptr);
    const Rect card = rectOf(layout, "ReklamKart");
    const Rect close = rectOf(layout, LocalAdProvider::kCloseButtonName);

    EXPECT_GT(difference(before, counting, card), 25.0) << "no advert over the menu";
    EXPECT_LT(difference(counting, closable, card), 8.0) << "the advert itself changed";
    EXPECT_GT(difference(counting, closable, close), 25.0) << "no close button after the countdown";
}

// The renderer draws into a picture of its own: the offer needs a run that has collected coins.
TEST(DrawnOffer, TheDoubleCoinsOfferSitsOnTheGameOverPanelBetweenItsHeadingAndItsButtons) {
    GameRun run;
    run.frames(2);
    FizikAlgoritma3::oyundaToplananCoinMiktari = 6;
    run.store().setInt("oyunBitti", 1);
    run.frames(1);
    ASSERT_GE(run.untilGameOverScreen(), 0);  // the screen comes in after a beat
    run.frames(30);
    ASSERT_TRUE(run.object("menu")->activeSelf());

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(kScreen.x), static_cast<int>(kScreen.y), 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr);
    const fs::path path = shotFolder() / "game-over-offer.png";
    {
        Renderer renderer(software, run.app().log());
        run.engine().setScreenSize(kScreen);
        renderer.render(run.engine(), 0.0f);
        ASSERT_TRUE(renderer.saveScreenshot(path.string()));
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);

    const Picture shot = roket::testing::loadPicture(path);
    ASSERT_TRUE(shot);
    const Rect offer = toSdlRect(run.object("menu")->get<UiElement>()->screenRect(kScreen), kScreen);
    const Rect heading =
        toSdlRect(run.object("KaybettinBaslik")->get<UiElement>()->screenRect(kScreen), kScreen);
    const Rect restart =
        toSdlRect(run.object("KaybettinYenidenButonu")->get<UiElement>()->screenRect(kScreen), kScreen);
    // Between the heading and the restart button, overlapping neither.
    EXPECT_GE(offer.y, heading.y + heading.height);
    EXPECT_LE(offer.y + offer.height, restart.y);
    // And drawn: its button is lighter than the panel around it.
    const Rect button = toSdlRect(run.object("buton")->get<UiElement>()->screenRect(kScreen), kScreen);
    EXPECT_GT(brightness(shot, button),
              brightness(shot, {offer.x + 4.0f, offer.y + 4.0f, 20.0f, 10.0f}) + 30.0);
}

}  // namespace

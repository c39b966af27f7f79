// The game in a real window under Xvfb: the built-in player climbs for a few seconds, the run is
// paused and then lost, and the frames drawn at those moments are saved and compared.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"

using namespace roket;
using roket::testing::difference;
using roket::testing::onPath;
using roket::testing::Picture;
using roket::testing::runProgram;
namespace fs = std::filesystem;

namespace {

// Standard deviation of brightness: a blank or single-colour frame is near 0.
double spread(const Picture& a) {
    // Every third pixel of every third row is read, about a ninth of the picture, which is plenty
    // for telling a drawn frame from a blank one. The picture must have at least one pixel, since
    // the sums are divided by their number.
    double sum = 0.0, squares = 0.0;
    long n = 0;
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3) {
            const Uint8* p = a.pixel(x, y);
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            sum += v;
            squares += v * v;
            ++n;
        }
    const double mean = sum / n;
    // The variance is the mean of the squares less the square of the mean: half the pixels at 0
    // and half at 100 give 5000 - 2500, a spread of 50. On a single-colour frame rounding can take
    // it just below 0, and the root would then be NaN.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

}  // namespace

TEST(WindowUnderXvfb, TheGameScenePauseAndGameOverScreensAreDrawnAndDifferWhereTheyMust) {
    if (!onPath("xvfb-run") || !onPath("Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
    // mkdtemp writes the folder's name over the X's, so this must be a writable array, and the
    // path is taken from it only afterwards.
    char pattern[] = "/tmp/roket-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // Runs the game once with a scenario and returns its exit status. Each entry in shots is a
    // number and a name: 240:later becomes later.png in the folder, which is loaded further down.
    auto play = [&](const std::string& name, const std::string& scenarioText, const std::string& shots,
                    bool bot) {
        // The stream is a temporary and closes at the end of the statement, so the scenario is
        // fully written before the game starts and reads it.
        std::ofstream(dir / (name + ".txt")) << scenarioText;
        // The -a lets xvfb-run look for a free display number, so that tests running side by side
        // do not claim the same one. The fixed seed gives repeated runs the same course.
        std::vector<std::string> args = {"xvfb-run",   "-a",
                                         "-s",         "-screen 0 1280x1024x24 -noreset",
                                         ROKET_BINARY, "--window",
                                         "--scene",    "Oyun",
                                         "--store",    "memory",
                                         "--seed",     "3",
                                         "--scenario", (dir / (name + ".txt")).string()};
        if (bot) args.push_back("--bot");
        return runProgram(args, {"ROKET_SCREENSHOT_DIR=" + dir.string(), "ROKET_SCREENSHOTS=" + shots});
    };
    // The built-in player climbs, then the run is paused and resumed.
    ASSERT_EQ(play("climb",
                   "300 call OyunYoneticisi.OyunDurdurma\n"
                   "320 call OyunYoneticisi.OyunDevam\n"
                   "340 quit\n",
                   "12:early,240:later,300:paused", true),
              0);
    // A run that is lost: the game-over screen comes in a beat (under a second) after the end.
    ASSERT_EQ(play("lose",
                   "100 call OyunYoneticisi.OyunBitti\n"
                   "170 quit\n",
                   "160:over", false),
              0);

    const Picture early = roket::testing::loadPicture(dir / "early.png");
    const Picture later = roket::testing::loadPicture(dir / "later.png");
    const Picture paused = roket::testing::loadPicture(dir / "paused.png");
    const Picture over = roket::testing::loadPicture(dir / "over.png");
    for (const Picture* p : {&early, &later, &paused, &over}) {
        // The surface is checked before the sizes, which have no meaning without a picture. The
        // sizes must match because the rectangles below are worked out once, from the first
        // picture, and used on the others.
        ASSERT_TRUE(p->surface) << "a screenshot is missing in " << dir;
        ASSERT_EQ(p->width(), early.width());
        ASSERT_EQ(p->height(), early.height());
        EXPECT_GT(spread(*p), 20.0) << "a frame is (nearly) blank";
    }

    // Where the screens' parts are, from the scene as built, at the screenshots' size.
    const Vec2 screen{static_cast<float>(early.width()), static_cast<float>(early.height())};
    // This second game runs inside the test and is only asked where its elements lie. Its
    // rectangles count from the bottom, while a picture's rows count from the top, hence the
    // conversion.
    roket::testing::GameRun layout;
    auto rectOf = [&](const char* name) {
        return toSdlRect(layout.object(name)->get<UiElement>()->screenRect(screen), screen);
    };
    const Rect score = rectOf("skorText");
    const Rect pausePanel = rectOf("DurdurmaPanel");
    const Rect overTitle = rectOf("KaybettinBaslik");
    const Rect arrows = rectOf("SolButonu");

    // The limits differ with how much of each area should change: a few digits alter little of the
    // score's box, while a panel covers its whole rectangle. Each comparison stays within one
    // element, because the moving background makes whole frames differ anyway.
    EXPECT_GT(difference(early, later, score), 2.0) << "the score did not change as the climber rose";
    EXPECT_GT(difference(later, paused, pausePanel), 15.0) << "no pause panel";
    EXPECT_GT(difference(later, paused, arrows), 10.0) << "the direction buttons stayed up while paused";
    EXPECT_GT(difference(paused, over, overTitle), 8.0) << "the game-over screen looks like the pause screen";
    // The error code keeps a failed clean-up from throwing. A failed ASSERT returns before this
    // point, so its pictures remain to be looked at.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(WindowUnderXvfb, MissingAndUnreadableArtIsDrawnAsPlaceholdersAndReportedOnceEach) {
    if (!onPath("xvfb-run") || !onPath("Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
    char pattern[] = "/tmp/roket-noart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // The game is pointed at this folder, where one picture exists but cannot be read and the
    // others are absent, so both kinds of failure occur in one run.
    fs::create_directories(dir / "assets" / "characters");
    std::ofstream(dir / "assets" / "characters" / "K1.svg") << "this is not a picture";
    // The picture is taken at 80, so the game has to last until then and quits shortly after.
    std::ofstream(dir / "quit.txt") << "90 quit\n";
    const int status =
        runProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", ROKET_BINARY, "--window",
                    "--scene", "Oyun", "--store", "memory", "--scenario", (dir / "quit.txt").string()},
                   {"ROKET_ASSETS=" + (dir / "assets").string(), "ROKET_SCREENSHOT_DIR=" + dir.string(),
                    "ROKET_SCREENSHOTS=80:noart"},
                   (dir / "log.txt").string());
    // Art that cannot be loaded must not end the game: it still exits normally.
    ASSERT_EQ(status, 0);
    std::ifstream in(dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Searching on from one character past each find also counts finds that overlap.
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    // The art is wanted again in frame after frame, so a count of exactly 1 shows that a failure
    // is remembered and not reported each time. A count of 0 would mean it went by in silence.
    EXPECT_EQ(count("characters/K1: unreadable"), 1u) << log;
    EXPECT_EQ(count("warning: image: ui/pause:"), 1u) << log;
    EXPECT_EQ(count("warning: image: backgrounds/"), 1u) << log;
    const Picture shot = roket::testing::loadPicture(dir / "noart.png");
    ASSERT_TRUE(shot.surface);
    // The limit is lower than the 20 used for real art, since placeholders vary less in
    // brightness.
    EXPECT_GT(spread(shot), 5.0) << "placeholders and text should still be drawn";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

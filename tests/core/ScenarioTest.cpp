// Scenario files, bad input on the command line, and reproducible dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "app/Options.h"
#include "app/Scenario.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Each text is parsed under the name "t", so an expected message starts with "t:" and a line
// number counted from 1. The whole message is compared, so rewording one in the parser means
// changing it here too.
TEST(ScenarioParse, RefusesBadLinesWithTheirLineNumberAndReason) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Blank and comment lines count towards the line number: "# fine", an empty line and "5 jump"
    // give t:3. In the last case the second line is 5007 bytes, past the 4096 limit, while the
    // first is good.
    const std::vector<Case> cases = {
        {"0 quit\nx key left\n", "t:2: 'x' is not a frame number"},
        {"-1 quit\n", "t:1: '-1' is not a frame number"},
        {"3\n", "t:1: a command must follow the frame number"},
        {"# fine\n\n5 jump\n", "t:3: unknown command 'jump'"},
        {"0 key jump\n",
         "t:1: key: unknown key 'jump' (left, right, up, down, space, return, tab or escape)"},
        {"0 pad a\n",
         "t:1: pad: unknown pad button 'a' (south, east, west, north, back, start, l1, r1, up, down, "
         "left or right)"},
        {"0 stick 0\n", "t:1: stick: expected stick X Y"},
        {"0 stick 0 1.5\n", "t:1: stick: '1.5' is not a stick position (-1 to 1)"},
        {"0 tap 10\n", "t:1: tap: expected tap X Y"},
        {"0 tap 10 abc\n", "t:1: tap: 'abc' is not a number"},
        {"0 set-int coinDegeri 99999999999\n", "t:1: set-int: '99999999999' is not a 32-bit integer"},
        {"0 set-float yuksekSkor nan\n", "t:1: set-float: 'nan' is not a finite number"},
        {"0 set-active Karakter 2\n", "t:1: set-active: expected set-active NAME 0|1"},
        {"0 call Nothing\n", "t:1: call: 'Nothing' is not Class.Operation"},
        {"0 time-scale -1\n", "t:1: time-scale: '-1' is not a time scale (0 or more)"},
        {"0 dump now\n", "t:1: dump: expected no arguments"},
        {"0 screen 800\n", "t:1: screen: expected screen W H"},
        {"0 screen 0 450\n", "t:1: screen: '0 450' is not a screen in pixels (1 to 16384 each way)"},
        {"0 screen 800 16385\n", "t:1: screen: '800 16385' is not a screen in pixels (1 to 16384 each way)"},
        {"0 screen 800.5 450\n", "t:1: screen: '800.5 450' is not a screen in pixels (1 to 16384 each way)"},
        {"0 set-position Karakter 1e6 0\n",
         "t:1: set-position: '1e6' is outside the world (-100000 to 100000)"},
        {"0 set-position Karakter 0 -100001\n",
         "t:1: set-position: '-100001' is outside the world (-100000 to 100000)"},
        {"0 set-int coin\xff 1\n", "t:1: set-int: the key is not valid UTF-8"},
        {"0 set-float \xc0\xafskor 1\n", "t:1: set-float: the key is not valid UTF-8"},  // an overlong '/'
        {"0 set-int \xed\xa0\x80 1\n", "t:1: set-int: the key is not valid UTF-8"},      // a lone surrogate
        {"0 quit\n1 dump " + std::string(5000, 'x') + "\n", "t:2: longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        // A fresh Scenario for each case keeps what one text left behind out of the next.
        Scenario s;
        // A set result carries the reason for a refusal and an empty one means the text was
        // accepted, which is why the good texts below expect false.
        auto err = Scenario::parse(c.text, "t", s);
        // This has to be an ASSERT: the next line dereferences the error, which is empty if a bad
        // text was accepted.
        ASSERT_TRUE(err) << c.text;
        EXPECT_EQ(*err, c.expected);
    }
    Scenario ok;
    EXPECT_FALSE(Scenario::parse(
        "# comment\n0 key left   # trailing\n10 set-position Karakter 0.1 15\n12 quit\n", "t", ok));
    EXPECT_EQ(ok.quitFrame(), 12);
    // Both ends of the pixel range pass here, 16384 and 1, where 16385 and 0 are refused above.
    EXPECT_FALSE(Scenario::parse("0 screen 800 450\n1 screen 16384 1\n", "t", ok));
    // The limits themselves are inside the world: -100000 passes here and -100001 fails above.
    EXPECT_FALSE(
        Scenario::parse("0 set-position Karakter -100000 100000\n0 set-int seçilenKarakterNo 2\n", "t", ok))
        << "the edge of the world and Turkish keys are fine";
}

TEST(ScenarioLoad, RefusesAFolderAndAFileThatNeverEnds) {
    const std::string folder = ::testing::TempDir();
    // The process number keeps two runs at the same time apart; mkfifo fails when the path already
    // exists.
    const std::string fifo = folder + "/roket-scenario-fifo-" + std::to_string(::getpid());
    // The file gets 5242880 bytes, more than the 4096 KB (4194304 bytes) its expected message
    // names.
    const std::string huge = folder + "/roket-scenario-huge-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    { std::ofstream(huge) << std::string(5 * 1024 * 1024, 'x'); }
    // The destructor unlinks both files however the test is left, including the early return of a
    // failed ASSERT in the loop.
    struct Removed {
        std::string a, b;
        ~Removed() {
            ::unlink(a.c_str());
            ::unlink(b.c_str());
        }
    } removed{fifo, huge};
    // The messages name the kind of file, so the kind must be known before any content is read.
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {folder, folder + ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
        {"/no/such/scenario", "/no/such/scenario: No such file or directory"},
        // No writer: reading it would wait for ever.
        {fifo, fifo + ": is a FIFO, not a regular file"},
        {huge, huge + ": longer than 4096 KB"},
    };
    for (const Case& c : cases) {
        Scenario s;
        const auto err = Scenario::load(c.path, s);
        ASSERT_TRUE(err) << c.path;
        EXPECT_EQ(*err, c.expected);
    }
}

TEST(StateDump, AKeyThatIsNotUtf8FoundInTheSaveFileIsPrintedWithReplacementCharacters) {
    const std::string path = ::testing::TempDir() + "/dump-utf8.db";
    // A file left by an earlier run would bring its own keys into the dump.
    std::remove(path.c_str());
    {
        // The inner scope ends `opened` before GameRun opens the same path.
        Log quiet;
        auto opened = openStore(path, quiet);
        // The byte 0xff occurs nowhere in UTF-8. The key goes straight into the store because the
        // scenario's set-int refuses such a key.
        opened.store->setInt("coin\xff", 5);
        opened.store->setInt("coinDegeri", 7);
    }
    GameRun run({.store = path});
    ::testing::internal::CaptureStdout();
    run.app().printDump();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The bytes ef bf bd are U+FFFD, the replacement character: the one bad byte becomes one such
    // character and the value 5 is kept.
    EXPECT_NE(printed.find("\"coin\xef\xbf\xbd\":5"), std::string::npos) << printed.substr(0, 200);
    // A good key next to the bad one still comes out unchanged.
    EXPECT_NE(printed.find("\"coinDegeri\":7"), std::string::npos);
    std::remove(path.c_str());
}

TEST(CommandLine, RefusesUnknownOptionsAndBadValues) {
    // Some rows end right after an option that needs a value, such as --seed, so a missing value
    // is covered as well as a bad one.
    const std::vector<std::vector<const char*>> bad = {
        {"roket", "--fly"},
        {"roket", "--dt", "0"},
        {"roket", "--dt", "nan"},
        {"roket", "--frames", "-3"},
        {"roket", "--scene", "Menu"},
        {"roket", "--log", "loud"},
        {"roket", "--seed"},
        {"roket", "--reachability", "wifi"},
        {"roket", "--settings", "/no/such/file"},
        {"roket", "--headless", "--settings"},
        {"roket", "--settings", "/tmp"},
        {"roket", "--settings", "/dev/zero"},
        {"roket", "--scenario"},
    };
    for (const auto& argv : bad) {
        Options o;
        // The arrays have no closing null pointer, so the parser must stay within the count it is
        // given.
        EXPECT_TRUE(parseCommandLine(static_cast<int>(argv.size()), argv.data(), o)) << argv[1];
    }
    const char* good[] = {"roket", "--headless", "--dt", "0.02",    "--frames",
                          "10",    "--seed",     "4",    "--scene", "Oyun"};
    Options o;
    // The 10 is the number of entries in `good` and must change with that list.
    EXPECT_FALSE(parseCommandLine(10, good, o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 10);
    EXPECT_EQ(o.seed, 4u);
}

TEST(CommandLine, RefusesABadSettingsLineWithItsFileAndLine) {
    const std::string path = ::testing::TempDir() + "/settings-bad.toml";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("log = \"info\"\nvolume = 3\n", f);
    // Closing flushes the text to disk before the settings are read.
    std::fclose(f);
    Options o;
    auto err = applySettingsFile(path, o, true);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->message, path + ":2: unknown setting 'volume'");
}

TEST(StateDump, TheSameSeedAndScenarioGiveTheSameDump) {
    // The last command falls on frame 90, so all three are played within the 150 frames run below.
    const std::string scenario = "0 key right\n40 tap 200 100\n90 set-int coinDegeri 7\n";
    // Each call builds its own game, so the two dumps agree only if nothing that shows in them
    // carries over from the first game to the second.
    auto run = [&](std::uint64_t seed) {
        GameRun r({.scene = "Oyun", .frameTime = 1.0 / 60.0, .seed = seed, .scenario = scenario});
        r.frames(150);
        return r.dump().dump();
    };
    EXPECT_EQ(run(3), run(3));
}

TEST(StateDump, FloatsReadBackToTheSameValue) {
    GameRun r;
    r.store().setFloat("SonOyundakiSkor", 0.1f);
    r.store().setFloat("yuksekSkor", 16.746f);
    const std::string text = r.dump().dump();
    const Json back = Json::parse(text);
    // 0.1 has no exact binary form, so the test reads the text back as a float and asks for
    // exactly the stored value, with no tolerance.
    EXPECT_EQ(back["store"]["float"]["SonOyundakiSkor"].get<float>(), 0.1f);
    EXPECT_NE(text.find("\"SonOyundakiSkor\":0.1"), std::string::npos);
}

}  // namespace

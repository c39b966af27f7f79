// The built-in player on a phone whose disk is nearly full: the game's own saving (the best score every
// frame, each coin at once) must not fill the disk, and every coin picked up is in the file afterwards.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>

#include "app/Bot.h"
#include "climber/FizikAlgoritma3.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct FullPhoneCase {
    bool existingSave;
    std::size_t freeKB;  // left by the other apps
    // Less than SQLite's index of the journal (-shm, 32 KB) takes: no launch can use the file, and
    // the game says so and plays from memory, leaving the file as it was.
    bool fileUsable = true;
};

std::string caseName(const FullPhoneCase& c) {
    return std::string(c.existingSave ? "ExistingSave" : "FirstLaunch") + std::to_string(c.freeKB) + "KBFree";
}

class FullPhone : public ::testing::TestWithParam<FullPhoneCase> {};

// The first launch has no file yet: the new database must still find room for its pages once the
// journal has taken every free block.
TEST_P(FullPhone, EveryCoinTheBotPicksUpIsInTheFileAfterItsRun) {
    const FullPhoneCase c = GetParam();
    storetest::TempFolder root;
    const std::string disk = root.file("disk");
    std::filesystem::create_directory(disk);
    const std::string path = disk + "/roket.db";
    const auto result = storetest::runOnTinyDisk(disk, 2 * 1024 * 1024, [&] {
        if (c.existingSave) {
            storetest::CapturedLog captured;
            auto first = openStore(path, captured.log);
            first.store->setInt("coinDegeri", 500);
        }
        struct statvfs fs {};
        ::statvfs(disk.c_str(), &fs);
        const std::size_t available = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
        storetest::writeFile(disk + "/other-apps", std::string(available - c.freeKB * 1024, 'x'));

        std::int32_t coinsInMemory = 0;
        int collected = 0;
        {
            GameRun run({.frameTime = 1.0 / 60.0, .seed = 3, .store = path});
            installBot(run.app());
            for (int second = 0; second < 60 && !run.app().botFinished; ++second) run.frames(60);
            coinsInMemory = run.store().getInt("coinDegeri");
            collected = FizikAlgoritma3::oyundaToplananCoinMiktari;
        }
        storetest::CapturedLog captured;
        auto reopened = openStore(path, captured.log);
        const std::int32_t before = c.existingSave ? 500 : 0;
        std::printf("[ figure ] %s: collected %d, in the file %d of them\n", caseName(c).c_str(), collected,
                    reopened.store->getInt("coinDegeri") - before);
        std::fflush(stdout);
        const std::int32_t inFile = reopened.store->getInt("coinDegeri");
        return "collected " + std::string(collected > 5 ? "more than 5" : std::to_string(collected)) +
               ", in memory " + std::to_string(coinsInMemory - before - collected) + " more than collected" +
               (c.fileUsable
                    ? ", in the file " + std::to_string(inFile - coinsInMemory) + " fewer than in memory"
                    : std::string(", the file keeps ") + (inFile == before ? "what" : "NOT what") +
                          " it held");
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(result.output, c.fileUsable
                                 ? "collected more than 5, in memory 0 more than collected, in the file 0 "
                                   "fewer than in memory"
                                 : "collected more than 5, in memory 0 more than collected, the file "
                                   "keeps what it held");
}

const FullPhoneCase kFullPhoneCases[] = {
    {false, 16, false}, {false, 64}, {false, 256}, {false, 1024},
    {true, 16, false},  {true, 64},  {true, 256},  {true, 1024},
};

INSTANTIATE_TEST_SUITE_P(Cases, FullPhone, ::testing::ValuesIn(kFullPhoneCases),
                         [](const auto& testInfo) { return caseName(testInfo.param); });

}  // namespace

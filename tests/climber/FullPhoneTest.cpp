// The built-in player on a phone whose disk is nearly full: the game's own saving (the best score every
// frame, each coin at once) must not fill the disk, and every coin picked up is in the file afterwards.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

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

TEST(FullPhone, EveryCoinTheBotPicksUpIsInTheFileAfterItsRun) {
    storetest::TempFolder root;
    const std::string disk = root.file("disk");
    std::filesystem::create_directory(disk);
    const std::string path = disk + "/roket.db";
    const auto result = storetest::runOnTinyDisk(disk, 1024 * 1024, [&] {
        {
            storetest::CapturedLog captured;
            auto first = openStore(path, captured.log);
            first.store->setInt("coinDegeri", 500);
        }
        // Other apps take all but 64 KB: less than the game's journal grew to before it was bounded.
        struct statvfs fs {};
        ::statvfs(disk.c_str(), &fs);
        const std::size_t available = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
        storetest::writeFile(disk + "/other-apps", std::string(available - 64 * 1024, 'x'));

        std::int32_t coinsInMemory = 0;
        int collected = 0;
        {
            GameRun run({.frameTime = 1.0 / 60.0, .seed = 1, .store = path});
            installBot(run.app());
            for (int second = 0; second < 60 && !run.app().botFinished; ++second) run.frames(60);
            coinsInMemory = run.store().getInt("coinDegeri");
            collected = FizikAlgoritma3::oyundaToplananCoinMiktari;
        }
        storetest::CapturedLog captured;
        auto reopened = openStore(path, captured.log);
        return "collected " + std::string(collected > 5 ? "more than 5" : std::to_string(collected)) +
               ", in memory " + std::to_string(coinsInMemory - 500 - collected) + " more than collected" +
               ", in the file " + std::to_string(reopened.store->getInt("coinDegeri") - coinsInMemory) +
               " fewer than in memory";
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(result.output,
              "collected more than 5, in memory 0 more than collected, in the file 0 fewer than in memory");
}

}  // namespace

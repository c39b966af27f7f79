// The store's SQLite backend, on real files in temporary folders: values come back exactly as
// written, changes wait for a commit that succeeds, a run of failures is one line, and a full disk
// loses nothing once there is room again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

#include "StoreFileTest.h"

namespace roket {
namespace {

using namespace storetest;

// Each test drives a store through set, flush, close and reopen, then compares what a new store,
// or plain SQL over a separate connection, finds in the file. Values live in the store first and
// reach the file at flush() or at the last try when the store is destroyed, so the inner blocks
// that end before a reopen are part of the tests. Failed commits are real ones: a second
// connection holds the write lock, or a small disk is filled. Bodies that run on the small disk
// return a line of text, which the test compares whole.
TEST_F(StoreFile, GivesBackEveryValueExactlyAsWrittenAfterReopening) {
    // The keys include an empty one, one with quotes and SQL in it, and one outside ASCII: a key
    // pasted into the SQL text instead of bound would break or change the statement.
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"coinDegeri", 1234},
        {"ReklamIcinOyunBitti", -3},
        {"smallest", std::numeric_limits<std::int32_t>::min()},
        {"largest", std::numeric_limits<std::int32_t>::max()},
        {"zero", 0},
        {"", 7},
        {"it's'); DROP TABLE store; --", 99},
        {"seçilenKarakterNo ğşıİöü", 15},
    };
    // These are the values that a conversion through text or a careless comparison would lose: the
    // sign of zero, a subnormal, both infinities and a quiet NaN.
    const std::vector<std::pair<std::string, float>> floats = {
        {"yuksekSkor", 123.45f},
        {"SonOyundakiSkor", -0.25f},
        {"largestFloat", FLT_MAX},
        {"lowestFloat", -FLT_MAX},
        {"subnormal", FLT_TRUE_MIN},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"negativeInfinity", -std::numeric_limits<float>::infinity()},
        {"notANumber", std::numeric_limits<float>::quiet_NaN()},
    };
    {
        auto opened = open();
        ASSERT_EQ(opened.outcome, Outcome::Opened);
        for (const auto& [key, value] : ints) opened.store->setInt(key, value);
        for (const auto& [key, value] : floats) opened.store->setFloat(key, value);
        EXPECT_TRUE(opened.store->flush());
    }
    auto reopened = open();
    ASSERT_EQ(reopened.outcome, Outcome::Opened);
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.store->getInt(key), value) << key;
    // Bits are compared, not floats, because NaN is unequal to itself and -0.0f equals 0.0f.
    for (const auto& [key, value] : floats)
        EXPECT_EQ(bitsOf(reopened.store->getFloat(key)), bitsOf(value)) << key;
    // The counts catch rows that the loops above would not look for, such as a key stored under
    // both types.
    EXPECT_EQ(reopened.store->ints().size(), ints.size());
    EXPECT_EQ(reopened.store->floats().size(), floats.size());
    EXPECT_TRUE(captured.errors.empty());
}

TEST_F(StoreFile, KeepsOnlyTheLatestValueOfAKeyEvenWhenItsTypeChanged) {
    {
        auto opened = open();
        opened.store->setInt("coinDegeri", 5);
        opened.store->setInt("yuksekSkor", 1);
        ASSERT_TRUE(opened.store->flush());
        opened.store->setInt("coinDegeri", 6);
        // The key held the int 1 in the commit before; writing a float must replace that row, not
        // add a second one.
        opened.store->setFloat("yuksekSkor", 2.5f);
        ASSERT_TRUE(opened.store->flush());
    }
    auto reopened = open();
    EXPECT_EQ(reopened.store->getInt("coinDegeri"), 6);
    EXPECT_EQ(reopened.store->getFloat("yuksekSkor"), 2.5f);
    // getInt() gives 0 for a key that now holds a float; a leftover int row would give 1.
    EXPECT_EQ(reopened.store->getInt("yuksekSkor"), 0);
}

TEST_F(StoreFile, DeleteAllEmptiesTheFileAndKeepsWhatWasWrittenAfterIt) {
    {
        auto opened = open();
        opened.store->setInt("coinDegeri", 500);
        opened.store->setInt("K2SatinAlindi", 1);
        opened.store->setFloat("yuksekSkor", 88.5f);
        ASSERT_TRUE(opened.store->flush());
        // The clearing and the write after it go into one commit, so their order has to survive:
        // clearing last would lose the 88.5.
        opened.store->deleteAll();
        opened.store->setFloat("yuksekSkor",
                               88.5f);  // the running best score, written back in the same frame
        ASSERT_TRUE(opened.store->flush());
    }
    {
        auto reopened = open();
        EXPECT_TRUE(reopened.store->ints().empty());
        ASSERT_EQ(reopened.store->floats().size(), 1u);
        EXPECT_EQ(reopened.store->getFloat("yuksekSkor"), 88.5f);
        reopened.store->deleteAll();
        ASSERT_TRUE(reopened.store->flush());
    }
    auto emptied = open();
    EXPECT_TRUE(emptied.store->ints().empty());
    EXPECT_TRUE(emptied.store->floats().empty());
    // This counts rows in the file itself, so a store that only hides the old values would not
    // pass.
    EXPECT_EQ(RawConnection(path).column("SELECT count(*) FROM store"), std::vector<std::string>{"0"});
}

// Another connection holding the write lock makes every commit fail for real, with no disk to fill.
TEST_F(StoreFile, KeepsChangesPendingUntilACommitSucceedsAndReportsEachRunOfFailuresOnce) {
    auto opened = open();
    // The reference is good until opened.store.reset() below destroys the store.
    Store& store = *opened.store;
    store.setInt("coinDegeri", 10);
    ASSERT_TRUE(store.flush());
    {
        RawConnection other(path);
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds it
        // until the ROLLBACK.
        other.exec("BEGIN IMMEDIATE");
        store.setInt("coinDegeri", 11);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.hasPendingChanges());
        // A change made during the run of failures has to join those already waiting; the reopened
        // store at the end checks for it.
        store.setFloat("yuksekSkor", 5.5f);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        // Three flushes have failed by now, and only the first may write an error line.
        ASSERT_EQ(captured.errors.size(), 1u);
        EXPECT_TRUE(contains(captured.errors[0], path)) << captured.errors[0];
        other.exec("ROLLBACK");
    }
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    {
        RawConnection other(path);
        other.exec("BEGIN IMMEDIATE");
        store.setInt("coinDegeri", 12);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(captured.errors.size(), 1u) << "a failure of the same kind again is only counted";
        other.exec("ROLLBACK");
    }
    EXPECT_TRUE(store.flush());
    // Saving recovers twice in this test, but the line about it appears once.
    EXPECT_EQ(std::count_if(captured.lines.begin(), captured.lines.end(),
                            [](const std::string& l) { return contains(l, "saving works again"); }),
              1);
    // Closing the store writes the count still owed: the one failure of the second run, without
    // the two repeats of the first.
    opened.store.reset();
    EXPECT_TRUE(contains(captured.lines.back(), "failed again 1 time")) << captured.lines.back();

    auto reopened = open();
    EXPECT_EQ(reopened.store->getInt("coinDegeri"), 12);
    EXPECT_EQ(reopened.store->getFloat("yuksekSkor"), 5.5f);
}

TEST_F(StoreFile, SaysAtExitWhatCouldNotBeSaved) {
    makeStoreFile(path);
    {
        auto opened = open();
        RawConnection other(path);
        other.exec("BEGIN IMMEDIATE");
        opened.store->setInt("coinDegeri", 43);
        opened.store->setInt("K8", 1);
        EXPECT_FALSE(opened.store->flush());
        // The lock must still be held here, so the ROLLBACK comes after the store is gone.
        opened.store.reset();  // the last try fails too
        other.exec("ROLLBACK");
    }
    // One error comes from the failed flush and one from the failed last try, which counts both
    // waiting values, coinDegeri and K8.
    ASSERT_EQ(captured.errors.size(), 2u);
    EXPECT_TRUE(contains(captured.errors[1], "could not save 2 changed values to " + path + " before exit"))
        << captured.errors[1];
    EXPECT_EQ(open().store->getInt("coinDegeri"), 42);
}

TEST_F(StoreFile, RetriesADeleteAllWhoseCommitFailed) {
    makeStoreFile(path);
    auto opened = open();
    {
        RawConnection other(path);
        other.exec("BEGIN IMMEDIATE");
        opened.store->deleteAll();
        EXPECT_FALSE(opened.store->flush());
        other.exec("ROLLBACK");
    }
    // The failed commit must leave the old row whole. The next flush() then clears the table
    // without a second deleteAll().
    EXPECT_EQ(RawConnection(path).column("SELECT value FROM store WHERE key = 'coinDegeri'"),
              std::vector<std::string>{"42"});
    EXPECT_TRUE(opened.store->flush());
    EXPECT_EQ(RawConnection(path).column("SELECT count(*) FROM store"), std::vector<std::string>{"0"});
}

TEST_F(StoreFile, TakesAnEmptyFileForANewStore) {
    // A file of zero bytes is what SQLite itself takes for a new database, so it is not treated as
    // damage.
    writeFile(path, "");
    auto opened = open();
    EXPECT_EQ(outcomeName(opened.outcome), std::string("opened"));
    opened.store->setInt("coinDegeri", 1);
    EXPECT_TRUE(opened.store->flush());
    EXPECT_TRUE(captured.errors.empty());
}

TEST(MemoryStore, KeepsValuesWhileRunningAndNeedsNoFile) {
    CapturedLog captured;
    // The word "memory" in place of a path selects a store without a file, whose flush() still
    // reports success.
    auto opened = openStore("memory", captured.log);
    EXPECT_EQ(opened.outcome, Outcome::Memory);
    opened.store->setInt("coinDegeri", 3);
    EXPECT_TRUE(opened.store->flush());
    EXPECT_EQ(opened.store->getInt("coinDegeri"), 3);
    EXPECT_TRUE(captured.errors.empty());
}

TEST_F(FullDisk, KeepsChangesPendingUntilThereIsRoomAgain) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        CapturedLog captured;
        std::string summary;
        {
            auto opened = openStore(path, captured.log);
            Store& store = *opened.store;
            // The first commit is made while there is room, so the failures below come from growth
            // and not from creating the file.
            store.setInt("coinDegeri", 10);
            if (!store.flush()) return std::string("the first commit failed");
            const std::string filler = fillDisk(disk);
            store.setInt("coinDegeri", 11);
            // More than the journal has room for, so the commit must have new space.
            for (int i = 0; i < 300; ++i)
                store.setFloat(
                    "a key long enough to need fresh pages in the journal, number " + std::to_string(i),
                    static_cast<float>(i));
            for (int frame = 0; frame < 3; ++frame) summary += store.flush() ? "saved, " : "failed, ";
            summary += store.hasPendingChanges() ? "pending, " : "nothing pending, ";
            summary += std::to_string(captured.errors.size()) + " error, ";
            // No value is set again after this: the next flush() must bring coinDegeri and all 300
            // floats from what was kept pending.
            std::filesystem::remove(filler);
            summary += store.flush() ? "saved once there is room" : "failed once there is room";
        }
        auto reopened = openStore(path, captured.log);
        summary += ", coinDegeri " + std::to_string(reopened.store->getInt("coinDegeri"));
        summary += ", " + std::to_string(reopened.store->floats().size()) + " floats";
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(
        result.output,
        "failed, failed, failed, pending, 1 error, saved once there is room, coinDegeri 11, 300 floats");
}

// Room left on the disk besides what the game's own files take.
void leaveFree(const std::string& disk, std::size_t bytes) {
    struct statvfs fs {};
    ::statvfs(disk.c_str(), &fs);
    // f_bavail counts blocks of f_frsize bytes. With 900 KiB available and 96 KiB asked for, the
    // filler takes 804 KiB; with less available than asked for, no file is written.
    const std::size_t available = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
    if (available > bytes) writeFile(disk + "/other-apps", std::string(available - bytes, 'x'));
}

// A run as the game commits it: the best score changes every frame, a coin now and then.
std::string climbAndCollect(const std::string& path, int frames, int& coins, std::size_t& largestJournal) {
    CapturedLog captured;
    auto opened = openStore(path, captured.log);
    // The text returned here cannot match the expected summary, so a store that did not open fails
    // the test with its own error line.
    if (opened.outcome != Outcome::Opened) return "could not open: " + captured.errors.at(0);
    Store& store = *opened.store;
    int failed = 0;
    for (int frame = 0; frame < frames; ++frame) {
        store.setFloat("yuksekSkor", static_cast<float>(frame) * 0.01f);
        // Every tenth frame, starting with frame 0, adds a coin: 1500 frames give 150. The
        // caller's count is changed in place and carries over to the next run.
        if (frame % 10 == 0) store.setInt("coinDegeri", ++coins);
        if (!store.flush()) ++failed;
        // The error_code form does not throw when the journal is missing; it returns the largest
        // possible size, which would then fail a test that sets an upper limit.
        std::error_code ignored;
        largestJournal =
            std::max<std::size_t>(largestJournal, std::filesystem::file_size(path + "-wal", ignored));
    }
    return std::to_string(failed) + " failed commits, " + std::to_string(captured.errors.size()) + " errors";
}

TEST_F(FullDisk, AJournalThatFillsANearlyFullDiskIsFoldedBackAndEveryCoinIsSaved) {
    const ChildResult result = runOnTinyDisk(disk, 1024 * 1024, [&] {
        makeStoreFile(path);
        leaveFree(disk, 96 * 1024);
        // This matches the 42 coins that makeStoreFile() leaves. The two runs add 150 and 50, so
        // the file must end with 242.
        int coins = 42;
        std::size_t largestJournal = 0;
        std::string summary = climbAndCollect(path, 1500, coins, largestJournal);
        // The next launch on the same disk goes on saving.
        summary += "; then " + climbAndCollect(path, 500, coins, largestJournal);
        CapturedLog captured;
        auto reopened = openStore(path, captured.log);
        summary += "; coins in the file " +
                   std::string(reopened.store->getInt("coinDegeri") == coins ? "all" : "NOT all") +
                   ", best score " + std::to_string(reopened.store->getFloat("yuksekSkor"));
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    // The best score is that of the second run's last frame, 499 * 0.01, not the higher one the
    // first run reached.
    EXPECT_EQ(result.output,
              "0 failed commits, 0 errors; then 0 failed commits, 0 errors; coins in the file all, best "
              "score 4.990000");
}

TEST_F(StoreFile, KeepsItsJournalSmallWhileTheGameCommitsEveryFrame) {
    int coins = 0;
    std::size_t largestJournal = 0;
    EXPECT_EQ(climbAndCollect(path, 3000, coins, largestJournal), "0 failed commits, 0 errors");
    // One frame is 4120 bytes with 4096-byte pages, so 3000 commits would make over 12 MB if the
    // journal were not folded back on the way; 300 KiB holds about 74 frames.
    EXPECT_LT(largestJournal, 300u * 1024) << "a journal that grows without bound fills a nearly full phone";
}

}  // namespace
}  // namespace roket

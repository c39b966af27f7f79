// A game killed at any moment, over and over, never leaves a broken store or loses an acknowledged
// commit: a child process commits counters and reports each commit that flush() acknowledged, and is
// killed with SIGKILL at a random moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/Journal.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

using namespace storetest;

// Batch n sets "counterAsFloat" to n; odd batches also set the integers "counter" and "counterCopy"
// to n, so they commit with a full sync while even batches are float-only.
[[noreturn]] void commitCountersForever(const std::string& path, int acknowledgements) {
    Log quiet;
    quiet.setSink([](LogLevel, std::string_view) {});
    auto opened = openStore(path, quiet);
    Store& store = *opened.store;
    if (opened.outcome != OpenedStore::Outcome::Opened) ::_exit(2);
    for (auto n = static_cast<std::int32_t>(store.getFloat("counterAsFloat")) + 1;; ++n) {
        store.setFloat("counterAsFloat", static_cast<float>(n));
        if (n % 2 == 1) {
            store.setInt("counter", n);
            store.setInt("counterCopy", n);
        }
        if (!store.flush()) ::_exit(3);
        if (::write(acknowledgements, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

struct Committed {
    std::string integrity;
    std::int32_t asFloat = 0;
    std::int32_t counter = 0;
    std::int32_t counterCopy = 0;
};

// Read as the next game would, except that closing leaves the journal of the killed game in place
// for the next game to recover. A game killed before its first commit leaves the empty state.
Committed readBack(const std::string& path) {
    Committed c;
    if (!exists(path)) {
        c.integrity = "ok";
        return c;
    }
    RawConnection db(path);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    c.integrity = db.column("PRAGMA integrity_check").at(0);
    if (db.column("SELECT count(*) FROM sqlite_schema WHERE name = 'store'").at(0) == "0") return c;
    auto one = [&](const char* key) {
        const auto values = db.column(std::string("SELECT value FROM store WHERE key = '") + key + "'");
        return values.empty() ? 0 : static_cast<std::int32_t>(std::stod(values[0]));
    };
    c.asFloat = one("counterAsFloat");
    c.counter = one("counter");
    c.counterCopy = one("counterCopy");
    return c;
}

TEST(KilledGame, LeavesExactlyOneCommittedStateNeverOlderThanTheLastAcknowledged) {
    TempFolder folder;
    const std::string path = folder.file("roket.db");
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 30000);
    std::int32_t lastAcknowledged = 0;

    // ROKET_KILL_ROUNDS runs more rounds by hand; a few dozen are enough for every run of the suite.
    const char* asked = std::getenv("ROKET_KILL_ROUNDS");
    const int rounds = asked ? std::max(1, std::atoi(asked)) : 60;
    int cutShort = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            commitCountersForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        std::int32_t n = 0;
        while (::read(pipeFds[0], &n, sizeof n) == sizeof n) lastAcknowledged = n;
        ::close(pipeFds[0]);

        // A kill can cut short the commit being written, never drop one that was whole.
        const JournalVerdict journal = judgeJournalFile(path + "-wal");
        ASSERT_EQ(journal.droppedCommits, 0);
        if (journal.droppedFrames > 0) ++cutShort;

        const Committed c = readBack(path);
        ASSERT_EQ(c.integrity, "ok");
        // The batch after the last acknowledged one may have committed just before the kill.
        ASSERT_GE(c.asFloat, lastAcknowledged);
        ASSERT_LE(c.asFloat, lastAcknowledged + 1);
        // The integers belong to the latest odd batch (none before the first one).
        const std::int32_t lastOdd = c.asFloat % 2 == 1 ? c.asFloat : std::max(c.asFloat - 1, 0);
        ASSERT_EQ(c.counter, lastOdd) << "integers and float from different batches";
        ASSERT_EQ(c.counterCopy, lastOdd);
        lastAcknowledged = c.asFloat;
    }
    EXPECT_GT(lastAcknowledged, 60) << "the writer was killed too early to test much";
    EXPECT_TRUE(filesContaining(folder.path(), ".damaged-").empty());
    // Each commit cut short was kept as a copy by the next launch; only the newest few copies stay.
    EXPECT_LE(filesContaining(folder.path(), ".unrecovered-").size(), 6u);
    std::printf(
        "[ figure ] %d kill rounds: %d left a commit cut short, none a whole commit dropped, last "
        "acknowledged batch %d, %zu copy files kept\n",
        rounds, cutShort, lastAcknowledged, filesContaining(folder.path(), ".unrecovered-").size());

    CapturedLog captured;
    auto opened = openStore(path, captured.log);
    EXPECT_EQ(opened.outcome, OpenedStore::Outcome::Opened);
    EXPECT_EQ(opened.store->getFloat("counterAsFloat"), static_cast<float>(lastAcknowledged));
    EXPECT_TRUE(captured.errors.empty());
}

}  // namespace
}  // namespace roket

// A disk whose sync fails now and then (a flaky card, a file system under pressure): the game keeps
// every change pending until a commit goes through, and the log says so in a few lines, not one pair
// of lines per failure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

using namespace storetest;

// An SQLite file system that passes everything to the default one, except that while `failing` is
// set every third sync fails with an I/O error, and that one planned call (the Nth write, truncate
// or sync) fails once with the planned result.
struct FlakySync {
    // kCalls is no call of its own: standing last, it sizes the counters below to one per kind.
    enum Call { kWrite, kTruncate, kSync, kCalls };
    // The state is static because SQLite reaches these functions through plain function pointers,
    // which carry no object. Two live instances would therefore share one plan and one set of
    // counters.
    static inline sqlite3_vfs* real = nullptr;
    static inline bool failing = false;
    // Counts only the syncs seen while `failing` is set and not taken by a plan, so it is the base
    // for `failed`, not a total.
    static inline int syncs = 0;
    static inline int failed = 0;
    static inline int calls[kCalls] = {};
    static inline int planCall = -1;
    static inline int planAt = 0;
    static inline int planResult = SQLITE_OK;
    static inline bool planHit = false;

    // Arms one failure. The counters restart here, so `at` is one-based and counts from this call
    // on, whatever the set-up before it wrote or synced.
    static void plan(int call, int at, int result) {
        for (int& n : calls) n = 0;
        planCall = call;
        planAt = at;
        planResult = result;
        planHit = false;
    }
    // The planned failure, when this call is the planned one.
    static bool fails(Call call) {
        // The counter moves on every call, even with no plan armed, and must match exactly, so a
        // plan fires once. With plan(kWrite, 2, ...) the first write passes at 1, the second fails
        // at 2 and the third passes at 3; syncs advance their own counter and never match kWrite.
        if (++calls[call] != planAt || planCall != call) return false;
        planHit = true;
        return true;
    }

    // Header of a larger block that SQLite allocates: the real file system's own file object lies
    // directly behind it, which is why szOsFile below is the sum of both sizes. `base` must stay
    // first, since SQLite's sqlite3_file pointer is cast to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

    // A failed sync returns before reaching the real file, so nothing is synced. The planned
    // failure is tested first and leaves both sync counters alone. While `failing` is set, syncs
    // 3, 6, 9 and so on fail, and the two after each failure pass.
    static int sync(sqlite3_file* f, int flags) {
        if (fails(kSync)) return planResult;
        if (failing && ++syncs % 3 == 0) {
            ++failed;
            return SQLITE_IOERR_FSYNC;
        }
        return in(f)->pMethods->xSync(in(f), flags);
    }
    static int close(sqlite3_file* f) {
        const int rc = in(f)->pMethods ? in(f)->pMethods->xClose(in(f)) : SQLITE_OK;
        // SQLite takes a null method table to mean that the file is not open.
        f->pMethods = nullptr;
        return rc;
    }

    // The initializers are positional and must follow the member order of sqlite3_io_methods.
    // Version 3 announces the shared memory methods, which a write-ahead log uses, and the fetch
    // methods at the end. The table is static because every open file keeps a pointer to it.
    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = {
            3,
            close,
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return in(f)->pMethods->xRead(in(f), b, n, o);
            },
            [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                // A planned failure skips the real write, so the file keeps its old bytes.
                return fails(kWrite) ? planResult : in(f)->pMethods->xWrite(in(f), b, n, o);
            },
            [](sqlite3_file* f, sqlite3_int64 s) {
                return fails(kTruncate) ? planResult : in(f)->pMethods->xTruncate(in(f), s);
            },
            sync,
            [](sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); },
            [](sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); },
            [](sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); },
            [](sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); },
            [](sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); },
            [](sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); },
            [](sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); },
            [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
                return in(f)->pMethods->xShmMap(in(f), r, s, e, p);
            },
            [](sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); },
            [](sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); },
            [](sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return in(f)->pMethods->xFetch(in(f), o, n, p);
            },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) { return in(f)->pMethods->xUnfetch(in(f), o, p); },
        };
        return &m;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        // The real file system gets itself as first argument, not this wrapper, and builds its
        // file in the space behind the header.
        const int rc = real->xOpen(real, name, in(f), flags, outFlags);
        // After a failed open the table stays null, so SQLite does not call close on this file.
        f->pMethods = rc == SQLITE_OK ? methods() : nullptr;
        return rc;
    }

    sqlite3_vfs vfs{};
    FlakySync() {
        // Must run before the registration below, or the lookup could return this wrapper and
        // every call would lead back into itself.
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        // The copied link belongs to SQLite's list of file systems; registering sets it anew.
        vfs.pNext = nullptr;
        vfs.zName = "flaky-sync";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = open;
        // The 1 makes it the default, so a connection that names no file system goes through it.
        sqlite3_vfs_register(&vfs, 1);
    }
    // Puts the former default back and disarms both kinds of failure, as the static state outlives
    // the object. Stores opened through the wrapper must be closed by then, because their files
    // still use its tables.
    ~FlakySync() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
        failing = false;
        planCall = -1;
    }
};

TEST(FlakyDisk, ASyncFailingNowAndThenIsOneLineAndACountAndNoChangeIsLost) {
    TempFolder folder;
    const std::string path = folder.file("roket.db");
    FlakySync flaky;
    CapturedLog captured;
    {
        auto opened = openStore(path, captured.log);
        // The message is evaluated only when the assertion fails, so an empty log does no harm on
        // success.
        ASSERT_EQ(opened.outcome, OpenedStore::Outcome::Opened) << captured.lines.at(0);
        Store& store = *opened.store;
        FlakySync::failing = true;
        for (int coins = 1; coins <= 300; ++coins) {
            store.setInt("coinDegeri", coins);  // an integer: committed with a full sync
            // The result is ignored on purpose: a failed flush is expected here, and the next
            // round sets a newer value anyway.
            store.flush();
        }
        // With the disk healthy again, this flush must commit whatever the last rounds left
        // pending.
        FlakySync::failing = false;
        EXPECT_TRUE(store.flush());
    }
    std::printf("[ figure ] %d of %d syncs failed; %zu log lines\n", FlakySync::failed, FlakySync::syncs,
                captured.lines.size());
    for (const std::string& line : captured.lines) std::printf("  %s\n", line.c_str());
    // Guards against a pass in which hardly anything failed. The store was closed at the end of
    // the block above, so lines logged on closing are counted too.
    EXPECT_GT(FlakySync::failed, 20);
    EXPECT_LE(captured.lines.size(), 3u) << "one failure, one recovery and one count";
    ASSERT_FALSE(captured.errors.empty());
    EXPECT_TRUE(captured.lines.back().find("failed again") != std::string::npos) << captured.lines.back();

    CapturedLog again;
    // A new store has to read the value from the file, not from the first store's memory.
    EXPECT_EQ(openStore(path, again.log).store->getInt("coinDegeri"), 300);
}

// One failed write, truncate or sync while the file is opened (on a first launch, or of a save
// with a journal to fold in) is tried again, as it is during play: the launch saves.
TEST(FlakyDisk, OneFailureWhileTheFileIsOpenedIsTriedAgainAndTheLaunchSaves) {
    struct Kind {
        FlakySync::Call call;
        const char* name;
        int result;
    };
    // Two starts, four kinds and ten positions give 80 combinations, each in a fresh folder.
    const Kind kinds[] = {{FlakySync::kWrite, "write, disk full", SQLITE_FULL},
                          {FlakySync::kWrite, "write, I/O error", SQLITE_IOERR_WRITE},
                          {FlakySync::kTruncate, "truncate, I/O error", SQLITE_IOERR_TRUNCATE},
                          {FlakySync::kSync, "sync, I/O error", SQLITE_IOERR_FSYNC}};
    FlakySync flaky;
    int cases = 0, hit = 0;
    for (const bool firstLaunch : {true, false}) {
        for (const Kind& kind : kinds) {
            for (int at = 1; at <= 10; ++at) {
                TempFolder folder;
                const std::string path = folder.file("roket.db");
                if (!firstLaunch) {
                    // A save left by a game that stopped without closing it: a journal to fold in.
                    Log quiet;
                    auto earlier = openStore(path, quiet);
                    earlier.store->setInt("coinDegeri", 42);
                    ASSERT_TRUE(earlier.store->flush());
                    // Copied while the store is open, because closing the last connection normally
                    // folds the journal into the database and deletes it. The copies replace the
                    // closed files afterwards, so the next open finds 42 with its journal still
                    // beside it.
                    std::filesystem::copy_file(path, folder.file("kept.db"));
                    std::filesystem::copy_file(path + "-wal", folder.file("kept.db-wal"));
                    earlier.store.reset();
                    std::filesystem::rename(folder.file("kept.db"), path);
                    std::filesystem::rename(folder.file("kept.db-wal"), path + "-wal");
                }
                // Armed only after the save is prepared, so position 1 is the first such call of
                // the open under test.
                FlakySync::plan(kind.call, at, kind.result);
                CapturedLog captured;
                auto opened = openStore(path, captured.log);
                const bool hitInOpen = FlakySync::planHit;
                // Disarmed at once, so a plan the open did not reach cannot fire in the later
                // flush or close.
                FlakySync::planCall = -1;
                if (!hitInOpen) continue;  // the open made fewer such calls
                ++cases;
                hit += opened.outcome == OpenedStore::Outcome::Opened;
                const std::string what = std::string(firstLaunch ? "first launch" : "a save with a journal") +
                                         ", " + kind.name + " " + std::to_string(at);
                EXPECT_EQ(opened.outcome, OpenedStore::Outcome::Opened)
                    << what << ": " << (captured.lines.empty() ? "" : captured.lines[0]);
                EXPECT_EQ(opened.store->getInt("coinDegeri"), firstLaunch ? 0 : 42) << what;
                // An opened outcome alone would not show that saving works, so a new value is
                // committed, the store closed and the value read back from the file.
                opened.store->setInt("coinDegeri", 7);
                EXPECT_TRUE(opened.store->flush()) << what;
                opened.store.reset();
                CapturedLog again;
                EXPECT_EQ(openStore(path, again.log).store->getInt("coinDegeri"), 7) << what;
            }
        }
    }
    std::printf("[ figure ] %d single failures while opening: %d opened and saved\n", cases, hit);
    // Keeps the test from passing emptily if the plans stopped reaching the open.
    EXPECT_GT(cases, 8);
}

}  // namespace
}  // namespace roket

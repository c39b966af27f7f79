// What a power cut can take: only what was never synced. A file system shim between SQLite and the
// disk counts the syncs of each commit, so the promise that coins, purchases and a wipe survive a power
// cut once their frame has ended is held by a test, not only by killing the process (which loses
// nothing that reached the kernel, synced or not).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

using namespace storetest;

// Syncs seen since the last reset, by the kind of file SQLite opened.
struct SyncCounts {
    int journal = 0;   // the -wal file: a commit is on the disk once its frames are synced there
    int database = 0;  // the database file itself (checkpoints)
};
SyncCounts counted;

sqlite3_vfs* real = nullptr;

struct ShimFile {
    sqlite3_file base;
    int kind;  // SQLITE_OPEN_WAL, SQLITE_OPEN_MAIN_DB, ...
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* inner(sqlite3_file* f) { return shim(f)->real(); }

int shimSync(sqlite3_file* f, int flags) {
    if (shim(f)->kind == SQLITE_OPEN_WAL) ++counted.journal;
    if (shim(f)->kind == SQLITE_OPEN_MAIN_DB) ++counted.database;
    return inner(f)->pMethods->xSync(inner(f), flags);
}

// Every other method passes straight through to the real file.
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return inner(f)->pMethods; }

sqlite3_io_methods makeMethods() {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return realMethods(f)->xClose(inner(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return realMethods(f)->xRead(inner(f), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return realMethods(f)->xWrite(inner(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return realMethods(f)->xTruncate(inner(f), s); };
    m.xSync = shimSync;
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return realMethods(f)->xFileSize(inner(f), s); };
    m.xLock = [](sqlite3_file* f, int l) { return realMethods(f)->xLock(inner(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return realMethods(f)->xUnlock(inner(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return realMethods(f)->xCheckReservedLock(inner(f), r);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return realMethods(f)->xFileControl(inner(f), op, a);
    };
    m.xSectorSize = [](sqlite3_file* f) { return realMethods(f)->xSectorSize(inner(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return realMethods(f)->xDeviceCharacteristics(inner(f));
    };
    m.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
        return realMethods(f)->xShmMap(inner(f), i, s, e, p);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return realMethods(f)->xShmLock(inner(f), o, n, fl);
    };
    m.xShmBarrier = [](sqlite3_file* f) { realMethods(f)->xShmBarrier(inner(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return realMethods(f)->xShmUnmap(inner(f), d); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return realMethods(f)->xFetch(inner(f), o, n, p);
    };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return realMethods(f)->xUnfetch(inner(f), o, p);
    };
    return m;
}
const sqlite3_io_methods kMethods = makeMethods();

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    s->kind =
        flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_TEMP_DB |
                 SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_SUPER_JOURNAL);
    const int rc = real->xOpen(real, name, s->real(), flags, outFlags);
    s->base.pMethods = s->real()->pMethods ? &kMethods : nullptr;
    return rc;
}

// Registered as the default, so the game's own store goes through it unchanged.
class CountedSyncs : public ::testing::Test {
protected:
    sqlite3_vfs vfs{};
    void SetUp() override {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "counting-syncs";
        vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
        vfs.xOpen = shimOpen;
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
    }
    void TearDown() override { sqlite3_vfs_unregister(&vfs); }

    TempFolder folder;
    CapturedLog captured;
    std::string path = folder.file("roket.db");
};

TEST_F(CountedSyncs, ACommitOfCoinsPurchasesOrAWipeReachesTheDiskBeforeItsFrameEnds) {
    auto opened = openStore(path, captured.log);
    ASSERT_EQ(opened.outcome, OpenedStore::Outcome::Opened);
    Store& store = *opened.store;

    struct Frame {
        const char* what;
        std::function<void(Store&)> change;
        bool synced;  // the journal was synced inside this frame's commit
    };
    const Frame frames[] = {
        {"a coin picked up", [](Store& s) { s.setInt("coinDegeri", 1); }, true},
        {"the best score while climbing", [](Store& s) { s.setFloat("yuksekSkor", 2.5f); }, false},
        {"a purchase with the best score",
         [](Store& s) {
             s.setInt("coinDegeri", 0);
             s.setInt("K2SatinAlindi", 1);
             s.setFloat("yuksekSkor", 3.0f);
         },
         true},
        {"the best score again", [](Store& s) { s.setFloat("yuksekSkor", 3.5f); }, false},
        {"the wipe of every value", [](Store& s) { s.deleteAll(); }, true},
        {"the best score written back after the wipe", [](Store& s) { s.setFloat("yuksekSkor", 3.5f); },
         false},
        {"the wipe with the best score written back",
         [](Store& s) {
             s.deleteAll();
             s.setFloat("yuksekSkor", 3.5f);
         },
         true},
    };
    for (const Frame& frame : frames) {
        counted = {};
        frame.change(store);
        ASSERT_TRUE(store.flush()) << frame.what;
        EXPECT_EQ(counted.journal > 0, frame.synced)
            << frame.what << ": " << counted.journal << " syncs of the journal";
    }
    EXPECT_TRUE(captured.errors.empty());
}

}  // namespace
}  // namespace roket

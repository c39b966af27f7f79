// The store's SQLite file, on real files in temporary folders: values come back as written, changes
// wait for a commit that succeeds, and a file that cannot be used is left alone or moved aside, never
// lost.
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

#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

using namespace storetest;
using Outcome = OpenedStore::Outcome;

// Opens the store on healthy, damaged, locked and busy files, on full disks and on things that are
// not files, and checks three results each time: the values the game gets, the lines logged, and
// what is left on disk. Helpers build a situation at a path, openStore() meets it, and the outcome
// tells whether the game saves or plays from memory. The log of a fixture gathers lines over all
// its opens, so the error counts are running totals. Bodies that need other rights or a disk of
// their own run through a helper and return text, which the test compares.
constexpr const char* kSchema =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;";

// Lets tests tell apart what == cannot: 0.0f and -0.0f compare equal but differ in the top bit,
// and a NaN never equals itself.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Outcomes become words so that they can travel in the text a child returns and read well in a
// failed comparison. The switch has no default, so a compiler that checks enum switches can point
// out a missing outcome.
const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Memory:
            return "memory";
        case Outcome::Opened:
            return "opened";
        case Outcome::MovedAside:
            return "moved aside";
        case Outcome::Unsaved:
            return "unsaved";
    }
    return "?";
}

// An empty part is found in any text, so a test that looks for a path in a log line first checks
// that the path is not empty.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A store file as the game leaves it, holding `count` keys besides "coinDegeri" = 42.
void makeStoreFile(const std::string& path, int count = 0) {
    // The log goes to an object of its own, so lines from this preparation do not count in the
    // test's captured errors.
    Log quiet;
    auto opened = openStore(path, quiet);
    opened.store->setInt("coinDegeri", 42);
    for (int i = 0; i < count; ++i)
        opened.store->setFloat("a rather long key, so that the table spans many pages " + std::to_string(i),
                               static_cast<float>(i));
    // The store is destroyed on return, right after this commit, so the caller finds a closed file
    // it may copy, cut or overwrite.
    opened.store->flush();
}

// gtest makes a new object for each test, so no test sees another's folder or log. The members are
// initialized in the order they stand: path is built from folder and must stay below it.
class StoreFile : public ::testing::Test {
protected:
    TempFolder folder;
    CapturedLog captured;
    std::string path = folder.file("roket.db");
    // Each call logs to the same captured object. A test that opens twice and still expects one
    // error thereby also checks that the second open was quiet.
    OpenedStore open() { return openStore(path, captured.log); }
};

TEST_F(StoreFile, GivesBackEveryValueExactlyAsWrittenAfterReopening) {
    // The 32-bit limits guard against a narrower or unsigned column, and the odd keys against
    // building SQL from text: the one with the quote would end the string early.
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
    // FLT_TRUE_MIN is lost where subnormals are flushed to zero. NaN needs its own care in SQLite,
    // which turns a NaN bound as a real into NULL.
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
        // This store lives in a block so that it is closed before the next one opens the same
        // path; a second open beside it would find the save in use.
        auto opened = open();
        ASSERT_EQ(opened.outcome, Outcome::Opened);
        for (const auto& [key, value] : ints) opened.store->setInt(key, value);
        for (const auto& [key, value] : floats) opened.store->setFloat(key, value);
        EXPECT_TRUE(opened.store->flush());
    }
    auto reopened = open();
    ASSERT_EQ(reopened.outcome, Outcome::Opened);
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.store->getInt(key), value) << key;
    for (const auto& [key, value] : floats)
        EXPECT_EQ(bitsOf(reopened.store->getFloat(key)), bitsOf(value)) << key;
    // Equal sizes show that nothing was added, dropped or stored twice under different types.
    EXPECT_EQ(reopened.store->ints().size(), ints.size());
    EXPECT_EQ(reopened.store->floats().size(), floats.size());
    EXPECT_TRUE(captured.errors.empty());
}

TEST_F(StoreFile, KeepsOnlyTheLatestValueOfAKeyEvenWhenItsTypeChanged) {
    {
        auto opened = open();
        opened.store->setInt("coinDegeri", 5);
        // This int is committed before the key becomes a float, so the change of type has to
        // replace a row already in the file.
        opened.store->setInt("yuksekSkor", 1);
        ASSERT_TRUE(opened.store->flush());
        opened.store->setInt("coinDegeri", 6);
        opened.store->setFloat("yuksekSkor", 2.5f);
        ASSERT_TRUE(opened.store->flush());
    }
    auto reopened = open();
    EXPECT_EQ(reopened.store->getInt("coinDegeri"), 6);
    EXPECT_EQ(reopened.store->getFloat("yuksekSkor"), 2.5f);
    // A key that holds a float reads as 0 through getInt(), the same as an absent one.
    EXPECT_EQ(reopened.store->getInt("yuksekSkor"), 0);
}

TEST_F(StoreFile, DeleteAllEmptiesTheFileAndKeepsWhatWasWrittenAfterIt) {
    {
        auto opened = open();
        opened.store->setInt("coinDegeri", 500);
        opened.store->setInt("K2SatinAlindi", 1);
        opened.store->setFloat("yuksekSkor", 88.5f);
        ASSERT_TRUE(opened.store->flush());
        // Clearing drops what came before it and must not touch what comes after, although both
        // reach the file in the same flush().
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
        // The second round clears with no write after it, so a commit that consists of nothing but
        // the clearing is tried as well.
        reopened.store->deleteAll();
        ASSERT_TRUE(reopened.store->flush());
    }
    auto emptied = open();
    EXPECT_TRUE(emptied.store->ints().empty());
    EXPECT_TRUE(emptied.store->floats().empty());
    // The count comes from a separate connection, because an empty map in the store would not
    // prove that the rows are gone from the file.
    EXPECT_EQ(RawConnection(path).column("SELECT count(*) FROM store"), std::vector<std::string>{"0"});
}

// Another connection holding the write lock makes every commit fail for real, with no disk to fill.
TEST_F(StoreFile, KeepsChangesPendingUntilACommitSucceedsAndReportsEachRunOfFailuresOnce) {
    auto opened = open();
    Store& store = *opened.store;
    store.setInt("coinDegeri", 10);
    ASSERT_TRUE(store.flush());
    {
        RawConnection other(path);
        // The lock is taken by this statement, not by a first write, so the store's next commit is
        // sure to meet it.
        other.exec("BEGIN IMMEDIATE");
        store.setInt("coinDegeri", 11);
        EXPECT_FALSE(store.flush());
        // A failed flush() must not mark the values as saved, or no later one would write them.
        EXPECT_TRUE(store.hasPendingChanges());
        store.setFloat("yuksekSkor", 5.5f);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        // The game flushes every frame, so a line for each failure would flood the log; after
        // three failures there is one.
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
        // The count still stands at one although saving worked in between: the success does not
        // make the same kind of failure new again.
        EXPECT_EQ(captured.errors.size(), 1u) << "a failure of the same kind again is only counted";
        other.exec("ROLLBACK");
    }
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(std::count_if(captured.lines.begin(), captured.lines.end(),
                            [](const std::string& l) { return contains(l, "saving works again"); }),
              1);
    // Destroying the store logs the repeats not told yet. Only the failure with coinDegeri 12 is
    // left for this line, hence "1 time".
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
        // Declared after the store, this connection would be destroyed before it at the end of the
        // block, so the store is reset by hand while the lock is still held.
        RawConnection other(path);
        other.exec("BEGIN IMMEDIATE");
        opened.store->setInt("coinDegeri", 43);
        opened.store->setInt("K8", 1);
        EXPECT_FALSE(opened.store->flush());
        opened.store.reset();  // the last try fails too
        other.exec("ROLLBACK");
    }
    // The first error is the failed flush(), the second the failed try at closing. The two values
    // it counts are coinDegeri and K8.
    ASSERT_EQ(captured.errors.size(), 2u);
    EXPECT_TRUE(contains(captured.errors[1], "could not save 2 changed values to " + path + " before exit"))
        << captured.errors[1];
    // Neither try got through, so the file still has the 42 from makeStoreFile().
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
    // SQL from outside shows that the failed clearing took nothing with it; the store's own view
    // would not tell.
    EXPECT_EQ(RawConnection(path).column("SELECT value FROM store WHERE key = 'coinDegeri'"),
              std::vector<std::string>{"42"});
    // Nothing is set or cleared again before this call, so an empty table proves that the clearing
    // itself stayed pending.
    EXPECT_TRUE(opened.store->flush());
    EXPECT_EQ(RawConnection(path).column("SELECT count(*) FROM store"), std::vector<std::string>{"0"});
}

TEST_F(StoreFile, TakesAnEmptyFileForANewStore) {
    // Zero bytes count as a new store, while the single byte of the OneByte case further down
    // counts as damage.
    writeFile(path, "");
    auto opened = open();
    EXPECT_EQ(outcomeName(opened.outcome), std::string("opened"));
    opened.store->setInt("coinDegeri", 1);
    EXPECT_TRUE(opened.store->flush());
    EXPECT_TRUE(captured.errors.empty());
}

TEST(MemoryStore, KeepsValuesWhileRunningAndNeedsNoFile) {
    CapturedLog captured;
    auto opened = openStore("memory", captured.log);
    EXPECT_EQ(opened.outcome, Outcome::Memory);
    opened.store->setInt("coinDegeri", 3);
    // Without a file there is nothing that can fail, so callers need no special case for a memory
    // store.
    EXPECT_TRUE(opened.store->flush());
    EXPECT_EQ(opened.store->getInt("coinDegeri"), 3);
    EXPECT_TRUE(captured.errors.empty());
}

// ---- Damaged files: moved aside with their journals, and the game starts empty in a new file.

struct DamagedCase {
    // gtest puts this into the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // Called with a path where nothing exists yet; it may also create the -wal and -shm files
    // beside it.
    std::function<void(const std::string& path)> make;
};

// Gives the same bytes on every run, so a failure can be repeated. The 32-bit state wraps around
// by design and its top byte is used: the first step from 12345 gives 87628868, whose top byte is
// 5. A shorter result is the beginning of a longer one.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The table has the layout the store expects, so the row alone is wrong. The row is pasted into
// the SQL with its parentheses and quotes.
void storeRow(const std::string& path, const std::string& row) {
    execSql(path, std::string(kSchema) + "INSERT INTO store VALUES " + row + ";");
}

// The cases go from files SQLite cannot open, through broken pages, to sound databases with a
// value the store cannot have written. Of the last kind, 4294967296 is 2^32 and does not fit in 32
// bits, and 0.1 as a double lies between two floats, so reading it as a float would change it
// without a word.
const DamagedCase kDamagedCases[] = {
    {"OneByte", [](const std::string& p) { writeFile(p, "x"); }},
    {"NotADatabase",
     [](const std::string& p) { writeFile(p, "coinDegeri = 100000\nthese are notes, not a store\n"); }},
    {"Garbage", [](const std::string& p) { writeFile(p, garbage(8192)); }},
    {"OnlyTheHeaderOfADatabase",
     [](const std::string& p) { writeFile(p, std::string("SQLite format 3\0", 16) + garbage(84)); }},
    {"TruncatedDatabase",
     [](const std::string& p) {
         // 400 long keys spread the table over many pages, so that half the file is certain to
         // lack some of them.
         makeStoreFile(p, 400);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"OverwrittenPage",
     [](const std::string& p) {
         makeStoreFile(p, 400);
         std::string bytes = readFile(p);
         // With 4096-byte pages this starts 200 bytes into the fourth page. The first page stays
         // sound, so the file still looks like a database until the broken page is read. As many
         // bytes go in as come out, so the file keeps its length.
         bytes.replace(3 * 4096 + 200, 1000, garbage(1000));
         writeFile(p, bytes);
     }},
    {"IntegerStoredAsText", [](const std::string& p) { storeRow(p, "('coinDegeri', 0, 'cok')"); }},
    {"IntegerStoredAsReal", [](const std::string& p) { storeRow(p, "('coinDegeri', 0, 2.5)"); }},
    {"IntegerOutOf32BitRange", [](const std::string& p) { storeRow(p, "('coinDegeri', 0, 4294967296)"); }},
    {"FloatOutOfRange", [](const std::string& p) { storeRow(p, "('yuksekSkor', 1, 1e300)"); }},
    {"FloatWiderThan32Bits", [](const std::string& p) { storeRow(p, "('yuksekSkor', 1, 0.1)"); }},
    {"FloatStoredAsText", [](const std::string& p) { storeRow(p, "('yuksekSkor', 1, '1.5')"); }},
    {"NotANumberThatIsANumber", [](const std::string& p) { storeRow(p, "('yuksekSkor', 2, 1065353216)"); }},
    {"UnknownKind", [](const std::string& p) { storeRow(p, "('coinDegeri', 7, 1)"); }},
    {"KeyThatIsNotText", [](const std::string& p) { storeRow(p, "(x'00ff', 0, 1)"); }},
    {"NullValue",
     [](const std::string& p) {
         // This table leaves out NOT NULL, since the usual layout would refuse the very row the
         // case needs.
         execSql(p,
                 "CREATE TABLE store(key TEXT PRIMARY KEY, kind INTEGER, value);"
                 "INSERT INTO store VALUES ('coinDegeri', 0, NULL);");
     }},
    {"OtherTableLayout",
     [](const std::string& p) {
         // The table has the right name but other columns, so finding a table called store is not
         // enough to accept the file.
         execSql(
             p, "CREATE TABLE store(name TEXT, amount INTEGER); INSERT INTO store VALUES ('coinDegeri', 9);");
     }},
    {"DatabaseOfSomethingElse",
     [](const std::string& p) { execSql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
    {"GarbageWithItsJournalFiles",
     [](const std::string& p) {
         writeFile(p, garbage(8192));
         writeFile(p + "-wal", garbage(4096 + 32));
         writeFile(p + "-shm", garbage(32768));
     }},
    {"CorruptDatabaseWithAJournalOfNewerData",
     [](const std::string& p) {
         makeStoreFile(p, 400);
         // A crashed game leaves its latest commits in the -wal file; the page below them is broken.
         const std::string wal = p + ".keep-wal";
         {
             // This connection stays open until the journal has been copied: when the last
             // connection closes, SQLite folds the journal in and deletes it.
             RawConnection writer(p);
             // With automatic folding off, the update stays in the journal and the copy below has
             // it.
             writer.exec(
                 "PRAGMA wal_autocheckpoint = 0; UPDATE store SET value = 43 WHERE key = 'coinDegeri';");
             std::filesystem::copy_file(p + "-wal", wal);
         }
         // Only after the block has closed the connection can the copy take the journal's name
         // without being deleted along with it.
         std::filesystem::rename(wal, p + "-wal");
         std::string bytes = readFile(p);
         // The same spot as in OverwrittenPage, this time below a good journal: the journal must
         // move together with the file it belongs to.
         bytes.replace(3 * 4096 + 200, 1000, garbage(1000));
         writeFile(p, bytes);
     }},
    {"JournalWithoutItsDatabase", [](const std::string& p) { writeFile(p + "-wal", garbage(4096 + 32)); }},
};

// gtest finds this function through the argument's namespace and prints the name in messages;
// without it, it would print the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// StoreFile is already a gtest test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedStoreFile : public StoreFile, public ::testing::WithParamInterface<DamagedCase> {};

// One test covers the whole life of a damaged save: it is moved, reported, replaced by a file that
// works, and left alone by everything written afterwards.
TEST_P(DamagedStoreFile, IsMovedAsideUntouchedAndTheGameStartsEmptyInANewFile) {
    GetParam().make(path);
    // The -shm file is only an index that SQLite rebuilds from the others; what it holds does not matter.
    std::map<std::string, std::string> before;
    // The bytes have to be read before open(), which takes the files away. A missing file gets no
    // entry, so a case with only a journal checks only that.
    for (const char* suffix : {"", "-wal"})
        if (exists(path + suffix)) before[suffix] = readFile(path + suffix);
    const bool hadShm = exists(path + "-shm");

    auto opened = open();
    ASSERT_EQ(outcomeName(opened.outcome), std::string("moved aside"));
    const std::string moved = opened.movedAsideTo;
    // The new name starts with the old path, so the damaged save stays in the same folder, where
    // the player or a later test can find it.
    ASSERT_TRUE(contains(moved, path + ".damaged-")) << moved;
    EXPECT_TRUE(opened.store->ints().empty());
    EXPECT_TRUE(opened.store->floats().empty());
    // A single error line has to carry both names: where the file was and where it is now.
    ASSERT_EQ(captured.errors.size(), 1u);
    EXPECT_TRUE(contains(captured.errors[0], path)) << captured.errors[0];
    EXPECT_TRUE(contains(captured.errors[0], moved)) << captured.errors[0];

    // A commit and a close follow the move, so a new store that still wrote to the old files or
    // their journal would show up in the comparison below.
    opened.store->setInt("coinDegeri", 5);
    EXPECT_TRUE(opened.store->flush());
    opened.store.reset();
    for (const auto& [suffix, bytes] : before)
        EXPECT_TRUE(readFile(moved + suffix) == bytes)
            << "the damaged file" << suffix << " must stay as it was";
    if (hadShm) {
        EXPECT_TRUE(exists(moved + "-shm"));
    }

    // The replacement must itself be a sound store, and opening it adds no error to the one
    // already counted.
    auto reopened = open();
    EXPECT_EQ(outcomeName(reopened.outcome), std::string("opened"));
    EXPECT_EQ(reopened.store->getInt("coinDegeri"), 5);
    EXPECT_EQ(captured.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFile, ASecondDamagedFileNeverTakesTheNameOfTheFirst) {
    writeFile(path, "first damaged file");
    // The temporary store is destroyed at the end of this statement, so the new file is closed
    // before the next line overwrites it with the second damage.
    const std::string first = open().movedAsideTo;
    writeFile(path, "second damaged file");
    const std::string second = open().movedAsideTo;
    // The two moves follow each other closely, so a name taken from the clock alone could repeat,
    // and the rename would then replace the first file.
    ASSERT_NE(first, second);
    EXPECT_EQ(readFile(first), "first damaged file");
    EXPECT_EQ(readFile(second), "second damaged file");
}

// ---- Files the game may not write: left exactly as they are, and the game plays from memory.

struct LockedCase {
    const char* name;
    // Makes the situation in `root` and returns the store's path.
    std::function<std::string(const std::string& root)> make;
    // Compared whole with the text built in the test, so the wording and order there and here have
    // to change together.
    const char* expected;
};

// The mode is set by chmod after the folder exists, because the umask would cut the mode given at
// creation. The returned path names a file that may not exist.
std::string inFolder(const std::string& root, const std::string& name, mode_t mode) {
    const std::string folder = root + "/" + name;
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), mode);
    return folder + "/roket.db";
}

const LockedCase kLockedCases[] = {
    {"HealthyFileInAReadOnlyFolder",
     [](const std::string& root) {
         // The folder starts open to all so that the store can be made in it, and is locked only
         // afterwards.
         const std::string p = inFolder(root, "locked", 0777);
         makeStoreFile(p);
         ::chmod((root + "/locked").c_str(), 0555);
         return p;
     },
     "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved"},
    {"DamagedFileInAReadOnlyFolder",
     [](const std::string& root) {
         const std::string p = inFolder(root, "locked", 0777);
         // Damage would normally mean moving the file aside. In a locked folder that cannot be
         // done, so the game must go on in memory and leave it where it is.
         writeFile(p, garbage(4096));
         ::chmod((root + "/locked").c_str(), 0555);
         return p;
     },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
    {"NoFileInAReadOnlyFolder", [](const std::string& root) { return inFolder(root, "locked", 0555); },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
    {"ReadOnlyFile",
     [](const std::string& root) {
         // The folder stays writable here, so a rename would succeed; the file must be left in
         // place because it is sound, not because nothing else is possible.
         const std::string p = inFolder(root, "open", 0777);
         makeStoreFile(p);
         ::chmod(p.c_str(), 0444);
         return p;
     },
     "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved"},
    {"UnreadableFile",
     [](const std::string& root) {
         // A file that cannot be read shows nothing about its contents, so it must not be taken
         // for damaged. The game starts from 0 instead of 42.
         const std::string p = inFolder(root, "open", 0777);
         makeStoreFile(p);
         ::chmod(p.c_str(), 0000);
         return p;
     },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
};

void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.name; }

class LockedStoreFile : public ::testing::TestWithParam<LockedCase> {};

// The situation is made and inspected here, while the game's part runs in a child with fewer
// rights. What the child saw and what is left on disk form one text.
TEST_P(LockedStoreFile, IsLeftAsItIsWhileTheGamePlaysFromMemory) {
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);  // let the unprivileged child in
    const std::string path = GetParam().make(root.path());
    const bool existed = exists(path);
    const std::string before = existed ? readFile(path) : "";
    const std::string folder = std::filesystem::path(path).parent_path().string();

    // Root passes over the permission bits, so under root these files could be written after all
    // and the cases would test nothing.
    const ChildResult result = runUnprivileged([&] {
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        // Read before the next line changes it: 42 means the saved values were shown, 0 that they
        // could not be read.
        const std::int32_t coins = opened.store->getInt("coinDegeri");
        // Playing on: changes are kept in memory and never reach the file.
        opened.store->setInt("coinDegeri", coins + 1);
        // The expected texts have no "flush failed", so a store that plays from memory must report
        // success and not disturb the game every frame.
        const bool flushed = opened.store->flush();
        // Closing comes before the errors are counted, so a second complaint at exit would be seen
        // as "2 error".
        opened.store.reset();
        std::string summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                              std::to_string(coins) + ", " + std::to_string(captured.errors.size()) +
                              " error";
        if (!flushed) summary += ", flush failed";
        for (const auto& line : captured.errors)
            if (!contains(line, path)) summary += ", a line without the file's name: " + line;
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;

    std::string observed = result.output;
    // Unchanged also covers a file that did not exist before and still does not, as in
    // NoFileInAReadOnlyFolder.
    observed += (exists(path) == existed && (!existed || readFile(path) == before)) ? ", file unchanged"
                                                                                    : ", file CHANGED";
    observed += filesContaining(folder, ".damaged-").empty() ? ", nothing moved" : ", something moved";
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(observed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedStoreFile, ::testing::ValuesIn(kLockedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A full disk: a tiny tmpfs of the test's own.

constexpr std::size_t kTinyDisk = 512 * 1024;

// disk is the folder the small file system is mounted on, so SetUp() has to create it before
// runOnTinyDisk() is called. As in StoreFile, each path is built from the member above it.
class FullDisk : public ::testing::Test {
protected:
    TempFolder root;
    std::string disk = root.file("disk");
    std::string path = disk + "/roket.db";
    void SetUp() override { std::filesystem::create_directory(disk); }
};

TEST_F(FullDisk, KeepsChangesPendingUntilThereIsRoomAgain) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        CapturedLog captured;
        std::string summary;
        {
            // The store lives in a block so that it is closed before the file is opened again for
            // the final check.
            auto opened = openStore(path, captured.log);
            Store& store = *opened.store;
            store.setInt("coinDegeri", 10);
            // A commit before the disk is filled makes sure that the file and its journal exist;
            // otherwise the test would fall into the case of no room for a new file.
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
            // Three commits have failed, but the expected text has "1 error": a full disk is
            // reported once per run, like a held lock.
            summary += std::to_string(captured.errors.size()) + " error, ";
            std::filesystem::remove(filler);
            // The room is back and no value was set again, so this one commit has to write
            // coinDegeri 11 and the 300 floats.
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

// SQLite needs room for its side files even to open a sound database in this journal mode. The
// failure lies with the disk, so the save must be read, not moved aside as damaged.
TEST_F(FullDisk, LeavesAHealthyFileAloneWhenItCannotBeOpenedAndShowsItsValues) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        makeStoreFile(path);
        // Taken before the disk is filled, and compared once the store is closed, so a write at
        // closing would be noticed too.
        const std::string before = readFile(path);
        fillDisk(disk);
        CapturedLog captured;
        std::string summary;
        {
            auto opened = openStore(path, captured.log);
            summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                      std::to_string(opened.store->getInt("coinDegeri"));
            opened.store->setInt("coinDegeri", 43);
            opened.store->flush();
        }
        summary += ", " + std::to_string(captured.errors.size()) + " error";
        summary += readFile(path) == before ? ", file unchanged" : ", file CHANGED";
        summary += filesContaining(disk, ".damaged-").empty() ? ", nothing moved" : ", something moved";
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(result.output, "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved");
}

TEST_F(FullDisk, PlaysFromMemoryWhenThereIsNoRoomForANewFile) {
    // No save exists and none can be created, which is different from the case above: there are no
    // values to show, only a game to keep running.
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        fillDisk(disk);
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        opened.store->setInt("coinDegeri", 3);
        std::string summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                              std::to_string(opened.store->getInt("coinDegeri")) + ", " +
                              std::to_string(captured.errors.size()) + " error";
        // The text is already built, so the result is not checked; the call shows that playing on
        // without a file gets through a flush.
        opened.store->flush();
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(result.output, "unsaved, coinDegeri 3, 1 error");
}

TEST_F(FullDisk, SaysTheFolderIsReadOnlyWhenItsFileSystemIs) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        makeStoreFile(path);
        // The save is made first, while the disk can be written. A remount sets the flags anew, so
        // the other two are given again beside read-only. If it fails, the returned text matches
        // none of the checks.
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) !=
            0)
            return std::string("cannot remount read-only");
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        std::string summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                              std::to_string(opened.store->getInt("coinDegeri"));
        for (const auto& line : captured.errors) summary += "\n" + line;
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    // The line break after 42 shows that at least one error line follows the values.
    EXPECT_TRUE(contains(result.output, "unsaved, coinDegeri 42\n")) << result.output;
    EXPECT_TRUE(contains(result.output, disk + " is on a read-only file system")) << result.output;
    // On a read-only file system the side files cannot be created, and "No such file" would blame
    // their absence instead of the real cause.
    EXPECT_FALSE(contains(result.output, "No such file")) << result.output;
}

// Room left on the disk besides what the game's own files take.
void leaveFree(const std::string& disk, std::size_t bytes) {
    struct statvfs fs {};
    ::statvfs(disk.c_str(), &fs);
    // Free blocks for ordinary users times the block unit gives bytes. On the 1 MiB disk, asking
    // for 96 KiB writes a filler of all that is available but 98304 bytes.
    const std::size_t available = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
    if (available > bytes) writeFile(disk + "/other-apps", std::string(available - bytes, 'x'));
}

// A run as the game commits it: the best score changes every frame, a coin now and then.
std::string climbAndCollect(const std::string& path, int frames, int& coins, std::size_t& largestJournal) {
    CapturedLog captured;
    auto opened = openStore(path, captured.log);
    // Any other outcome would count memory flushes as successful commits, so the run ends here
    // with the store's own error.
    if (opened.outcome != Outcome::Opened) return "could not open: " + captured.errors.at(0);
    Store& store = *opened.store;
    int failed = 0;
    for (int frame = 0; frame < frames; ++frame) {
        store.setFloat("yuksekSkor", static_cast<float>(frame) * 0.01f);
        // Frames 0, 10, 20 and so on bring a coin, so 500 frames add 50. The count goes back to
        // the caller by reference, to be compared with the file later.
        if (frame % 10 == 0) store.setInt("coinDegeri", ++coins);
        if (!store.flush()) ++failed;
        std::error_code ignored;
        // Measured after each commit, since the journal shrinks again when it is folded in and its
        // size at the end would not show the peak. A missing journal counts as the largest number
        // and not as 0.
        largestJournal =
            std::max<std::size_t>(largestJournal, std::filesystem::file_size(path + "-wal", ignored));
    }
    return std::to_string(failed) + " failed commits, " + std::to_string(captured.errors.size()) + " errors";
}

TEST_F(FullDisk, AJournalThatFillsANearlyFullDiskIsFoldedBackAndEveryCoinIsSaved) {
    const ChildResult result = runOnTinyDisk(disk, 1024 * 1024, [&] {
        makeStoreFile(path);
        // The filler comes after the store file, so the 96 KiB are what is left for the journal
        // and for the database to grow. That is about 23 frames of 4120 bytes, far fewer than the
        // 1500 commits that follow.
        leaveFree(disk, 96 * 1024);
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
    // 4.99 is the score of frame 499 in the second run; 14.99 from the first would mean that the
    // later values were not saved.
    EXPECT_EQ(result.output,
              "0 failed commits, 0 errors; then 0 failed commits, 0 errors; coins in the file all, best "
              "score 4.990000");
}

TEST_F(StoreFile, KeepsItsJournalSmallWhileTheGameCommitsEveryFrame) {
    int coins = 0;
    std::size_t largestJournal = 0;
    // The count of failed commits is compared too, since a journal kept small by refusing commits
    // would be no success.
    EXPECT_EQ(climbAndCollect(path, 3000, coins, largestJournal), "0 failed commits, 0 errors");
    EXPECT_LT(largestJournal, 300u * 1024) << "a journal that grows without bound fills a nearly full phone";
}

// ---- Things that are not a file at the save path: the game must neither hang nor write over them.

struct NotAFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    // The test adds ", not a regular file" to this, so it has to be the end of the path and the
    // kind of thing found there.
    const char* named;  // what the error line calls it
    int coinsRead = 0;  // what the game plays with: the database's values when it can be read
};

// Opening a FIFO can wait forever for the other end, and a folder cannot be opened as a database.
// The side files count as well: SQLite opens them by name, so a good database next to a bad
// journal or index is still refused for saving.
const NotAFileCase kNotAFileCases[] = {
    {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "roket.db is a FIFO"},
    {"FifoAsItsJournal",
     [](const std::string& p) {
         // The database is sound and closed, so its 42 coins can be shown although the journal's
         // name is taken.
         makeStoreFile(p);
         ::mkfifo((p + "-wal").c_str(), 0644);
     },
     "roket.db-wal is a FIFO", 42},
    {"FolderAsItsIndex",
     [](const std::string& p) {
         // A folder cannot serve as the shared index, but the values in the database remain
         // readable without it.
         makeStoreFile(p);
         std::filesystem::create_directory(p + "-shm");
     },
     "roket.db-shm is a folder", 42},
    {"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "roket.db is a folder"},
    {"LinkToAFifo",
     [](const std::string& p) {
         ::mkfifo((p + ".fifo").c_str(), 0644);
         // The error must name a FIFO, so the check has to follow the link to what it points at; a
         // check of the link itself would miss the danger of waiting.
         std::filesystem::create_symlink(p + ".fifo", p);
     },
     "roket.db is a FIFO"},
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class NotAFileAtTheSavePath : public StoreFile, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileAtTheSavePath, IsRefusedInOneLineAndTheGamePlaysFromMemory) {
    GetParam().make(path);
    // runUnprivileged() is the helper that runs a body in a child, where a hang can be ended.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ::chmod(entry.path().c_str(), 0777);
    ::chmod(folder.path().c_str(), 0777);
    // The open happens in a child because a hang there can be ended by the alarm, whose signal
    // kills a process that does not handle it.
    const ChildResult result = runUnprivileged([&] {
        ::alarm(20);  // a hang ends the child, and the test with it
        CapturedLog log;
        auto opened = openStore(path, log.log);
        // The value is read before 3 is set, so it shows what came from the file and not what the
        // game wrote.
        const int coins = opened.store->getInt("coinDegeri");
        opened.store->setInt("coinDegeri", 3);
        opened.store->flush();
        std::string summary = std::string(outcomeName(opened.outcome)) + ", " +
                              std::to_string(log.errors.size()) + " error, " + std::to_string(coins) + " coins";
        for (const auto& line : log.errors) summary += "\n" + line;
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    // The start of the text fixes outcome, error count and coins together; the error line itself
    // follows after the line break.
    EXPECT_TRUE(result.output.starts_with("unsaved, 1 error, " + std::to_string(GetParam().coinsRead) + " coins\n"))
        << result.output;
    EXPECT_TRUE(contains(result.output, std::string(GetParam().named) + ", not a regular file"))
        << result.output;
    // Whatever stands at the path was not made by the game, so it is not renamed as a damaged save
    // either.
    EXPECT_TRUE(filesContaining(folder.path(), ".damaged-").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAFileAtTheSavePath, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A journal left by a game that stopped without closing its file (killed, or a flat battery).

constexpr std::size_t kWalHeader = 32;
// Each frame of the journal is a 24-byte header followed by one 4096-byte page. Six frames after
// the 32-byte journal header make 32 + 6 * 4120 = 24752 bytes.
constexpr std::size_t kFrame = 24 + 4096;

// Commits the coin totals 1 to `commits`, one commit each, and stops without closing: the journal
// keeps every commit, none folded into the database yet.
void leaveJournalOfCoinCommits(const std::string& path, int commits) {
    // The commits are made in a child because only a process that ends without closing leaves its
    // journal behind; a store destroyed in this process would fold it in.
    const pid_t child = ::fork();
    if (child == 0) {
        Log quiet;
        auto opened = openStore(path, quiet);
        for (int coins = 1; coins <= commits; ++coins) {
            opened.store->setInt("coinDegeri", coins);
            // _exit() runs no destructors, so neither the store nor the test objects copied by
            // fork() are cleaned up in the child. Status 1 reports a failed commit.
            if (!opened.store->flush()) ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The parent has waited by now, so the child's locks on the file are gone. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void changeByte(const std::string& file, std::size_t offset) {
    std::string bytes = readFile(file);
    // Without this check an offset past the end would write outside the string. The file keeps its
    // length, since one byte is only replaced.
    ASSERT_LT(offset, bytes.size());
    // XOR with a value other than zero changes the byte whatever it was, so no case can turn out
    // to be undamaged by chance.
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    writeFile(file, bytes);
}

struct JournalCase {
    const char* name;
    std::vector<std::size_t> changedBytes;  // in the -wal file
    int lostChanges;  // commits lost, the damaged one included; 0 for a last commit; -1 for nothing dropped
    // Not always 6 minus lostChanges: with the last commit damaged, lostChanges is 0 but the game
    // goes on with 5.
    int coinsAfter;                         // what the game goes on with
};

// Opening folds the journal in, so the journal holds just the six commits, one frame each: frame i
// holds the coin total i + 1.
std::size_t inFrame(int frame, std::size_t offset) { return kWalHeader + frame * kFrame + offset; }

// Each frame's checksum builds on those before it, so recovery stops at the first bad frame even
// if later ones are whole. Damage in frame 3 leaves frames 0 to 2, that is 3 coins, and loses the
// totals 4, 5 and 6. Damage in the journal's own header loses all six, and the database below has
// no coins yet.
const JournalCase kJournalCases[] = {
    {"IntactJournal", {}, -1, 6},
    {"OneByteChangedInAMiddleFrame", {inFrame(3, 24 + 2000)}, 3, 3},
    {"OneByteChangedInAFrameHeader", {inFrame(3, 5)}, 3, 3},
    {"ChecksumOfAFrameChanged", {inFrame(3, 17)}, 3, 3},
    // The rule is any commit dropped, not several: exactly one whole commit after the damage.
    {"OneWholeCommitAfterTheDamage", {inFrame(4, 24 + 100)}, 2, 4},
    {"OneByteChangedInTheJournalHeader", {12}, 6, 0},
    {"SaltsOfTheJournalHeaderChanged", {16, 17, 18, 19, 20, 21, 22, 23}, 6, 0},
    {"ChecksumOfTheJournalHeaderChanged", {26}, 6, 0},
    // A purchase's commit damaged in place, or cut short by a crash: recovery drops one commit that
    // may have been acknowledged. A copy costs little.
    {"LastCommitDamaged", {inFrame(5, 24 + 4000)}, 0, 5},
};

void PrintTo(const JournalCase& c, std::ostream* out) { *out << c.name; }

class JournalOfAStoppedGame : public StoreFile, public ::testing::WithParamInterface<JournalCase> {};

// The copy has to be made before SQLite opens the file, because recovery discards the frames it
// does not accept and the next commits write over them.
TEST_P(JournalOfAStoppedGame, ThatRecoveryWouldCutShortIsCopiedAsideBeforeItIsOpened) {
    const JournalCase& c = GetParam();
    leaveJournalOfCoinCommits(path, 6);
    const std::string wal = path + "-wal";
    // The table's offsets hold only if each commit took exactly one frame, so that is made sure of
    // before any byte is changed.
    ASSERT_EQ(std::filesystem::file_size(wal), kWalHeader + 6 * kFrame);
    for (const std::size_t offset : c.changedBytes) changeByte(wal, offset);
    // Both files are read before open(), which folds the journal in and so changes them both.
    const std::string damagedWal = readFile(wal);
    const std::string database = readFile(path);

    auto opened = open();
    // Prints one line per case for a person to read. A log line is cut at its first semicolon; if
    // it has none, find() returns npos and substr() keeps it all.
    std::printf("[ figure ] %-34s coins %d of 6, copy %s, %zu error / %zu lines%s%s\n", c.name,
                opened.store->getInt("coinDegeri"), opened.journalKeptAt.empty() ? "none" : "kept",
                captured.errors.size(), captured.lines.size(), captured.lines.empty() ? "" : ": ",
                captured.lines.empty() ? "" : captured.lines[0].substr(0, captured.lines[0].find(';')).c_str());
    EXPECT_EQ(outcomeName(opened.outcome), std::string("opened"));
    EXPECT_EQ(opened.store->getInt("coinDegeri"), c.coinsAfter);
    // For an undamaged journal, recovery is routine: no copy is made and nothing at all is logged.
    if (c.lostChanges < 0) {
        EXPECT_TRUE(opened.journalKeptAt.empty());
        EXPECT_TRUE(captured.lines.empty());
        return;
    }
    ASSERT_FALSE(opened.journalKeptAt.empty());
    ASSERT_EQ(captured.lines.size(), 1u);
    const std::string& line = captured.lines[0];
    // A bad last commit is also what an ordinary crash in the middle of a write leaves, so it is
    // logged but not as an error. Damage before the last commit is an error.
    EXPECT_EQ(captured.errors.size(), c.lostChanges > 0 ? 1u : 0u) << line;
    if (c.lostChanges > 0) {
        EXPECT_TRUE(contains(line, "journal of " + path + " is damaged")) << line;
        // The text stops at "change", so it matches one change as well as several.
        EXPECT_TRUE(contains(line, " and " + std::to_string(c.lostChanges) + " saved change")) << line;
    } else {
        EXPECT_TRUE(contains(line, "last change in the journal of " + path)) << line;
    }
    EXPECT_TRUE(contains(line, opened.journalKeptAt)) << line;
    // A further commit and a close alter the save's own files. A copy that shared their contents,
    // such as a hard link, would change with them.
    opened.store->setInt("coinDegeri", 100);
    ASSERT_TRUE(opened.store->flush());
    opened.store.reset();  // closing folds the journal in and deletes it: the copy must stay as found
    EXPECT_TRUE(readFile(opened.journalKeptAt + "-wal") == damagedWal);
    EXPECT_TRUE(readFile(opened.journalKeptAt) == database);
    // The earlier close left no journal, so a damage once dealt with is not copied again at each
    // launch.
    EXPECT_EQ(open().journalKeptAt, "") << "the next launch finds nothing more to keep";
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalOfAStoppedGame, ::testing::ValuesIn(kJournalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFile, KeepsOnlyTheNewestFewCopiesOfDamagedJournals) {
    std::vector<std::string> kept;
    // Each round opens the save again in a child, adds three commits and damages the last, so each
    // open in this test has one commit to drop and makes one copy.
    for (int round = 0; round < 5; ++round) {
        leaveJournalOfCoinCommits(path, 3);
        changeByte(path + "-wal", inFrame(2, 24 + 10));
        // The store is a temporary and is closed at the end of the statement; otherwise the next
        // round's child would find the save in use.
        kept.push_back(open().journalKeptAt);
        ASSERT_FALSE(kept.back().empty());
    }
    std::vector<std::string> copies;
    for (const std::string& name : filesContaining(folder.path(), ".unrecovered-"))
        if (!name.ends_with("-wal")) copies.push_back(name);
    EXPECT_EQ(copies.size(), 3u);
    // Rounds 2, 3 and 4 are the newest three. With the count above, this also means that round 1
    // is gone, though only round 0 is checked by name.
    for (int newest = 2; newest < 5; ++newest) {
        EXPECT_TRUE(exists(kept[newest])) << kept[newest];
        EXPECT_TRUE(exists(kept[newest] + "-wal")) << kept[newest];
    }
    EXPECT_FALSE(exists(kept[0]));
    EXPECT_FALSE(exists(kept[0] + "-wal"));
}

TEST_F(StoreFile, ACopyCutShortByAKillIsRemovedInItsTurn) {
    // A game killed while it copied left the database's copy without its journal (found by the
    // kill rounds: such halves were never counted, so they piled up beside the save).
    const std::string half = path + ".unrecovered-20000101-000000";
    writeFile(half, "half a copy");
    // Three new copies fill the places there are, so the half copy, as the fourth and oldest, has
    // to go.
    for (int round = 0; round < 3; ++round) {
        leaveJournalOfCoinCommits(path, 3);
        changeByte(path + "-wal", inFrame(2, 24 + 10));
        ASSERT_FALSE(open().journalKeptAt.empty());
    }
    EXPECT_FALSE(exists(half)) << "the oldest copy, whole or not, makes room for the newest";
    // Three copies of two files each make six at most; a half that was not counted would add a
    // seventh.
    EXPECT_LE(filesContaining(folder.path(), ".unrecovered-").size(), 6u);
}

// ---- A second copy of the game on the same save.

TEST_F(StoreFile, ASecondCopyOfTheGamePlaysFromMemoryAndNoCoinOfTheFirstIsLost) {
    makeStoreFile(path);
    // This store stays open through the loop below, which is what makes the save busy for the
    // second one.
    auto first = open();
    first.store->setInt("coinDegeri", 500);
    ASSERT_TRUE(first.store->flush());

    // The second store logs to its own object, so the test can ask for silence from the first and
    // exactly one line from the second.
    CapturedLog secondLog;
    auto second = openStore(path, secondLog.log);
    EXPECT_EQ(outcomeName(second.outcome), std::string("unsaved"));
    EXPECT_TRUE(second.inUseElsewhere);
    EXPECT_EQ(second.store->getInt("coinDegeri"), 500) << "plays with what the first copy has saved";
    ASSERT_EQ(secondLog.lines.size(), 1u);
    EXPECT_TRUE(contains(secondLog.lines[0], "already open")) << secondLog.lines[0];
    // The two take turns with different totals: the first ends at 550, the second at 60. If a
    // flush of the second ever reached the file, one of its values could replace a coin of the
    // first.
    for (int coins = 1; coins <= 50; ++coins) {
        first.store->setInt("coinDegeri", 500 + coins);
        second.store->setInt("coinDegeri", 10 + coins);
        ASSERT_TRUE(first.store->flush());
        second.store->flush();
    }
    // The second closes while the first still has the save open, so its closing must not disturb
    // the journal the first is using.
    second.store.reset();
    first.store.reset();
    EXPECT_TRUE(captured.errors.empty());
    EXPECT_EQ(secondLog.lines.size(), 1u);
    // The value comes from a fresh store after both have closed, so it is what the file holds and
    // not what either of them remembered.
    EXPECT_EQ(open().store->getInt("coinDegeri"), 550);
}

// Some file locks belong to a process and do not hold within it, so finding the save in use has to
// be tested both inside one process and, here, between two.
TEST_F(StoreFile, ACopyOfTheGameInAnotherProcessFindsTheSaveInUse) {
    makeStoreFile(path);
    auto first = open();
    // The child gets a copy of first through fork() but never uses it, and leaves by _exit() so
    // that this copy is not closed there.
    const pid_t child = ::fork();
    if (child == 0) {
        Log quiet;
        auto second = openStore(path, quiet);
        ::_exit(second.outcome == Outcome::Unsaved && second.inUseElsewhere &&
                        second.store->getInt("coinDegeri") == 42
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child cannot report through gtest in this process, so its checks come back as the exit
    // status: 0 only if the outcome, the flag and the 42 coins were all right.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace roket

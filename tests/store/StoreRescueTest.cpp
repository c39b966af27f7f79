// Damaged store files: moved aside untouched with their journals, never over an earlier one, and
// the game starts empty in a new file.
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
#include <set>

#include "StoreFileTest.h"
#include "platform/store/StoreRescue.h"

namespace roket {
namespace {

using namespace storetest;

// ---- Damaged files: moved aside with their journals, and the game starts empty in a new file.

struct DamagedCase {
    const char* name;
    // Leaves the damage at `path`, in some cases with "-wal" and "-shm" files beside it, or with a
    // journal alone.
    std::function<void(const std::string& path)> make;
};

// `row` is a whole SQL tuple of key, kind and value. The file is a sound SQLite database with the
// game's own table, so only the content of the row can give it away.
void storeRow(const std::string& path, const std::string& row) {
    execSql(path, std::string(kSchema) + "INSERT INTO store VALUES " + row + ";");
}

// The cases run from files that are no database, through broken pages, to sound databases with
// unusable rows. Of the rows, 4294967296 is above the 32-bit maximum 2147483647, 1e300 is beyond
// the largest float, and 0.1 as a double changes when narrowed to a float, so none can be loaded
// exactly.
const DamagedCase kDamagedCases[] = {
    {"OneByte", [](const std::string& p) { writeFile(p, "x"); }},
    {"NotADatabase",
     [](const std::string& p) { writeFile(p, "coinDegeri = 100000\nthese are notes, not a store\n"); }},
    {"Garbage", [](const std::string& p) { writeFile(p, garbage(8192)); }},
    {"OnlyTheHeaderOfADatabase",
     [](const std::string& p) { writeFile(p, std::string("SQLite format 3\0", 16) + garbage(84)); }},
    {"TruncatedDatabase",
     [](const std::string& p) {
         makeStoreFile(p, 400);
         // The header at the front survives, but half of the pages it speaks of are gone.
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"OverwrittenPage",
     [](const std::string& p) {
         makeStoreFile(p, 400);
         std::string bytes = readFile(p);
         // Overwrites bytes 12488 to 13487, which with 4096-byte pages lie inside the fourth page.
         // The size and the header stay as they were, so the damage shows only when that page is
         // read. The file must be longer than the offset, or replace() throws.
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
         // The table is written out here with a `value` column that accepts NULL, so that the row
         // can be stored at all.
         execSql(p,
                 "CREATE TABLE store(key TEXT PRIMARY KEY, kind INTEGER, value);"
                 "INSERT INTO store VALUES ('coinDegeri', 0, NULL);");
     }},
    {"OtherTableLayout",
     [](const std::string& p) {
         // The table has the expected name but other columns, so finding a table called store is
         // not enough to accept the file.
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
             RawConnection writer(p);
             // With automatic checkpoints off, the update stays in the journal. The journal is
             // copied while the connection is open, because closing the last connection folds it
             // into the database and deletes it.
             writer.exec(
                 "PRAGMA wal_autocheckpoint = 0; UPDATE store SET value = 43 WHERE key = 'coinDegeri';");
             std::filesystem::copy_file(p + "-wal", wal);
         }
         // Put back under its real name only after the writer has closed, so that SQLite does not
         // remove it.
         std::filesystem::rename(wal, p + "-wal");
         std::string bytes = readFile(p);
         bytes.replace(3 * 4096 + 200, 1000, garbage(1000));
         writeFile(p, bytes);
     }},
    {"JournalWithoutItsDatabase", [](const std::string& p) { writeFile(p + "-wal", garbage(4096 + 32)); }},
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedStoreFile : public StoreFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreFile, IsMovedAsideUntouchedAndTheGameStartsEmptyInANewFile) {
    GetParam().make(path);
    // The -shm file is only an index that SQLite rebuilds from the others; what it holds does not matter.
    std::map<std::string, std::string> before;
    // Only files that exist are recorded, so the later comparison asks for no journal that was
    // never there.
    for (const char* suffix : {"", "-wal"})
        if (exists(path + suffix)) before[suffix] = readFile(path + suffix);
    const bool hadShm = exists(path + "-shm");

    auto opened = open();
    // Stops the test here if nothing was moved, since the checks below need the new name.
    ASSERT_EQ(outcomeName(opened.outcome), std::string("moved aside"));
    const std::string moved = opened.movedAsideTo;
    ASSERT_TRUE(contains(moved, path + ".damaged-")) << moved;
    EXPECT_TRUE(opened.store->ints().empty());
    EXPECT_TRUE(opened.store->floats().empty());
    // One line must tell the player both which file was damaged and where it went.
    ASSERT_EQ(captured.errors.size(), 1u);
    EXPECT_TRUE(contains(captured.errors[0], path)) << captured.errors[0];
    EXPECT_TRUE(contains(captured.errors[0], moved)) << captured.errors[0];

    opened.store->setInt("coinDegeri", 5);
    EXPECT_TRUE(opened.store->flush());
    // Closing comes before the comparison, so anything the new store might write into the moved
    // files would show, and before the reopening, which would otherwise find the save in use.
    opened.store.reset();
    // Each journal is looked for under the moved name plus its own suffix: SQLite finds a journal
    // only by that name, so the set stays usable together.
    for (const auto& [suffix, bytes] : before)
        EXPECT_TRUE(readFile(moved + suffix) == bytes)
            << "the damaged file" << suffix << " must stay as it was";
    if (hadShm) {
        EXPECT_TRUE(exists(moved + "-shm"));
    }

    auto reopened = open();
    EXPECT_EQ(outcomeName(reopened.outcome), std::string("opened"));
    EXPECT_EQ(reopened.store->getInt("coinDegeri"), 5);
    // Still the one line from the first opening: the new file opens without a complaint.
    EXPECT_EQ(captured.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StoreFile, ASecondDamagedFileNeverTakesTheNameOfTheFirst) {
    writeFile(path, "first damaged file");
    // The result is a temporary, so its store is closed at the end of this statement and the path
    // can be written again on the next line.
    const std::string first = open().movedAsideTo;
    writeFile(path, "second damaged file");
    const std::string second = open().movedAsideTo;
    ASSERT_NE(first, second);
    EXPECT_EQ(readFile(first), "first damaged file");
    EXPECT_EQ(readFile(second), "second damaged file");
}

TEST_F(StoreFile, SixLaunchesOnADamagedSaveKeepTheNewestThreeDamagedFiles) {
    std::vector<std::string> moved;
    for (int launch = 0; launch < 6; ++launch) {
        // A file that keeps coming back damaged (a tool or a sync that writes it over again).
        writeFile(path, "damaged " + std::to_string(launch));
        writeFile(path + "-wal", "journal " + std::to_string(launch));
        writeFile(path + "-shm", "index");
        moved.push_back(open().movedAsideTo);
        ASSERT_FALSE(moved.back().empty());
    }
    std::set<std::string> sets;
    // Both suffixes are four characters long, so cutting them off brings a database, its journal
    // and its index down to one name, and the set counts rescues instead of files.
    for (const std::string& name : filesContaining(folder.path(), ".damaged-"))
        sets.insert(name.ends_with("-wal") || name.ends_with("-shm") ? name.substr(0, name.size() - 4)
                                                                     : name);
    EXPECT_EQ(sets.size(), kCopiesKept);
    for (std::size_t launch = 0; launch < moved.size(); ++launch) {
        // With kCopiesKept at 3 and six launches, launch 2 gives 5 >= 6 and is gone, while launch
        // 3 gives 6 >= 6 and stays. A set is kept or removed as a whole, with all three files.
        const bool newest = launch + kCopiesKept >= moved.size();
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(exists(moved[launch] + suffix), newest) << moved[launch] << suffix;
    }
    EXPECT_EQ(readFile(moved.back()), "damaged 5");
    // Shares the ".damaged-" part of the name and is there before one more rescue, which has older
    // sets to remove and must pass over it.
    writeFile(path + ".damaged-by-hand", "someone else's");
    writeFile(path, "damaged again");
    ASSERT_FALSE(open().movedAsideTo.empty());
    EXPECT_TRUE(exists(path + ".damaged-by-hand")) << "files that only look like a moved one stay";
}

// ---- The rescue alone: files moved or copied as they are, never over another.

TEST_F(StoreFile, MovingAsideTakesTheFileWithItsJournalsAsTheyAreAndNeverAnEarlierName) {
    const std::map<std::string, std::string> files = {
        {"", "database bytes"}, {"-wal", "journal"}, {"-shm", "index"}};
    std::vector<std::string> moved;
    // Rounds 0 and 1 have all three files and round 2 the database alone, so the move is tried
    // with and without journals. The round number in the bytes shows which round a moved file came
    // from.
    for (int round = 0; round < 3; ++round) {
        for (const auto& [suffix, bytes] : files)
            if (round < 2 || suffix.empty()) writeFile(path + suffix, bytes + std::to_string(round));
        std::string movedTo, why;
        ASSERT_TRUE(moveAside(path, movedTo, why)) << why;
        EXPECT_TRUE(why.empty()) << why;
        for (const auto& [suffix, bytes] : files) {
            EXPECT_FALSE(exists(path + suffix)) << suffix;
            if (round < 2 || suffix.empty())
                EXPECT_EQ(readFile(movedTo + suffix), bytes + std::to_string(round)) << movedTo << suffix;
            else
                EXPECT_FALSE(exists(movedTo + suffix)) << "a journal that was not there is not made up";
        }
        EXPECT_TRUE(contains(movedTo, path + ".damaged-")) << movedTo;
        moved.push_back(movedTo);
    }
    // The rounds follow one another at once, so the names must differ even for moves made in quick
    // succession.
    EXPECT_EQ(std::set<std::string>(moved.begin(), moved.end()).size(), 3u) << "each on a name of its own";
}

TEST_F(StoreFile, AKeptJournalCopyLeavesTheFileAsItIsAndOnlyTheNewestFewStay) {
    writeFile(path, "database");
    std::vector<std::string> kept;
    // Two rounds more than are kept, so the oldest two copies must be removed; with a limit of 3,
    // rounds 0 and 1 go and 2 to 4 stay.
    for (std::size_t round = 0; round < kCopiesKept + 2; ++round) {
        writeFile(path + "-wal", "journal " + std::to_string(round));
        std::string keptAt, why;
        ASSERT_TRUE(keepUnrecoverableJournal(path, keptAt, why)) << why;
        EXPECT_EQ(readFile(keptAt), "database");
        EXPECT_EQ(readFile(keptAt + "-wal"), "journal " + std::to_string(round));
        kept.push_back(keptAt);
    }
    // Unlike a move, keeping a copy leaves the database and its journal in place; the journal is
    // the one of the last round, kCopiesKept + 1.
    EXPECT_EQ(readFile(path), "database");
    EXPECT_EQ(readFile(path + "-wal"), "journal " + std::to_string(kCopiesKept + 1));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const bool newest = i + kCopiesKept >= kept.size();
        EXPECT_EQ(exists(kept[i]), newest) << kept[i];
        EXPECT_EQ(exists(kept[i] + "-wal"), newest) << kept[i];
    }
    // Files that only look like copies are not the rescue's to remove.
    writeFile(path + ".unrecovered-not-a-copy-wal", "someone else's");
    std::string keptAt, why;
    // One more copy makes the rescue clear out old ones again, this time with the lookalike
    // present.
    ASSERT_TRUE(keepUnrecoverableJournal(path, keptAt, why)) << why;
    EXPECT_TRUE(exists(path + ".unrecovered-not-a-copy-wal"));
}

// The database can be read and the journal is missing, so the call must fail, name the journal in
// `why`, leave `keptAt` empty and leave no copy of the database behind.
TEST_F(StoreFile, AJournalCopyWithoutAJournalFailsAndLeavesNoHalfCopy) {
    writeFile(path, "database");
    std::string keptAt, why;
    EXPECT_FALSE(keepUnrecoverableJournal(path, keptAt, why));
    EXPECT_TRUE(contains(why, "cannot read " + path + "-wal")) << why;
    EXPECT_TRUE(keptAt.empty());
    EXPECT_TRUE(filesContaining(folder.path(), ".unrecovered-").empty());
}

}  // namespace
}  // namespace roket

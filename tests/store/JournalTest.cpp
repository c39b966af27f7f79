// A journal left by a game that stopped without closing its file: whatever recovery would drop is
// copied aside before the file is opened, and only the newest few copies are kept.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <random>

#include "StoreFileTest.h"
#include "platform/store/Journal.h"

namespace roket {
namespace {

using namespace storetest;

// ---- A journal left by a game that stopped without closing its file (killed, or a flat battery).

constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrame = 24 + 4096;

// Commits the coin totals 1 to `commits`, one commit each, and stops without closing: the journal
// keeps every commit, none folded into the database yet.
void leaveJournalOfCoinCommits(const std::string& path, int commits) {
    const pid_t child = ::fork();
    if (child == 0) {
        Log quiet;
        auto opened = openStore(path, quiet);
        for (int coins = 1; coins <= commits; ++coins) {
            opened.store->setInt("coinDegeri", coins);
            if (!opened.store->flush()) ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void changeByte(const std::string& file, std::size_t offset) {
    std::string bytes = readFile(file);
    ASSERT_LT(offset, bytes.size());
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    writeFile(file, bytes);
}

// A damaged header that leaves no frame readable: the journal's changes cannot even be counted.
constexpr int kUncounted = -2;

struct JournalCase {
    const char* name;
    std::vector<std::size_t> changedBytes;  // in the -wal file
    // commits lost, the damaged one included; 0 for a last commit; -1 for nothing dropped; kUncounted
    int lostChanges;
    int coinsAfter;  // what the game goes on with
    // Any other damage, done to the -wal file's bytes after the changed bytes.
    void (*reshape)(std::string& wal) = nullptr;
};

// Opening folds the journal in, so the journal holds just the six commits, one frame each: frame i
// holds the coin total i + 1.
std::size_t inFrame(int frame, std::size_t offset) { return kWalHeader + frame * kFrame + offset; }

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
    // The checksums do not cover the salts: a last frame with damaged salts is no leftover of an
    // earlier use of the file, whose salts would differ too.
    {"SaltsOfTheLastFrameChanged", {inFrame(5, 8), inFrame(5, 12)}, 0, 5},
    {"SecondSaltOfTheLastFrameChanged", {inFrame(5, 13)}, 0, 5},
    {"TornTail", {}, 0, 5, [](std::string& wal) { wal.resize(wal.size() - 1000); }},
    {"TornTailInsideAFrameHeader",
     {},
     0,
     5,
     [](std::string& wal) { wal.resize(kWalHeader + 5 * kFrame + 10); }},
    // The magic's low bit says in which order the checksums read their words.
    {"MagicOfTheJournalHeaderChanged", {0}, 6, 0},
    {"ByteOrderBitOfTheMagicChanged",
     {},
     6,
     0,
     [](std::string& wal) { wal[3] = static_cast<char>(wal[3] ^ 1); }},
    {"PageSizeOfTheJournalHeaderChanged",
     {},
     6,
     0,
     [](std::string& wal) { wal.replace(8, 4, "\0\0\x20\0", 4); }},
    {"AllZeroJournal", {}, kUncounted, 0, [](std::string& wal) { wal.assign(wal.size(), '\0'); }},
    {"NoiseForAJournal", {}, kUncounted, 0, [](std::string& wal) { wal = garbage(wal.size()); }},
};

void damageJournal(const JournalCase& c, const std::string& wal) {
    for (const std::size_t offset : c.changedBytes) changeByte(wal, offset);
    if (!c.reshape) return;
    std::string bytes = readFile(wal);
    c.reshape(bytes);
    writeFile(wal, bytes);
}

void PrintTo(const JournalCase& c, std::ostream* out) { *out << c.name; }

class JournalOfAStoppedGame : public StoreFile, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(JournalOfAStoppedGame, ThatRecoveryWouldCutShortIsCopiedAsideBeforeItIsOpened) {
    const JournalCase& c = GetParam();
    leaveJournalOfCoinCommits(path, 6);
    const std::string wal = path + "-wal";
    ASSERT_EQ(std::filesystem::file_size(wal), kWalHeader + 6 * kFrame);
    damageJournal(c, wal);
    const std::string damagedWal = readFile(wal);
    const std::string database = readFile(path);

    auto opened = open();
    std::printf(
        "[ figure ] %-34s coins %d of 6, copy %s, %zu error / %zu lines%s%s\n", c.name,
        opened.store->getInt("coinDegeri"), opened.journalKeptAt.empty() ? "none" : "kept",
        captured.errors.size(), captured.lines.size(), captured.lines.empty() ? "" : ": ",
        captured.lines.empty() ? "" : captured.lines[0].substr(0, captured.lines[0].find(';')).c_str());
    EXPECT_EQ(outcomeName(opened.outcome), std::string("opened"));
    EXPECT_EQ(opened.store->getInt("coinDegeri"), c.coinsAfter);
    if (c.lostChanges == -1) {
        EXPECT_TRUE(opened.journalKeptAt.empty());
        EXPECT_TRUE(captured.lines.empty());
        return;
    }
    ASSERT_FALSE(opened.journalKeptAt.empty());
    ASSERT_EQ(captured.lines.size(), 1u);
    const std::string& line = captured.lines[0];
    EXPECT_EQ(captured.errors.size(), c.lostChanges > 0 || c.lostChanges == kUncounted ? 1u : 0u) << line;
    if (c.lostChanges == kUncounted) {
        EXPECT_TRUE(contains(line, "journal of " + path + " is damaged (its header)")) << line;
        EXPECT_TRUE(contains(line, "whatever changes it held cannot be read")) << line;
    } else if (c.lostChanges > 0) {
        EXPECT_TRUE(contains(line, "journal of " + path + " is damaged")) << line;
        EXPECT_TRUE(contains(line, " and " + std::to_string(c.lostChanges) + " saved change")) << line;
    } else {
        EXPECT_TRUE(contains(line, "last change in the journal of " + path)) << line;
    }
    EXPECT_TRUE(contains(line, opened.journalKeptAt)) << line;
    opened.store->setInt("coinDegeri", 100);
    ASSERT_TRUE(opened.store->flush());
    opened.store.reset();  // closing folds the journal in and deletes it: the copy must stay as found
    EXPECT_TRUE(readFile(opened.journalKeptAt + "-wal") == damagedWal);
    EXPECT_TRUE(readFile(opened.journalKeptAt) == database);
    EXPECT_EQ(open().journalKeptAt, "") << "the next launch finds nothing more to keep";
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalOfAStoppedGame, ::testing::ValuesIn(kJournalCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The reader alone, on the same journals: what recovery would drop, counted before SQLite opens them.
class JournalReader : public StoreFile, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(JournalReader, CountsTheFramesAndCommitsRecoveryWouldDrop) {
    const JournalCase& c = GetParam();
    leaveJournalOfCoinCommits(path, 6);
    const std::string wal = path + "-wal";
    damageJournal(c, wal);
    const std::string bytes = readFile(wal);
    const JournalVerdict verdict =
        judgeJournal(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Recovery keeps the frames of the commits the game goes on with, one frame a commit.
    EXPECT_EQ(verdict.droppedFrames, 6 - c.coinsAfter);
    EXPECT_EQ(verdict.lostChanges(), c.lostChanges < 0 ? 0 : c.lostChanges);
    EXPECT_EQ(verdict.damagedFrame, c.lostChanges >= 0 && c.coinsAfter > 0);
    EXPECT_EQ(verdict.damagedHeader, c.lostChanges != -1 && c.coinsAfter == 0);
    const JournalVerdict fromFile = judgeJournalFile(wal);
    EXPECT_EQ(fromFile.droppedFrames, verdict.droppedFrames);
    EXPECT_EQ(fromFile.droppedCommits, verdict.droppedCommits);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalReader, ::testing::ValuesIn(kJournalCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StoreFile, FramesLeftFromAnEarlierUseOfTheJournalAreNoDamage) {
    // Past 64 pages the journal is folded in and written again from its start, over frames of the
    // earlier round that stay behind it (and the file is cut at 256 KB, inside a frame).
    leaveJournalOfCoinCommits(path, 70);
    const std::string wal = path + "-wal";
    const auto size = std::filesystem::file_size(wal);
    std::printf("[ figure ] journal of %zu bytes, %zu whole frames, %zu bytes of a frame after them\n",
                static_cast<std::size_t>(size), static_cast<std::size_t>((size - kWalHeader) / kFrame),
                static_cast<std::size_t>((size - kWalHeader) % kFrame));
    ASSERT_GT(size, kWalHeader + 20 * kFrame) << "the journal holds frames of the earlier round";
    EXPECT_EQ(judgeJournalFile(wal).droppedFrames, 0);
    auto opened = open();
    EXPECT_EQ(opened.store->getInt("coinDegeri"), 70);
    EXPECT_TRUE(opened.journalKeptAt.empty());
    EXPECT_TRUE(captured.lines.empty()) << captured.lines[0];
}

TEST(JournalFile, FindsNothingToDropInWhatIsNoJournal) {
    TempFolder folder;
    EXPECT_EQ(judgeJournalFile(folder.file("absent-wal")).droppedFrames, 0);
    const std::string fifo = folder.file("fifo-wal");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(judgeJournalFile(fifo).droppedFrames, 0) << "and it returns at once, never waiting on a FIFO";
    EXPECT_EQ(judgeJournal(nullptr, 0).droppedFrames, 0) << "an empty journal, as the game leaves it";
    // Too short for a frame, or even for a header: no journal the game wrote, and nothing in it
    // can be read.
    for (const std::size_t size : {40, 20}) {
        const std::string tooShort(size, '\x7f');
        const JournalVerdict verdict =
            judgeJournal(reinterpret_cast<const unsigned char*>(tooShort.data()), tooShort.size());
        EXPECT_TRUE(verdict.damagedHeader) << size;
        EXPECT_GT(verdict.droppedFrames, 0) << size;
    }
}

// Seeded random damage to a journal of six commits (bytes changed, a range zeroed, the file cut
// anywhere): the reader counts exactly the frames SQLite's own recovery drops, so no commit is lost
// without a word. Only a cut exactly between two frames leaves no trace to find.
TEST_F(StoreFile, RandomDamageIsCountedFrameForFrameAsRecoveryDropsIt) {
    leaveJournalOfCoinCommits(path, 6);
    const std::string journal = readFile(path + "-wal");
    const std::string database = readFile(path);
    std::mt19937 random(20270104);
    auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int said = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        std::string bytes = journal;
        std::string what;
        switch (below(4)) {
            case 0:
            case 1: {
                const std::size_t changes = 1 + below(3);
                for (std::size_t i = 0; i < changes; ++i) {
                    const std::size_t at = below(bytes.size());
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 + below(255)));
                    what += "byte " + std::to_string(at) + " changed; ";
                }
                break;
            }
            case 2: {
                const std::size_t at = below(bytes.size()), length = 1 + below(64);
                for (std::size_t i = at; i < std::min(bytes.size(), at + length); ++i) bytes[i] = '\0';
                what = std::to_string(length) + " bytes zeroed at " + std::to_string(at);
                break;
            }
            default: {
                bytes.resize(kWalHeader + 1 + below(bytes.size() - kWalHeader - 1));
                what = "cut to " + std::to_string(bytes.size()) + " bytes";
                break;
            }
        }
        const std::string copy = folder.file("copy.db");
        writeFile(copy, database);
        writeFile(copy + "-wal", bytes);
        int coins = 0;
        {
            RawConnection recovery(copy);
            const auto found = recovery.column("SELECT value FROM store WHERE key = 'coinDegeri'");
            coins = found.empty() ? 0 : std::stoi(found[0]);
        }
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
        const std::size_t present = (bytes.size() - kWalHeader + kFrame - 1) / kFrame;
        const JournalVerdict verdict =
            judgeJournal(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        said += verdict.droppedFrames > 0;
        EXPECT_EQ(verdict.droppedFrames, static_cast<int>(present) - coins)
            << "round " << round << ": " << what << "; recovery kept " << coins << " of 6 commits";
        if (HasFailure()) break;
    }
    std::printf("[ figure ] %d rounds of random damage, %d said\n", kRounds, said);
}

TEST_F(StoreFile, KeepsOnlyTheNewestFewCopiesOfDamagedJournals) {
    std::vector<std::string> kept;
    for (int round = 0; round < 5; ++round) {
        leaveJournalOfCoinCommits(path, 3);
        changeByte(path + "-wal", inFrame(2, 24 + 10));
        kept.push_back(open().journalKeptAt);
        ASSERT_FALSE(kept.back().empty());
    }
    std::vector<std::string> copies;
    for (const std::string& name : filesContaining(folder.path(), ".unrecovered-"))
        if (!name.ends_with("-wal")) copies.push_back(name);
    EXPECT_EQ(copies.size(), 3u);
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
    for (int round = 0; round < 3; ++round) {
        leaveJournalOfCoinCommits(path, 3);
        changeByte(path + "-wal", inFrame(2, 24 + 10));
        ASSERT_FALSE(open().journalKeptAt.empty());
    }
    EXPECT_FALSE(exists(half)) << "the oldest copy, whole or not, makes room for the newest";
    EXPECT_LE(filesContaining(folder.path(), ".unrecovered-").size(), 6u);
}

}  // namespace
}  // namespace roket

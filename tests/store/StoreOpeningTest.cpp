// Opening the store: a file the game may not write, cannot open or finds in use is left exactly as
// it is, and the game plays from memory with what could be read.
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

#include "StoreFileTest.h"

namespace roket {
namespace {

using namespace storetest;

// ---- Files the game may not write: left exactly as they are, and the game plays from memory.

struct LockedCase {
    const char* name;
    // Makes the situation in `root` and returns the store's path.
    std::function<std::string(const std::string& root)> make;
    // Compared whole with the text built in the test, so wording, order and the error count must
    // all match; a flush that fails or an error line without the path adds text and breaks the
    // match.
    const char* expected;
};

// Only makes the folder and names the store in it; no store file exists yet. The mode is set by a
// separate chmod because the process's umask would trim one given at creation.
std::string inFolder(const std::string& root, const std::string& name, mode_t mode) {
    const std::string folder = root + "/" + name;
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), mode);
    return folder + "/roket.db";
}

// A save of 42 coins in its database and 43 in the journal of a game that stopped without closing
// it, every file writable by anyone but `closed` (a suffix: "-wal" or "-shm"), which no one may open.
std::string journalClosedToThePlayer(const std::string& root, const char* closed) {
    // The folder itself is open to everyone, so only the mode of a single file can stand in the
    // way.
    const std::string p = inFolder(root, "open", 0777);
    makeStoreFile(p);
    // The save is written in a child because _exit() runs no destructors: the store is never
    // closed, and the flushed 43 stays in the journal as after a crash. Closing it in this process
    // would fold the journal into the database.
    const pid_t child = ::fork();
    if (child == 0) {
        Log quiet;
        auto opened = openStore(p, quiet);
        opened.store->setInt("coinDegeri", 43);
        ::_exit(opened.store->flush() ? 0 : 1);
    }
    // The modes may change only once the child is gone and its journal is complete.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The empty suffix is the database itself and never equals `closed`, so it gets 0666. With
    // "-wal" closed, for example, the database and "-shm" become 0666 and "-wal" becomes 0000.
    for (const char* suffix : {"", "-wal", "-shm"})
        ::chmod((p + suffix).c_str(), std::string(suffix) == closed ? 0000 : 0666);
    return p;
}

// Each expected text starts with how the store opened and the coins that could be read: 42 or 43
// when some data was readable, 0 when none was. All of them expect exactly one error line.
const LockedCase kLockedCases[] = {
    // The journal closed: the database's own values; its index closed: the journal read from a copy.
    {"JournalClosedToThePlayer",
     [](const std::string& root) { return journalClosedToThePlayer(root, "-wal"); },
     "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved"},
    {"IndexClosedToThePlayer", [](const std::string& root) { return journalClosedToThePlayer(root, "-shm"); },
     "unsaved, coinDegeri 43, 1 error, file unchanged, nothing moved"},
    {"HealthyFileInAReadOnlyFolder",
     [](const std::string& root) {
         // The folder starts out writable and is locked only after the store has been written,
         // since an unprivileged run of the tests could not create the file in a 0555 folder.
         const std::string p = inFolder(root, "locked", 0777);
         makeStoreFile(p);
         ::chmod((root + "/locked").c_str(), 0555);
         return p;
     },
     "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved"},
    {"DamagedFileInAReadOnlyFolder",
     [](const std::string& root) {
         const std::string p = inFolder(root, "locked", 0777);
         // Garbage would normally be moved aside, but a rename needs write permission on the
         // folder. The case therefore expects the file to stay in place and the game to start from
         // 0.
         writeFile(p, garbage(4096));
         ::chmod((root + "/locked").c_str(), 0555);
         return p;
     },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
    {"NoFileInAReadOnlyFolder", [](const std::string& root) { return inFolder(root, "locked", 0555); },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
    {"ReadOnlyFile",
     [](const std::string& root) {
         // Here the folder stays writable and only the file refuses writing, so the store could be
         // renamed or replaced; the case checks that it is not.
         const std::string p = inFolder(root, "open", 0777);
         makeStoreFile(p);
         ::chmod(p.c_str(), 0444);
         return p;
     },
     "unsaved, coinDegeri 42, 1 error, file unchanged, nothing moved"},
    {"UnreadableFile",
     [](const std::string& root) {
         // Nothing can be read from a file of mode 0000, so the coins are 0, yet being unreadable
         // must not be taken for being damaged and moved aside.
         const std::string p = inFolder(root, "open", 0777);
         makeStoreFile(p);
         ::chmod(p.c_str(), 0000);
         return p;
     },
     "unsaved, coinDegeri 0, 1 error, file unchanged, nothing moved"},
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.name; }

class LockedStoreFile : public ::testing::TestWithParam<LockedCase> {};

// The parent makes the situation and records the bytes, an unprivileged child opens the store and
// plays, and the parent then compares what is on disk. The split is needed because permission bits
// do not bind root.
TEST_P(LockedStoreFile, IsLeftAsItIsWhileTheGamePlaysFromMemory) {
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);  // let the unprivileged child in
    const std::string path = GetParam().make(root.path());
    // Remembered separately from the bytes, so that a store that was missing can be told from an
    // empty one: a missing file must still be missing afterwards.
    const bool existed = exists(path);
    const std::string before = existed ? readFile(path) : "";
    // The store sits in a subfolder of `root`, and a file moved aside would land beside the store,
    // so this is the folder to search.
    const std::string folder = std::filesystem::path(path).parent_path().string();

    const ChildResult result = runUnprivileged([&] {
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        // Read before the change below, so the summary shows what was loaded and not what was set.
        const std::int32_t coins = opened.store->getInt("coinDegeri");
        // Playing on: changes are kept in memory and never reach the file.
        opened.store->setInt("coinDegeri", coins + 1);
        // Flushing is expected to succeed even though nothing reaches the disk: no expected text
        // contains "flush failed".
        const bool flushed = opened.store->flush();
        // Closed before the errors are counted, so a line logged while closing counts as well.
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
    // Both halves matter: a file that existed must still exist with the same bytes, and one that
    // did not must not have been created. The bytes are compared only when there was a file.
    observed += (exists(path) == existed && (!existed || readFile(path) == before)) ? ", file unchanged"
                                                                                    : ", file CHANGED";
    observed += filesContaining(folder, ".damaged-").empty() ? ", nothing moved" : ", something moved";
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(observed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedStoreFile, ::testing::ValuesIn(kLockedCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The store is made first and the disk filled after it, so a healthy file exists with no space
// left around it. Everything happens in the child, because the tiny disk is mounted only in the
// child's own mount namespace.
TEST_F(FullDisk, LeavesAHealthyFileAloneWhenItCannotBeOpenedAndShowsItsValues) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        makeStoreFile(path);
        const std::string before = readFile(path);
        fillDisk(disk);
        CapturedLog captured;
        std::string summary;
        {
            // The inner block closes the store before the errors are counted and the file is
            // compared, so whatever closing logs or writes is covered too.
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
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        // Filled before any store exists, unlike the test above, so there is nothing to read and
        // the 3 in the summary can only come from the value set in memory.
        fillDisk(disk);
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        opened.store->setInt("coinDegeri", 3);
        std::string summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                              std::to_string(opened.store->getInt("coinDegeri")) + ", " +
                              std::to_string(captured.errors.size()) + " error";
        // Comes after the summary was built, so the one error counted there belongs to opening and
        // setting, not to this flush.
        opened.store->flush();
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_EQ(result.output, "unsaved, coinDegeri 3, 1 error");
}

TEST_F(FullDisk, SaysTheFolderIsReadOnlyWhenItsFileSystemIs) {
    const ChildResult result = runOnTinyDisk(disk, kTinyDisk, [&] {
        makeStoreFile(path);
        // A remount replaces the mount's flags, so MS_NOSUID and MS_NODEV are given again to keep
        // them beside MS_RDONLY. If it fails, the returned text matches none of the expected lines
        // and is printed with the failure.
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) !=
            0)
            return std::string("cannot remount read-only");
        CapturedLog captured;
        auto opened = openStore(path, captured.log);
        std::string summary = std::string(outcomeName(opened.outcome)) + ", coinDegeri " +
                              std::to_string(opened.store->getInt("coinDegeri"));
        // Each line starts with a newline, so the expected "coinDegeri 42\n" also proves that at
        // least one error was logged.
        for (const auto& line : captured.errors) summary += "\n" + line;
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    EXPECT_TRUE(contains(result.output, "unsaved, coinDegeri 42\n")) << result.output;
    EXPECT_TRUE(contains(result.output, disk + " is on a read-only file system")) << result.output;
    // The store is there and readable, so a line saying that a file is missing would point the
    // player at the wrong cause.
    EXPECT_FALSE(contains(result.output, "No such file")) << result.output;
}

// ---- Things that are not a file at the save path: the game must neither hang nor write over them.

struct NotAFileCase {
    const char* name;
    // Receives the store's path and puts something other than a regular file there, or at the name
    // of its journal or index.
    std::function<void(const std::string& path)> make;
    const char* named;  // what the error line calls it
    int coinsRead = 0;  // what the game plays with: the database's values when it can be read
};

// Opening a FIFO for reading blocks until a writer comes, which is how a launch could hang. When
// only the journal or index is the odd one, the database is still readable and gives 42; when the
// save path itself is, the coins stay at the default 0.
const NotAFileCase kNotAFileCases[] = {
    {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "roket.db is a FIFO"},
    {"FifoAsItsJournal",
     [](const std::string& p) {
         makeStoreFile(p);
         ::mkfifo((p + "-wal").c_str(), 0644);
     },
     "roket.db-wal is a FIFO", 42},
    {"FolderAsItsIndex",
     [](const std::string& p) {
         makeStoreFile(p);
         std::filesystem::create_directory(p + "-shm");
     },
     "roket.db-shm is a folder", 42},
    {"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "roket.db is a folder"},
    {"LinkToAFifo",
     [](const std::string& p) {
         ::mkfifo((p + ".fifo").c_str(), 0644);
         // The error is expected to name roket.db although the FIFO has another name, so the kind
         // must be found by following the link.
         std::filesystem::create_symlink(p + ".fifo", p);
     },
     "roket.db is a FIFO"},
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

// StoreFile already brings the GoogleTest base class along with `path` and `folder`, so only the
// parameter interface is added; TestWithParam would bring a second base.
class NotAFileAtTheSavePath : public StoreFile, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileAtTheSavePath, IsRefusedInOneLineAndTheGamePlaysFromMemory) {
    GetParam().make(path);
    // runUnprivileged() is the helper that runs a body in a child, where a hang can be ended.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ::chmod(entry.path().c_str(), 0777);
    ::chmod(folder.path().c_str(), 0777);
    const ChildResult result = runUnprivileged([&] {
        ::alarm(20);  // a hang ends the child, and the test with it
        CapturedLog log;
        auto opened = openStore(path, log.log);
        // Taken before 3 is set, so the summary holds what the store had read.
        const int coins = opened.store->getInt("coinDegeri");
        opened.store->setInt("coinDegeri", 3);
        opened.store->flush();
        std::string summary = std::string(outcomeName(opened.outcome)) + ", " +
                              std::to_string(log.errors.size()) + " error, " + std::to_string(coins) +
                              " coins";
        for (const auto& line : log.errors) summary += "\n" + line;
        return summary;
    });
    if (result.skipped) GTEST_SKIP() << *result.skipped;
    // The newline at the end of the prefix makes sure that the text of the error follows the
    // counts, for example "unsaved, 1 error, 42 coins" and then the line itself.
    EXPECT_TRUE(
        result.output.starts_with("unsaved, 1 error, " + std::to_string(GetParam().coinsRead) + " coins\n"))
        << result.output;
    EXPECT_TRUE(contains(result.output, std::string(GetParam().named) + ", not a regular file"))
        << result.output;
    EXPECT_TRUE(filesContaining(folder.path(), ".damaged-").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAFileAtTheSavePath, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- A second copy of the game on the same save.

TEST_F(StoreFile, ASecondCopyOfTheGamePlaysFromMemoryAndNoCoinOfTheFirstIsLost) {
    makeStoreFile(path);
    auto first = open();
    // Flushed before the second copy opens, so 500 is on disk for it to read.
    first.store->setInt("coinDegeri", 500);
    ASSERT_TRUE(first.store->flush());

    CapturedLog secondLog;
    auto second = openStore(path, secondLog.log);
    EXPECT_EQ(outcomeName(second.outcome), std::string("unsaved"));
    EXPECT_TRUE(second.inUseElsewhere);
    EXPECT_EQ(second.store->getInt("coinDegeri"), 500) << "plays with what the first copy has saved";
    ASSERT_EQ(secondLog.lines.size(), 1u);
    EXPECT_TRUE(contains(secondLog.lines[0], "already open")) << secondLog.lines[0];
    // The copies take turns with different values: the first saves 501 to 550 while the second
    // sets 11 to 60. A single write of the second reaching the file could replace a coin count of
    // the first.
    for (int coins = 1; coins <= 50; ++coins) {
        first.store->setInt("coinDegeri", 500 + coins);
        second.store->setInt("coinDegeri", 10 + coins);
        ASSERT_TRUE(first.store->flush());
        second.store->flush();
    }
    // The second copy closes while the first still holds the save, so its closing must not disturb
    // the file either.
    second.store.reset();
    first.store.reset();
    EXPECT_TRUE(captured.errors.empty());
    EXPECT_EQ(secondLog.lines.size(), 1u);
    // 500 + 50 is the last value of the first copy; 60 would mean that the second one had written.
    EXPECT_EQ(open().store->getInt("coinDegeri"), 550);
}

TEST_F(StoreFile, ACopyOfTheGameInAnotherProcessFindsTheSaveInUse) {
    makeStoreFile(path);
    auto first = open();
    const pid_t child = ::fork();
    // The child answers through its exit code, since a GoogleTest failure recorded in a forked
    // child never reaches the parent: 0 means unsaved, in use elsewhere and 42 coins read.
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
    // The exit code means something only after a normal exit, so a child killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Two copies started at the same moment on a first launch: one saves, the other finds the game
// already open. Each child holds its store open until both have opened, as two running games would.
TEST(TwoCopiesOnAFirstLaunch, ExactlyOneSavesAndTheOtherSaysTheGameIsAlreadyOpen) {
    constexpr int kRounds = 20;
    int bothOpened = 0, neitherSaved = 0, otherWords = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A new folder for each round, so that every round is a first launch with no file yet.
        TempFolder folder;
        const std::string path = folder.file("roket.db");
        // Closing `start` releases both children together, `report` carries their answers to the
        // parent, and closing `done` lets them finish. No byte is ever sent on `start` or `done`:
        // a read returns when the last write end is closed.
        int start[2], report[2], done[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(done), 0);
        pid_t children[2];
        for (int copy = 0; copy < 2; ++copy) {
            children[copy] = ::fork();
            // The child must close its inherited write ends of `start` and `done`; while it held
            // them itself, its reads would never see the end of the pipe.
            if (children[copy] == 0) {
                ::close(start[1]);
                ::close(done[1]);
                char go;
                (void)!::read(start[0], &go, 1);
                CapturedLog log;
                auto opened = openStore(path, log.log);
                // The value tells who saved: copy 0 sets 100 and copy 1 sets 101.
                opened.store->setInt("coinDegeri", 100 + copy);
                const bool flushed = opened.store->flush();
                // 'o' saved, 'e' already open, '?' anything else
                char said = '?';
                if (opened.outcome == Outcome::Opened && flushed && log.lines.empty())
                    said = 'o';
                else if (opened.inUseElsewhere && log.lines.size() == 1 &&
                         contains(log.lines[0], "already open"))
                    said = 'e';
                if (said == '?')
                    std::fprintf(stderr, "copy %d: %s, %s\n", copy, outcomeName(opened.outcome),
                                 log.lines.empty() ? "no line" : log.lines[0].c_str());
                // The answer and the copy's digit go out in one write, for example "o1". Writes
                // this small are atomic on a pipe, so the two answers cannot mix.
                const char line[2] = {said, static_cast<char>('0' + copy)};
                (void)!::write(report[1], line, 2);
                (void)!::read(done[0], &go, 1);  // until the parent has both answers
                opened.store.reset();
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(report[1]);
        ::close(done[0]);
        ::close(start[1]);  // both go at once
        // Four bytes are two full answers, such as "e0o1", in whichever order the children
        // replied.
        std::string answers;
        char line[2];
        while (answers.size() < 4 && ::read(report[0], line, 2) == 2) answers.append(line, 2);
        ::close(done[1]);
        ::close(report[0]);
        // Both stores must be closed before the save is opened again below, or that open could
        // find it in use.
        for (const pid_t child : children) ::waitpid(child, nullptr, 0);
        const int saved = static_cast<int>(std::count(answers.begin(), answers.end(), 'o'));
        const int refused = static_cast<int>(std::count(answers.begin(), answers.end(), 'e'));
        bothOpened += saved == 2;
        neitherSaved += saved == 0;
        // Counts a round once when the two answers are not all 'o' or 'e'; "o0?1" gives 1 + 0,
        // which is not 2.
        otherWords += refused + saved != 2;
        EXPECT_EQ(saved, 1) << "round " << round << ": " << answers;
        EXPECT_EQ(refused, 1) << "round " << round << ": " << answers;
        CapturedLog after;
        auto reopened = openStore(path, after.log);
        // The digit after the 'o' names the copy that saved. In "e0o1" the 'o' is at index 2 and
        // the digit at 3 is 1, so the file must hold 101.
        const std::size_t winner = answers.find('o');
        ASSERT_EQ(outcomeName(reopened.outcome), std::string("opened")) << after.lines.at(0);
        if (winner != std::string::npos) {
            EXPECT_EQ(reopened.store->getInt("coinDegeri"), 100 + (answers[winner + 1] - '0'));
        }
        // The first failing round ends the loop, and the counts so far are still printed.
        if (HasFailure()) break;
    }
    std::printf("[ figure ] %d rounds: both saved %d, neither saved %d, other words %d\n", kRounds,
                bothOpened, neitherSaved, otherWords);
}

}  // namespace
}  // namespace roket

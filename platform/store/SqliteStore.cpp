#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Log.h"
#include "platform/store/Journal.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreRescue.h"

namespace roket {

namespace {

using storefile::fileSize;
using storefile::parentFolder;
using storefile::pathExists;
using ValueMap = StoreValues;
using Status = SqliteStoreBackend::OpenStatus;

// A -wal file with content but no database beside it is half of a store (left by a move aside that
// could not finish). Opening would make SQLite delete it, so it counts as damage to be moved aside.
bool orphanJournal(const std::string& path) { return fileSize(path) <= 0 && fileSize(path + "-wal") > 0; }

// SQLite would block for ever reading a FIFO, and cannot use a device or a folder as its file: the
// store, its journal and its index must each be a regular file (or a link to one) when they exist.
// Empty when they are, else what is there instead.
std::string notRegular(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        if (::stat((path + suffix).c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        const char* kind = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a FIFO"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                           : S_ISCHR(st.st_mode)  ? "a character device"
                           : S_ISBLK(st.st_mode)  ? "a block device"
                                                  : "not a file";
        return path + suffix + " is " + kind + ", not a regular file";
    }
    return {};
}

// Every database begins with these 16 bytes. SQLite takes a file too short to hold them for an empty
// database and writes over it, so a file of a few bytes of something else must be caught here.
bool startsLikeADatabase(const std::string& path) {
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;  // the open below says why it cannot be read
    char head[sizeof kMagic];
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

// Reads a private copy of the database and its journal, in a folder of this process's own where
// SQLite can make the index a journal's reader needs.
Status readACopy(const std::string& path, ValueMap& out, std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/roket-read-XXXXXX";
    if (!::mkdtemp(folder.data())) return Status::Unavailable;
    const std::string copy = folder + "/roket.db";
    std::string unused;
    Status status = Status::Unavailable;
    if (storefile::copyFile(path, copy, unused) && storefile::copyFile(path + "-wal", copy + "-wal", unused))
        status = SqliteStoreBackend::readOnly(copy, false, out, why);
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((copy + suffix).c_str());
    ::rmdir(folder.c_str());
    return status;
}

// What can still be read from a file the game cannot write, so the player at least sees their coins.
// Without write access SQLite may be unable to make the -shm file a WAL reader needs, or the journal
// or its index may be closed to this user: the journal is then read from a copy, and when even that
// cannot be, the database file alone is read as immutable and `journalUnread` says that the changes
// in its journal are missing.
Status readWithoutWriting(const std::string& path, ValueMap& out, std::string& why,
                          bool* journalUnread = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::Unavailable;
    // A journal or index that is no file (a FIFO, a folder) cannot be read, and a FIFO would block:
    // the database alone is then all there is to read.
    const bool journalUsable = notRegular(path).empty();
    const bool journal = fileSize(path + "-wal") > 0;
    Status status = journalUsable ? SqliteStoreBackend::readOnly(path, false, out, why) : Status::Unavailable;
    if (status == Status::Unavailable && journalUsable && journal &&
        ::access((path + "-wal").c_str(), R_OK) == 0)
        status = readACopy(path, out, why);
    if (status == Status::Unavailable) {
        status = SqliteStoreBackend::readOnly(path, true, out, why);
        if (status == Status::Ready && journal && journalUnread) *journalUnread = true;
    }
    if (status != Status::Ready) out.clear();
    return status;
}

// One copy of the game at a time per save: a second copy writing the same file would undo the first
// one's coins. The lock (flock, which SQLite's own fcntl locks never meet) lives as long as the open
// descriptor. Returns the descriptor, or -1 when the file cannot be locked here (then nothing stops a
// second copy, but nothing else changes either); `heldElsewhere` when another copy has it.
int lockSaveFile(const std::string& path, bool& heldElsewhere) {
    heldElsewhere = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Tries to open a store before it gives up on it this launch: enough for a fault or two.
constexpr int kOpenTries = 3;

// Makes an empty file at `path` when nothing is there (nor a journal, which would make it that
// journal's database). True when it made one.
bool createEmptyIfAbsent(const std::string& path) {
    if (pathExists(path) || pathExists(path + "-wal")) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    ::close(fd);
    storefile::syncFolder(parentFolder(path));
    return true;
}

void loadInto(Store& store, const ValueMap& values) {
    for (const auto& [key, value] : values) {
        if (const auto* integer = std::get_if<std::int32_t>(&value))
            store.setInt(key, *integer);
        else
            store.setFloat(key, std::get<float>(value));
    }
}

// The backend opens only what can be a store: a regular file (or nothing yet) beginning like a
// database, and never a journal whose database has gone.
SqliteStoreBackend::OpenAttempt openChecked(const std::string& path, Log& log) {
    auto refuse = [](Status status, std::string reason) {
        SqliteStoreBackend::OpenAttempt attempt;
        attempt.status = status;
        attempt.reason = std::move(reason);
        return attempt;
    };
    if (std::string what = notRegular(path); !what.empty()) return refuse(Status::Unavailable, what);
    if (orphanJournal(path)) return refuse(Status::Damaged, "a journal without its database");
    if (fileSize(path) > 0 && !startsLikeADatabase(path)) return refuse(Status::Damaged, "not a database");
    return SqliteStoreBackend::open(path, log);
}

}  // namespace

OpenedStore openStore(const std::string& pathOrMemory, Log& log) {
    OpenedStore result;
    if (pathOrMemory == "memory") {
        result.store = std::make_unique<Store>();
        result.outcome = OpenedStore::Outcome::Memory;
        log.info("store", "keeping values in memory only: nothing is saved");
        return result;
    }
    const std::string& path = pathOrMemory;
    if (path.empty()) {
        // SQLite would quietly make a temporary file of an empty name, lost at exit.
        result.store = std::make_unique<Store>();
        result.outcome = OpenedStore::Outcome::Unsaved;
        log.error("store", "no file named for the saved values; playing from memory, nothing will be saved");
        return result;
    }
    result.store = std::make_unique<Store>();
    const std::string unsaved = "; nothing will be saved until the game is started again with a usable file";
    bool heldElsewhere = false;
    // Two copies started at the same moment on a first launch must not both make the file: the
    // lock is taken on an empty file made first, and the copy that does not get it finds the game
    // already open, as it would later.
    const bool made = createEmptyIfAbsent(path);
    int lock = !orphanJournal(path) ? lockSaveFile(path, heldElsewhere) : -1;
    if (heldElsewhere) {
        ValueMap values;
        std::string why;
        if (readWithoutWriting(path, values, why) == Status::Ready) loadInto(*result.store, values);
        result.outcome = OpenedStore::Outcome::Unsaved;
        result.inUseElsewhere = true;
        log.error(
            "store",
            "the game is already open with " + path +
                "; showing the values it has saved and saving nothing here unless the save is taken over");
        return result;
    }
    struct LockGuard {
        int& fd;
        ~LockGuard() {
            if (fd >= 0) ::close(fd);
        }
    } lockGuard{lock};
    // Recovery would drop what it cannot read, and the next checkpoint would delete the journal: keep
    // a copy first. Without a copy the journal is not touched at all this launch. A database that is
    // no database goes aside whole, its journal with it.
    const bool database = !orphanJournal(path) && (fileSize(path) <= 0 || startsLikeADatabase(path));
    if (notRegular(path).empty() && database) {
        if (const JournalVerdict journal = judgeJournalFile(path + "-wal"); journal.droppedFrames > 0) {
            std::string why;
            const int dropped = journal.lostChanges();
            const std::string changes = std::to_string(dropped) + " saved change" +
                                        (dropped == 1 ? "" : "s") + " in it cannot be read";
            // A damaged header loses everything in the journal, however little of it is still found.
            const bool lostAll = journal.damagedHeader;
            const std::string lost =
                lostAll ? "the journal of " + path + " is damaged (its header) and " +
                              (dropped > 0 ? changes : "whatever changes it held cannot be read")
                : dropped > 0 ? "the journal of " + path + " is damaged and " + changes
                              : "the last change in the journal of " + path +
                                    " was cut short or damaged and cannot be read";
            if (!keepUnrecoverableJournal(path, result.journalKeptAt, why)) {
                ValueMap values;
                std::string unread;
                if (readWithoutWriting(path, values, unread) == Status::Ready)
                    loadInto(*result.store, values);
                result.outcome = OpenedStore::Outcome::Unsaved;
                log.error("store", lost + "; could not keep a copy (" + why +
                                       "), so left it as it is and playing from memory" + unsaved);
                return result;
            }
            const std::string line = lost + "; kept a copy at " + result.journalKeptAt +
                                     " (with -wal) and going on with the " +
                                     (dropped > 0 || lostAll ? "older values" : "values before it");
            if (dropped > 0 || lostAll)
                log.error("store", line);
            else
                log.warning("store", line);
        }
    }
    const bool existed = pathExists(path);
    auto attempt = openChecked(path, log);
    // A write or a sync that fails once while the file is opened is tried again, as it would be
    // during play, rather than leaving the whole launch unsaved.
    for (int tries = 1; attempt.status == Status::Unavailable && attempt.transient && tries < kOpenTries;
         ++tries)
        attempt = openChecked(path, log);
    // The empty file made for the lock is no save: it goes when nothing could be written into it.
    if (attempt.status != Status::Ready && made && fileSize(path) == 0) ::unlink(path.c_str());
    // A file made just now is locked now that it is there.
    if (attempt.status == Status::Ready && !existed && lock < 0) lock = lockSaveFile(path, heldElsewhere);
    if (heldElsewhere) {
        attempt.backend.reset();
        result.outcome = OpenedStore::Outcome::Unsaved;
        result.inUseElsewhere = true;
        log.error(
            "store",
            "the game is already open with " + path +
                "; showing the values it has saved and saving nothing here unless the save is taken over");
        return result;
    }
    if (attempt.status == Status::Ready) {
        attempt.backend->keepLock(std::exchange(lock, -1));
        // Recovery dropped frames that are still in the journal, after those it kept: the next
        // commits would write over some of them only, and the next launch would take the rest for
        // a new damage. The copy holds them; the journal starts afresh.
        if (!result.journalKeptAt.empty()) attempt.backend->foldJournal();
        result.store = std::make_unique<Store>(std::move(attempt.backend), &log);
        result.outcome = OpenedStore::Outcome::Opened;
        return result;
    }

    result.outcome = OpenedStore::Outcome::Unsaved;
    if (attempt.status == Status::Unavailable) {
        const std::string folder = parentFolder(path);
        // SQLite names the last file it failed on (often the -shm file it could not make), which
        // misleads: say what stops it.
        if (::access(folder.c_str(), W_OK | X_OK) != 0 && attempt.reason.find(folder) == std::string::npos)
            attempt.reason = errno == EROFS
                                 ? folder + " is on a read-only file system"
                                 : folder + " is read-only for this user (" + std::strerror(errno) + ")";
        // A folder that lets this user write and still takes no new file (/proc, or any file
        // system that refuses new names): the journal beside the save is what SQLite failed on.
        else if (const std::string journal = path + "-wal";
                 attempt.reason.find(folder) == std::string::npos && !pathExists(journal)) {
            const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(journal.c_str());
            } else {
                attempt.reason = folder + " takes no new files, so its journal " + journal +
                                 " cannot be made (" + std::strerror(errno) + ")";
            }
        }
        ValueMap values;
        std::string why;
        std::string found = "an empty store";
        bool journalUnread = false;
        const Status read = readWithoutWriting(path, values, why, &journalUnread);
        if (read == Status::Damaged) found += " (the file is damaged too: " + why + ")";
        if (read == Status::Ready) {
            loadInto(*result.store, values);
            found = journalUnread ? "the values read from the database alone (the changes in its journal, " +
                                        path + "-wal, cannot be read)"
                                  : "the values read from it";
        }
        log.error("store", "cannot use " + path + " (" + attempt.reason +
                               "); left it as it is and playing from memory with " + found + unsaved);
        return result;
    }

    std::string why;
    if (!moveAside(path, result.movedAsideTo, why)) {
        const std::string part = result.movedAsideTo.empty()
                                     ? "left it as it is"
                                     : "part of it now lies at " + result.movedAsideTo;
        log.error("store", path + " is damaged (" + attempt.reason + ") and could not be moved aside (" +
                               why + "); " + part + " and playing from memory with an empty store" + unsaved);
        return result;
    }
    auto fresh = openChecked(path, log);
    if (fresh.status != Status::Ready) {
        log.error("store", path + " is damaged (" + attempt.reason + "); moved it aside to " +
                               result.movedAsideTo + " but could not start a new file (" + fresh.reason +
                               "); playing from memory with an empty store" + unsaved);
        return result;
    }
    log.error("store", path + " is damaged (" + attempt.reason + "); moved it aside to " +
                           result.movedAsideTo + " and started with an empty store");
    // The lock held went with the old file.
    if (lock >= 0) ::close(std::exchange(lock, -1));
    fresh.backend->keepLock(lockSaveFile(path, heldElsewhere));
    result.store = std::make_unique<Store>(std::move(fresh.backend), &log);
    result.outcome = OpenedStore::Outcome::MovedAside;
    return result;
}

}  // namespace roket

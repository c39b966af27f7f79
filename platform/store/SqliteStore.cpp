#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <algorithm>
#include <vector>
#include <limits>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/Journal.h"

namespace roket {

namespace {

// The file's layout, the only one there has been:
//   kind 0: a 32-bit integer; `value` is an INTEGER.
//   kind 1: a float; `value` is a REAL that converts to a float exactly (infinities included).
//   kind 2: a float NaN; `value` is an INTEGER holding its 32-bit pattern, because SQLite turns a NaN
//           REAL into NULL.
// `value` has no declared type, so SQLite keeps each value exactly as bound (a REAL column would be
// allowed to store -0.0 as the integer 0). Anything else found in the table was not written by the
// game: the file is treated as damaged rather than guessed at.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM store";
constexpr const char* kPut = "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?1, ?2, ?3)";
// 64 pages of 4 KB: a few seconds of climbing, or about sixty coin pickups, between checkpoints.
constexpr const char* kJournalBound = "PRAGMA wal_autocheckpoint = 64; PRAGMA journal_size_limit = 262144";
constexpr std::int64_t kKindInt = 0;
constexpr std::int64_t kKindFloat = 1;
constexpr std::int64_t kKindNan = 2;

using ValueMap = std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>;
using Status = SqliteStoreBackend::OpenStatus;

// Content that SQLite itself calls broken. Everything else (permissions, a full disk, I/O errors,
// locks) says nothing about the file, which may be perfectly good once the device lets us at it.
Status classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Status::Damaged;
        default:
            return Status::Unavailable;
    }
}

std::string errorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
        text.append(": ").append(std::strerror(sys));
    return text;
}

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// SQLite tries more than one way to open a file; the last error it saw is not always the telling one.
std::string whyNotOpened(sqlite3* db, int rc, const std::string& path, bool existed) {
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
        const std::string folder = parentFolder(path);
        if (!existed && ::access(folder.c_str(), W_OK | X_OK) != 0)
            return "cannot create it in " + folder + ": " + std::strerror(errno);
        if (existed && ::access(path.c_str(), R_OK) != 0)
            return std::string("cannot read it: ") + std::strerror(errno);
    }
    return errorText(db, rc);
}

// A key from a damaged file, fit for one log line.
std::string quoted(std::string_view key) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (const char c : key.substr(0, kShown)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    if (key.size() > kShown) out.append("...");
    return out.append("\"");
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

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

// Copies `from` to `to` (which must not exist yet) and makes the copy durable.
bool copyFile(const std::string& from, const std::string& to, std::string& why) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        why = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        why = "cannot create " + to + ": " + std::strerror(errno);
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t written = 0; ok && written < n;) {
            const ssize_t w = ::write(out, buffer + written, static_cast<std::size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            written += w > 0 ? w : 0;
        }
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok) why = "cannot copy " + from + " to " + to + ": " + std::strerror(errno);
    ::close(in);
    ::close(out);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

std::string timeStamp() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// A new file's directory entry must reach the disk too, or a power cut could lose the whole file.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Never replaces an existing file: a damaged file moved aside earlier must survive later ones.
bool renameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;  // else the file system cannot do it atomically
#endif
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// A copy is kept whenever recovery would drop anything, a game killed while writing included: the
// newest few are enough to read a lost purchase back by hand.
constexpr std::size_t kCopiesKept = 3;

struct KeptCopy {
    std::string stamp;  // YYYYMMDD-HHMMSS
    int n = 1;          // the -N after it, 1 for none
    std::string base;   // the copy's path, without -wal
    bool operator<(const KeptCopy& o) const { return stamp != o.stamp ? stamp < o.stamp : n < o.n; }
};

// The copies NAME.unrecovered-YYYYMMDD-HHMMSS[-N][-wal] beside `path`: each has its -wal, and the
// database copy too unless there was no database. A copy cut short by a kill (its database without
// its -wal) counts as well, so that it is removed in its turn rather than left for ever.
std::vector<KeptCopy> keptCopies(const std::string& path) {
    const std::string folder = parentFolder(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".unrecovered-";
    std::vector<KeptCopy> copies;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return copies;
    constexpr std::size_t kStamp = 15;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::size_t suffix = name.ends_with("-wal") ? 4 : 0;
        const std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
        if (rest.size() < kStamp) continue;
        KeptCopy copy{std::string(rest.substr(0, kStamp)), 1, {}};
        if (rest.size() > kStamp) {
            if (rest[kStamp] != '-' || rest.size() > kStamp + 4) continue;
            copy.n = 0;
            for (const char c : rest.substr(kStamp + 1)) {
                if (c < '0' || c > '9') {
                    copy.n = -1;
                    break;
                }
                copy.n = copy.n * 10 + (c - '0');
            }
            if (copy.n < 2) continue;
        }
        copy.base = (slash == std::string::npos ? std::string() : folder + "/") +
                    std::string(name.substr(0, name.size() - suffix));
        copies.push_back(std::move(copy));
    }
    ::closedir(dir);
    std::sort(copies.begin(), copies.end());
    // A whole copy was listed twice, by its database and by its -wal.
    copies.erase(std::unique(copies.begin(), copies.end(),
                             [](const KeptCopy& a, const KeptCopy& b) { return a.base == b.base; }),
                 copies.end());
    return copies;
}

// Copies the database and its journal to NAME.unrecovered-YYYYMMDD-HHMMSS[-N][-wal], for a journal
// whose recovery would throw data away: what SQLite cannot read may still be read by hand. Only the
// newest kCopiesKept copies stay; the oldest are removed.
void removeOldestCopies(const std::vector<KeptCopy>& copies, std::size_t keep) {
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        ::unlink((copies[i].base + "-wal").c_str());
        ::unlink(copies[i].base.c_str());
    }
}

bool keepUnrecoverableJournal(const std::string& path, std::string& keptAt, std::string& why) {
    const std::string stamp = timeStamp();
    std::vector<KeptCopy> copies = keptCopies(path);
    // Room is made first, so that a game killed while it copies leaves no more than the newest few.
    removeOldestCopies(copies, kCopiesKept - 1);
    // Numbers only grow within a second, so that the names sort as the copies were made.
    int n = 1;
    for (const KeptCopy& copy : copies)
        if (copy.stamp == stamp) n = std::max(n, copy.n + 1);
    for (; n < 1000; ++n) {
        std::string base = path + ".unrecovered-" + stamp;
        if (n > 1) base.append("-").append(std::to_string(n));
        if (pathExists(base) || pathExists(base + "-wal")) continue;
        if (fileSize(path) > 0 && !copyFile(path, base, why)) return false;
        if (!copyFile(path + "-wal", base + "-wal", why)) {
            ::unlink(base.c_str());
            return false;
        }
        syncFolder(parentFolder(path));
        keptAt = base;
        removeOldestCopies(keptCopies(path), kCopiesKept);
        return true;
    }
    why = "no free name for a copy";
    return false;
}

// Renames the database and its -wal and -shm files to NAME.damaged-YYYYMMDD-HHMMSS[-N][-wal|-shm].
// The database goes first, so that a failure part way never leaves a fresh file next to an old journal.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why) {
    const std::string stamp = timeStamp();
    static constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};
    for (int n = 1; n < 1000; ++n) {
        std::string base = path + ".damaged-" + stamp;
        if (n > 1) base.append("-").append(std::to_string(n));
        bool taken = false;
        for (const char* suffix : kSuffixes) taken = taken || pathExists(base + suffix);
        if (taken) continue;
        bool raced = false;
        for (const char* suffix : kSuffixes) {
            if (!pathExists(path + suffix)) continue;
            if (renameNoReplace(path + suffix, base + suffix)) {
                movedTo = base;
                continue;
            }
            if (errno == EEXIST && movedTo.empty()) {
                raced = true;
                break;
            }
            why = "cannot move " + path + suffix + ": " + std::strerror(errno);
            return false;
        }
        if (raced) continue;
        movedTo = base;
        return true;
    }
    why = "no free name to move it to";
    return false;
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
    int prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v3(db, sql, -1, 0, &handle, nullptr); }
    int prepareKept(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
    }
};

// Steps a statement that returns no rows (or whose rows do not matter) and readies it for reuse.
int run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return (rc == SQLITE_DONE || rc == SQLITE_ROW) ? SQLITE_OK : rc;
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "NULL";
    }
}

// Empty when the row holds a value the game wrote, else what is wrong with it.
std::string readRow(sqlite3_stmt* s, std::string& key, StoreValue& value) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT)
        return std::string("a key that is ") + typeName(sqlite3_column_type(s, 0));
    key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
               static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    const std::string where = "key " + quoted(key);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER)
        return where + " has a kind that is " + typeName(sqlite3_column_type(s, 1));
    const std::int64_t kind = sqlite3_column_int64(s, 1);
    const int type = sqlite3_column_type(s, 2);
    if (kind == kKindInt) {
        if (type != SQLITE_INTEGER) return where + ": an integer stored as " + typeName(type);
        const std::int64_t v = sqlite3_column_int64(s, 2);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return where + ": an integer out of 32-bit range";
        value = static_cast<std::int32_t>(v);
        return {};
    }
    if (kind == kKindFloat) {
        if (type != SQLITE_FLOAT) return where + ": a float stored as " + typeName(type);
        const double d = sqlite3_column_double(s, 2);
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return where + ": a float out of 32-bit range";
        const float f = static_cast<float>(d);
        if (static_cast<double>(f) != d) return where + ": a float wider than 32 bits";
        value = f;
        return {};
    }
    if (kind == kKindNan) {
        if (type != SQLITE_INTEGER) return where + ": a NaN stored as " + typeName(type);
        const std::int64_t bits = sqlite3_column_int64(s, 2);
        const bool fits = bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max();
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!fits || !std::isnan(f)) return where + ": a NaN whose bits are no NaN";
        value = f;
        return {};
    }
    return where + " has an unknown kind " + std::to_string(kind);
}

// SQLite opens garbage without complaint: look at every page before trusting the file.
Status quickCheck(sqlite3* db, std::string& reason) {
    Statement check;
    int rc = check.prepare(db, "PRAGMA quick_check");
    if (rc != SQLITE_OK) {
        reason = errorText(db, rc);
        return classify(rc);
    }
    std::string verdict;
    while ((rc = sqlite3_step(check.handle)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
        if (verdict.empty())
            verdict = text ? text : "?";
        else if (verdict == "ok")
            verdict = "?";
    }
    if (rc != SQLITE_DONE) {
        reason = errorText(db, rc);
        return classify(rc);
    }
    if (verdict == "ok") return Status::Ready;
    // The verdict spans lines; the log wants one.
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    reason = "integrity check: " + verdict.substr(0, 200);
    return Status::Damaged;
}

Status readAll(sqlite3* db, ValueMap& out, std::string& reason) {
    out.clear();
    Statement select;
    int rc = select.prepare(db, kSelectAll);
    if (rc != SQLITE_OK) {
        // A sound database whose table is laid out otherwise is not a store.
        reason = "the table is laid out otherwise: " + errorText(db, rc);
        return (rc & 0xff) == SQLITE_ERROR ? Status::Damaged : classify(rc);
    }
    std::string key;
    StoreValue value;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
        reason = readRow(select.handle, key, value);
        if (!reason.empty()) return Status::Damaged;
        if (!out.emplace(key, value).second) {
            reason = "key " + quoted(key) + " appears twice";
            return Status::Damaged;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = errorText(db, rc);
        return classify(rc);
    }
    return Status::Ready;
}

enum class Schema { Empty, Store, Foreign, Unreadable };

// A file with no tables is a new store; one with tables but not ours belongs to someone else.
Schema schemaOf(sqlite3* db, std::string& reason, Status& failure) {
    Statement find;
    int rc = find.prepare(
        db, "SELECT name = 'store' FROM sqlite_schema WHERE type = 'table' ORDER BY 1 DESC LIMIT 1");
    if (rc == SQLITE_OK) rc = sqlite3_step(find.handle);
    if (rc == SQLITE_DONE) return Schema::Empty;
    if (rc != SQLITE_ROW) {
        reason = errorText(db, rc);
        failure = classify(rc);
        return Schema::Unreadable;
    }
    return sqlite3_column_int(find.handle, 0) == 1 ? Schema::Store : Schema::Foreign;
}

std::string uriFor(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

// What can still be read from a file the game cannot write, so the player at least sees their coins.
// Without write access SQLite may be unable to make the -shm file a WAL reader needs; then, as long as
// no journal holds newer data, the database file alone is the whole truth and is read as immutable.
Status readWithoutWriting(const std::string& path, ValueMap& out, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::Unavailable;
    // A journal or index that is no file (a FIFO, a folder) cannot be read, and a FIFO would block:
    // the database alone is then all there is to read.
    const bool journalUsable = notRegular(path).empty();
    auto attempt = [&](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        Status status = Status::Unavailable;
        if (rc == SQLITE_OK) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (rc != SQLITE_OK)
            why = errorText(db, rc);
        else if ((status = quickCheck(db, why)) == Status::Ready) {
            switch (schemaOf(db, why, status)) {
                case Schema::Empty:
                    break;
                case Schema::Store:
                    status = readAll(db, out, why);
                    break;
                case Schema::Foreign:
                    why = "a database of something else";
                    status = Status::Damaged;
                    break;
                case Schema::Unreadable:
                    break;
            }
        }
        sqlite3_close(db);
        return status;
    };
    Status status = journalUsable ? attempt(path, SQLITE_OPEN_READONLY) : Status::Unavailable;
    if (status == Status::Unavailable && (!journalUsable || fileSize(path + "-wal") <= 0))
        status = attempt(uriFor(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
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

void loadInto(Store& store, const ValueMap& values) {
    for (const auto& [key, value] : values) {
        if (const auto* integer = std::get_if<std::int32_t>(&value))
            store.setInt(key, *integer);
        else
            store.setFloat(key, std::get<float>(value));
    }
}

}  // namespace

struct SqliteStoreBackend::Statements {
    Statement begin, commit, rollback, clear, put;
};

SqliteStoreBackend::SqliteStoreBackend(std::string path, Log& log)
    : path_(std::move(path)), log_(log), statements_(std::make_unique<Statements>()) {}

SqliteStoreBackend::~SqliteStoreBackend() {
    statements_.reset();  // statements first, or the connection will not close
    // The last connection to close checkpoints the journal into the database and removes it.
    sqlite3_close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);  // after the connection: closing drops this process's locks
    if (repeatedRuns_ > 0)
        log_.warning("store", "saving to " + path_ + " failed again " + std::to_string(repeatedRuns_) + " time" +
                                  (repeatedRuns_ == 1 ? "" : "s") + " in this launch (" + reportedWhy_ +
                                  "), each time working again at a later frame");
}

SqliteStoreBackend::OpenAttempt SqliteStoreBackend::open(const std::string& path, Log& log) {
    OpenAttempt attempt;
    auto fail = [&attempt](Status status, std::string reason) {
        attempt.status = status;
        attempt.reason = std::move(reason);
        attempt.backend.reset();
        return std::move(attempt);
    };
    if (std::string what = notRegular(path); !what.empty()) return fail(Status::Unavailable, what);
    if (orphanJournal(path)) return fail(Status::Damaged, "a journal without its database");
    const bool existed = pathExists(path);
    if (fileSize(path) > 0 && !startsLikeADatabase(path)) return fail(Status::Damaged, "not a database");

    std::unique_ptr<SqliteStoreBackend> backend(new SqliteStoreBackend(path, log));
    // One connection, used by the main thread only.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &backend->db_, flags, nullptr);
    sqlite3* db = backend->db_;
    if (db) sqlite3_extended_result_codes(db, 1);
    if (rc != SQLITE_OK) return fail(Status::Unavailable, whyNotOpened(db, rc, path, existed));
    // Until the file has passed its checks, closing must not fold the journal into it (nor delete the
    // journal): a damaged file is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything is read and checked before anything is written.
    std::string reason;
    if (Status s = quickCheck(db, reason); s != Status::Ready) return fail(s, reason);
    Status failure = Status::Ready;
    bool newStore = false;
    switch (schemaOf(db, reason, failure)) {
        case Schema::Empty:
            newStore = true;
            break;
        case Schema::Store:
            if (Status s = readAll(db, backend->loaded_, reason); s != Status::Ready) return fail(s, reason);
            break;
        case Schema::Foreign:
            return fail(Status::Damaged, "a database of something else");
        case Schema::Unreadable:
            return fail(failure, reason);
    }
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Status::Unavailable, "the file is read-only");

    {
        Statement journal;
        rc = journal.prepare(db, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = sqlite3_step(journal.handle);
        if (rc != SQLITE_ROW) return fail(classify(rc), errorText(db, rc));
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.handle, 0));
        if (!mode || std::strcmp(mode, "wal") != 0)
            return fail(Status::Unavailable, std::string("no write-ahead journal possible (journal mode ") +
                                                 (mode ? mode : "?") + ")");
    }
    // Float-only frames (the best score while climbing) may lose their last moments to a power cut;
    // commit() raises this to FULL for frames that hold an integer.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), errorText(db, rc));
    // A phone's disk is often nearly full, and SQLite's own journal bound (about 4 MB) is more than
    // it may have: fold the journal back into the database every few dozen pages and cut it back to
    // that size, so the journal never holds more than a small, fixed amount of space.
    rc = sqlite3_exec(db, kJournalBound, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), errorText(db, rc));
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), errorText(db, rc));
    // A new store's pages go into the database now, while nothing else needs the disk: folding them
    // in later, once the journal has taken the last free blocks, would find no room for them.
    if (newStore) backend->foldJournal();
    if (!existed) syncFolder(parentFolder(path));

    Statements& st = *backend->statements_;
    const std::pair<Statement*, const char*> prepared[] = {
        {&st.begin, "BEGIN IMMEDIATE"},   {&st.commit, "COMMIT"}, {&st.rollback, "ROLLBACK"},
        {&st.clear, "DELETE FROM store"}, {&st.put, kPut},
    };
    for (const auto& [statement, sql] : prepared) {
        rc = statement->prepareKept(db, sql);
        if (rc != SQLITE_OK)
            return fail((rc & 0xff) == SQLITE_ERROR ? Status::Damaged : classify(rc), errorText(db, rc));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    backend->loadedValid_ = true;
    attempt.status = Status::Ready;
    attempt.backend = std::move(backend);
    return attempt;
}

void SqliteStoreBackend::foldJournal() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool SqliteStoreBackend::load(ValueMap& out) {
    if (loadedValid_) {
        out = std::move(loaded_);
        loaded_.clear();
        loadedValid_ = false;
        return true;
    }
    std::string reason;
    if (readAll(db_, out, reason) == Status::Ready) return true;
    log_.error("store", "could not read " + path_ + " (" + reason + ")");
    out.clear();
    return false;
}

bool SqliteStoreBackend::commit(bool clearFirst, const std::vector<Change>& changes, bool durable) {
    std::string why;
    int failed = attempt(clearFirst, changes, durable, why);
    if ((failed & 0xff) == SQLITE_FULL) {
        // The journal may be what fills the disk. Folding it into the database (whose pages are
        // rewritten in place) and cutting it to nothing gives the commit the room it needs.
        const int checkpoint =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (checkpoint == SQLITE_OK) {
            why.clear();
            failed = attempt(clearFirst, changes, durable, why);
        }
    }
    if (failed == SQLITE_OK) {
        if (failing_ && reportedThisRun_) log_.info("store", "saving works again: " + path_);
        failing_ = false;
        return true;
    }
    if (!failing_) {
        // A failure that keeps coming back (a sync failing now and then) is one line and a count.
        reportedThisRun_ = why != reportedWhy_;
        if (reportedThisRun_) {
            log_.error("store",
                       "could not save to " + path_ + " (" + why + "); keeping the changes and trying again");
            reportedWhy_ = why;
        } else {
            ++repeatedRuns_;
        }
    }
    failing_ = true;
    return false;
}

int SqliteStoreBackend::attempt(bool clearFirst, const std::vector<Change>& changes, bool durable,
                                std::string& why) {
    Statements& st = *statements_;
    int failed = SQLITE_OK;
    auto check = [&](int rc) {
        if (rc != SQLITE_OK && failed == SQLITE_OK) {
            failed = rc;
            why = errorText(db_, rc);
        }
        return rc == SQLITE_OK;
    };
    // A rollback that failed last time leaves a transaction open; nothing can start until it is gone.
    if (!sqlite3_get_autocommit(db_)) run(st.rollback.handle);
    bool ok = true;
    if (durable != fullSync_) {
        // The level is read when the pragma is compiled, so it cannot be a kept statement.
        ok = check(sqlite3_exec(db_, durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                                nullptr, nullptr, nullptr));
        if (ok) fullSync_ = durable;
    }
    ok = ok && check(run(st.begin.handle));
    if (ok && clearFirst) ok = check(run(st.clear.handle));
    sqlite3_stmt* put = st.put.handle;
    for (std::size_t i = 0; ok && i < changes.size(); ++i) {
        const Change& change = changes[i];
        sqlite3_bind_text(put, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (const auto* integer = std::get_if<std::int32_t>(&change.value)) {
            sqlite3_bind_int64(put, 2, kKindInt);
            sqlite3_bind_int64(put, 3, *integer);
        } else if (const float f = std::get<float>(change.value); std::isnan(f)) {
            sqlite3_bind_int64(put, 2, kKindNan);
            sqlite3_bind_int64(put, 3, std::bit_cast<std::uint32_t>(f));
        } else {
            sqlite3_bind_int64(put, 2, kKindFloat);
            sqlite3_bind_double(put, 3, f);
        }
        ok = check(run(put));
    }
    sqlite3_clear_bindings(put);
    ok = ok && check(run(st.commit.handle));
    if (!ok && !sqlite3_get_autocommit(db_)) run(st.rollback.handle);
    return failed;
}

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
    int lock = !orphanJournal(path) ? lockSaveFile(path, heldElsewhere) : -1;
    if (heldElsewhere) {
        ValueMap values;
        std::string why;
        if (readWithoutWriting(path, values, why) == Status::Ready) loadInto(*result.store, values);
        result.outcome = OpenedStore::Outcome::Unsaved;
        result.inUseElsewhere = true;
        log.error("store", "the game is already open with " + path +
                               "; playing from memory with the values it has saved, and saving nothing here");
        return result;
    }
    struct LockGuard {
        int& fd;
        ~LockGuard() {
            if (fd >= 0) ::close(fd);
        }
    } lockGuard{lock};
    // Recovery would drop what it cannot read, and the next checkpoint would delete the journal: keep
    // a copy first. Without a copy the journal is not touched at all this launch.
    if (notRegular(path).empty()) {
        if (const JournalVerdict journal = judgeJournalFile(path + "-wal"); journal.droppedFrames > 0) {
            std::string why;
            const int dropped = journal.lostChanges();
            const std::string lost =
                dropped > 0 ? "the journal of " + path + " is damaged and " + std::to_string(dropped) +
                                  " saved change" + (dropped == 1 ? "" : "s") + " in it cannot be read"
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
                                     (dropped > 0 ? "older values" : "values before it");
            if (dropped > 0)
                log.error("store", line);
            else
                log.warning("store", line);
        }
    }
    const bool existed = pathExists(path);
    auto attempt = SqliteStoreBackend::open(path, log);
    // A file made just now is locked now that it is there.
    if (attempt.status == Status::Ready && !existed && lock < 0) lock = lockSaveFile(path, heldElsewhere);
    if (heldElsewhere) {
        attempt.backend.reset();
        result.outcome = OpenedStore::Outcome::Unsaved;
        result.inUseElsewhere = true;
        log.error("store", "the game is already open with " + path +
                               "; playing from memory with the values it has saved, and saving nothing here");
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
        ValueMap values;
        std::string why;
        std::string found = "an empty store";
        const Status read = readWithoutWriting(path, values, why);
        if (read == Status::Damaged) found += " (the file is damaged too: " + why + ")";
        if (read == Status::Ready) {
            loadInto(*result.store, values);
            found = "the values read from it";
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
    auto fresh = SqliteStoreBackend::open(path, log);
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

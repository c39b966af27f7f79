#include "platform/store/SqliteBackend.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/StoreFiles.h"

namespace roket {

namespace {

using storefile::parentFolder;
using storefile::pathExists;
using storefile::syncFolder;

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
// How long a connection waits for another's lock before it gives up (a reader's moment, a new
// file being made).
constexpr int kBusyMs = 1000;
constexpr std::int64_t kKindInt = 0;
constexpr std::int64_t kKindFloat = 1;
constexpr std::int64_t kKindNan = 2;

using ValueMap = StoreValues;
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

}  // namespace

SqliteStoreBackend::OpenStatus SqliteStoreBackend::readOnly(const std::string& path, bool immutable,
                                                            StoreValues& out, std::string& why) {
    const std::string name = immutable ? uriFor(path) + "?immutable=1" : path;
    const int flags = immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    Status status = Status::Unavailable;
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kBusyMs);
    }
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
}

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
        log_.warning("store", "saving to " + path_ + " failed again " + std::to_string(repeatedRuns_) +
                                  " time" + (repeatedRuns_ == 1 ? "" : "s") + " in this launch (" +
                                  reportedWhy_ + "), each time working again at a later frame");
}

SqliteStoreBackend::OpenAttempt SqliteStoreBackend::open(const std::string& path, Log& log) {
    OpenAttempt attempt;
    std::unique_ptr<SqliteStoreBackend> backend(new SqliteStoreBackend(path, log));
    auto fail = [&attempt, &backend](Status status, std::string reason) {
        attempt.status = status;
        attempt.reason = std::move(reason);
        if (status == Status::Unavailable && backend->db_) {
            const int code = sqlite3_errcode(backend->db_) & 0xff;
            attempt.transient = code == SQLITE_FULL || code == SQLITE_IOERR;
        }
        // The connection closes with `backend`, after the statements still open in the caller.
        attempt.backend.reset();
        return std::move(attempt);
    };
    const bool existed = pathExists(path);

    // One connection, used by the main thread only.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &backend->db_, flags, nullptr);
    sqlite3* db = backend->db_;
    if (db) sqlite3_extended_result_codes(db, 1);
    // Another copy of the game reads the file while it finds it in use, and a new file is not yet
    // in write-ahead mode, where readers never hold a writer up: wait a moment for such a reader.
    if (db) sqlite3_busy_timeout(db, kBusyMs);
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
    // During play a frame never waits on a lock: a commit that finds one is tried at the next frame.
    sqlite3_busy_timeout(db, 0);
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

}  // namespace roket

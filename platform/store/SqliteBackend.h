#pragma once
// The store's SQLite file as a StoreBackend: one connection, a write-ahead journal kept small, each
// commit one transaction (synced in full when it holds an integer), a commit that finds the disk
// full tried once more after folding the journal back, and a run of failures logged as one line and
// a count. Which file to open, and what to do when it cannot be used, is SqliteStore.h's part.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/store/Store.h"

struct sqlite3;

namespace roket {

class Log;

using StoreValues = std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>;

class SqliteStoreBackend : public StoreBackend {
public:
    enum class OpenStatus {
        Ready,        // checked and usable; its values are waiting for load()
        Damaged,      // the content is not a store this game wrote: move it aside
        Unavailable,  // the file may be fine, but cannot be used here and now: leave it alone
    };
    struct OpenAttempt {
        OpenStatus status = OpenStatus::Unavailable;
        std::string reason;  // for the log, when not Ready
        // Unavailable because a write or a sync failed (disk full, I/O error): another try may work,
        // as a commit that fails so during play is tried again.
        bool transient = false;
        std::unique_ptr<SqliteStoreBackend> backend;
    };
    // Opens (creating when absent) and checks the database at `path`, which the caller has found to
    // be a regular file holding a database, or nothing. Logs nothing: the caller says what it did
    // about a failure in one line.
    static OpenAttempt open(const std::string& path, Log& log);
    // Reads every value of the database at `path` without writing anything (`immutable`: without
    // the journal and its index either, which SQLite then takes on trust to be absent). Ready with
    // the values in `out`, or why not in `why`.
    static OpenStatus readOnly(const std::string& path, bool immutable, StoreValues& out, std::string& why);
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    bool load(StoreValues& out) override;
    bool commit(bool clearFirst, const std::vector<Change>& changes, bool durable) override;
    std::string describe() const override { return path_; }
    // Folds the journal into the database and empties it (SQLite's truncating checkpoint).
    void foldJournal();
    // Holds the descriptor of the file's lock (or -1) until the connection is closed.
    void keepLock(int fd) { lockFd_ = fd; }

private:
    SqliteStoreBackend(std::string path, Log& log);
    // One try at a commit: SQLITE_OK, or the first failing result code and its text in `why`.
    int attempt(bool clearFirst, const std::vector<Change>& changes, bool durable, std::string& why);
    struct Statements;
    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    StoreValues loaded_;
    bool loadedValid_ = false;
    bool fullSync_ = false;
    bool failing_ = false;
    bool reportedThisRun_ = false;
    std::string reportedWhy_;  // the last kind of failure logged
    int repeatedRuns_ = 0;     // runs of failures of that kind since, not logged again
    int lockFd_ = -1;
};

}  // namespace roket

#pragma once
// Shared pieces of the store tests: temporary folders, captured log lines, raw SQL on a file, and
// running a piece of a test in a child process (as an unprivileged user, or on a tiny full disk).
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace roket::storetest {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A Log whose lines are kept for the test to read.
struct CapturedLog {
    CapturedLog();
    Log log;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// Names in `folder` that contain `part`.
std::vector<std::string> filesContaining(const std::string& folder, const std::string& part);

// Runs SQL on the file with a plain connection of its own (in rollback-journal mode unless the SQL
// says otherwise), as a tool other than the game would.
void execSql(const std::string& path, const std::string& sql);

// A plain connection held open by the test, for example to keep the write lock.
class RawConnection {
public:
    explicit RawConnection(const std::string& path, int flags = SQLITE_OPEN_READWRITE);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    void exec(const std::string& sql);
    // First column of every row.
    std::vector<std::string> column(const std::string& sql);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// What a child process reports back: its written text, or why the setting could not be made (then
// the test skips with that reason).
struct ChildResult {
    std::string output;
    std::optional<std::string> skipped;
};

// Runs `body` in a forked child as the user "nobody" (file permission bits bind it, which they do not
// for root). When the tests already run unprivileged, the child simply keeps the current user.
ChildResult runUnprivileged(const std::function<std::string()>& body);

// Runs `body` in a forked child whose own mount namespace has a tmpfs of `bytes` mounted on `folder`.
ChildResult runOnTinyDisk(const std::string& folder, std::size_t bytes,
                          const std::function<std::string()>& body);

// Writes `folder`/filler until the disk is full; deleting the file frees the space again.
std::string fillDisk(const std::string& folder);

}  // namespace roket::storetest

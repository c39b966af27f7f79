/*
 * Gives the store tests scratch folders, captured log lines, raw SQLite access and children that
 * run under harsher conditions. Both child runners pass a setup step and the test body to
 * inChild(), which forks, runs them in that order and sends the outcome back as text through a
 * pipe. What the body changes in memory stays in the child, so a test learns of it through the
 * returned string. fillDisk() belongs in the body of runOnTinyDisk(); elsewhere it would fill the
 * disk that holds the folder.
 */
#include "StoreTestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace roket::storetest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "roket-store-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Tests take write permission away from folders inside; give it back so everything can go.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // The walk enters a folder when it moves on, so the permissions must be back before the
        // increment.
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

CapturedLog::CapturedLog() {
    log.setLevel(LogLevel::Debug);
    // The sink keeps this object's address, so a CapturedLog has to stay where it was built. Error
    // lines land in both lists.
    log.setSink([this](LogLevel level, std::string_view line) {
        lines.emplace_back(line);
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
}

// A missing file and an empty one both give an empty string; exists() tells them apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> filesContaining(const std::string& folder, const std::string& part) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
}

void execSql(const std::string& path, const std::string& sql) {
    // These flags create a missing file, which the default flags of RawConnection do not.
    RawConnection db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec(sql);
}

RawConnection::RawConnection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
}

// sqlite3_close refuses while a statement is unfinished, which is why column() finalizes its own.
RawConnection::~RawConnection() { sqlite3_close(db_); }

void RawConnection::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("SQL failed: " + text + " in: " + sql);
    }
}

std::vector<std::string> RawConnection::column(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(db_));
    std::vector<std::string> values;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The pointer is good only until the next step, so the text is copied at once.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(statement);
    return values;
}

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The child writes "run\n" or "skip\n" and then its text; it never returns into the test runner.
ChildResult inChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        std::string output;
        const std::string problem = prepare();
        if (!problem.empty()) {
            output = "skip\n" + problem;
        } else {
            // An exception must not climb out of the child into its copy of the test runner, so it
            // becomes text.
            try {
                output = "run\n" + body();
            } catch (const std::exception& e) {
                output = std::string("run\nexception: ") + e.what();
            }
        }
        writeAll(fds[1], output);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // write while the parent blocked in waitpid.
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildResult result;
    // The child ends with _exit(0) after writing, so anything else means it died early; one killed
    // by signal 9 gives status 9 here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.output = "child died (status " + std::to_string(status) + ") after: " + all;
        return result;
    }
    // Only the first newline splits, so "run\na\nb" gives the head "run" and the text "a\nb".
    const auto newline = all.find('\n');
    const std::string head = all.substr(0, newline);
    const std::string rest = newline == std::string::npos ? "" : all.substr(newline + 1);
    if (head == "skip")
        result.skipped = rest;
    else
        result.output = rest;
    return result;
}

bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    // The kernel takes an ID map in a single write, so a short write counts as failure and is not
    // continued.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

}  // namespace

ChildResult runUnprivileged(const std::function<std::string()>& body) {
    return inChild(
        [] {
            if (::geteuid() != 0) return std::string();
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody) return std::string("there is no user \"nobody\" to drop root privileges to");
            // The user goes last: once setuid has given up root, the process may no longer change
            // its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                return std::string("cannot drop root privileges: ") + std::strerror(errno);
            return std::string();
        },
        body);
}

ChildResult runOnTinyDisk(const std::string& folder, std::size_t bytes,
                          const std::function<std::string()>& body) {
    return inChild(
        [&] {
            // Read before unshare: in a new user namespace the IDs show as the overflow ID until a
            // map is written.
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (uid == 0) {
                if (::unshare(CLONE_NEWNS) != 0)
                    return std::string("cannot make a mount namespace: ") + std::strerror(errno);
            } else {
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                    return std::string("cannot make a user and mount namespace: ") + std::strerror(errno);
                // The kernel refuses an unprivileged write to gid_map until setgroups is denied.
                writeProcFile("/proc/self/setgroups", "deny");
                // Each ID maps to itself, for example "1000 1000 1", so file owners look the same
                // inside.
                if (!writeProcFile("/proc/self/uid_map",
                                   std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                    !writeProcFile("/proc/self/gid_map",
                                   std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                    return std::string("cannot map the user into its namespace");
            }
            // If the mounts stayed shared, the tmpfs could spread to the parent's namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("cannot make mounts private: ") + std::strerror(errno);
            const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
            // The tmpfs hides what the folder held before and goes away with the child, so the
            // body has to create its files and report on them itself.
            if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
                return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return std::string();
        },
        body);
}

std::string fillDisk(const std::string& folder) {
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Partial blocks: fill the last bytes too.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    return path;
}

}  // namespace roket::storetest

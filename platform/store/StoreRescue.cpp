#include "platform/store/StoreRescue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/StoreFiles.h"

namespace roket {

namespace {

using storefile::copyFile;
using storefile::fileSize;
using storefile::parentFolder;
using storefile::pathExists;
using storefile::syncFolder;

std::string timeStamp() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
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

struct KeptCopy {
    std::string stamp;  // YYYYMMDD-HHMMSS
    int n = 1;          // the -N after it, 1 for none
    std::string base;   // the copy's path, without -wal
    bool operator<(const KeptCopy& o) const { return stamp != o.stamp ? stamp < o.stamp : n < o.n; }
};

// The sets NAME.KIND-YYYYMMDD-HHMMSS[-N][-wal|-shm] beside `path` (KIND "unrecovered" or "damaged"):
// a copy has its -wal and its database unless there was none; a moved file its -wal and -shm when
// it had them. A set cut short by a kill (its database without its -wal) counts as well, so that it
// is removed in its turn rather than left for ever.
std::vector<KeptCopy> keptCopies(const std::string& path, std::string_view kind) {
    const std::string folder = parentFolder(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + "." + std::string(kind) + "-";
    std::vector<KeptCopy> copies;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return copies;
    constexpr std::size_t kStamp = 15;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::size_t suffix = name.ends_with("-wal") || name.ends_with("-shm") ? 4 : 0;
        const std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix);
        if (rest.size() < kStamp) continue;
        KeptCopy copy{std::string(rest.substr(0, kStamp)), 1, {}};
        for (std::size_t i = 0; i < kStamp; ++i)
            if ((i == 8) != (copy.stamp[i] == '-') ||
                (i != 8 && (copy.stamp[i] < '0' || copy.stamp[i] > '9')))
                copy.n = -1;
        if (copy.n < 0) continue;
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
    // A whole set was listed once for each of its files.
    copies.erase(std::unique(copies.begin(), copies.end(),
                             [](const KeptCopy& a, const KeptCopy& b) { return a.base == b.base; }),
                 copies.end());
    return copies;
}

void removeOldestCopies(const std::vector<KeptCopy>& copies, std::size_t keep) {
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        ::unlink((copies[i].base + "-wal").c_str());
        ::unlink((copies[i].base + "-shm").c_str());
        ::unlink(copies[i].base.c_str());
    }
}

}  // namespace

// Copies the database and its journal to NAME.unrecovered-YYYYMMDD-HHMMSS[-N][-wal], for a journal
// whose recovery would throw data away: what SQLite cannot read may still be read by hand. Only the
// newest kCopiesKept copies stay; the oldest are removed.
bool keepUnrecoverableJournal(const std::string& path, std::string& keptAt, std::string& why) {
    const std::string stamp = timeStamp();
    std::vector<KeptCopy> copies = keptCopies(path, "unrecovered");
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
        removeOldestCopies(keptCopies(path, "unrecovered"), kCopiesKept);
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
    // Numbers only grow within a second, so that the names sort as the files were moved.
    int first = 1;
    for (const KeptCopy& moved : keptCopies(path, "damaged"))
        if (moved.stamp == stamp) first = std::max(first, moved.n + 1);
    for (int n = first; n < 1000; ++n) {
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
        // Each launch on a file that keeps coming back damaged moves one more aside: the newest few
        // are enough to read it by hand.
        removeOldestCopies(keptCopies(path, "damaged"), kCopiesKept);
        return true;
    }
    why = "no free name to move it to";
    return false;
}

}  // namespace roket

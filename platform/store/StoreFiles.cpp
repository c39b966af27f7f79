/*
 * Answers questions about paths and sizes, syncs folders and copies files through plain POSIX
 * calls. The functions share no state, and failures come back in the return value, except that
 * syncFolder gives up silently. A copy made here has its contents synced but not its name, so a
 * caller that needs both to survive a power cut calls syncFolder on the parent folder afterwards.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace roket::storefile {

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies `from` to `to` (which must not exist yet) and makes the copy durable.
bool copyFile(const std::string& from, const std::string& to, std::string& why) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        why = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    // O_EXCL refuses an existing file, so the unlink after a failed copy can only remove what this
    // call created.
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
        // A write may take fewer bytes than asked; the loop goes on from where it stopped.
        for (ssize_t written = 0; ok && written < n;) {
            const ssize_t w = ::write(out, buffer + written, static_cast<std::size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            written += w > 0 ? w : 0;
        }
    }
    ok = ok && ::fsync(out) == 0;
    // The message is built before the closes, which could change errno.
    if (!ok) why = "cannot copy " + from + " to " + to + ": " + std::strerror(errno);
    ::close(in);
    ::close(out);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

}  // namespace roket::storefile

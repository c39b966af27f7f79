#include "platform/store/SaveHandover.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/store/StoreFiles.h"

namespace roket {

std::string takeOverRequestPath(const std::string& savePath) { return savePath + ".take-over"; }

bool requestTakeOver(const std::string& savePath) {
    const int fd =
        ::open(takeOverRequestPath(savePath).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool takeOverRequested(const std::string& savePath) {
    return storefile::pathExists(takeOverRequestPath(savePath));
}

void clearTakeOverRequest(const std::string& savePath) { ::unlink(takeOverRequestPath(savePath).c_str()); }

// The same lock as the opening takes (flock on the save file): tried and let go at once.
bool saveHeldElsewhere(const std::string& savePath) {
    const int fd = ::open(savePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool held = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        held = errno == EWOULDBLOCK;
        break;
    }
    ::close(fd);  // lets the lock go, when it was taken
    return held;
}

}  // namespace roket

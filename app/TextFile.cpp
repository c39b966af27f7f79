/*
 * Reads bounded text from a path or an open stream and checks text for valid UTF-8. Both readers
 * work in 64 KB pieces, test the limit after each piece, and return an empty optional on success
 * or a reason on failure. The path reader goes through a file descriptor so that the type test
 * applies to the very file it then reads.
 */
#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace roket {

std::optional<std::string> readTextStream(std::istream& in, const std::string& name, std::size_t maxBytes,
                                          std::string& text) {
    text.clear();
    char buffer[65536];
    // A short last piece makes read() fail but still leaves its bytes in gcount(): 70000 bytes
    // arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            text.clear();
            return name + ": longer than " + std::to_string(maxBytes / 1024) + " KB";
        }
    }
    // Reaching the end sets only the eof and fail bits; bad() marks a real read error.
    if (in.bad()) return name + ": cannot be read";
    return std::nullopt;
}

namespace {

const char* whatIsThere(mode_t mode) {
    return S_ISDIR(mode)    ? "is a folder, not a file"
           : S_ISFIFO(mode) ? "is a FIFO, not a regular file"
           : S_ISSOCK(mode) ? "is a socket, not a regular file"
           : S_ISCHR(mode)  ? "is a character device, not a regular file"
           : S_ISBLK(mode)  ? "is a block device, not a regular file"
                            : "is not a regular file";
}

}  // namespace

// stat() follows links, so a link to a regular file passes. A path that cannot be examined also
// gives nullptr.
const char* notARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    return whatIsThere(st.st_mode);
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    // Opened without blocking, and looked at before anything is read: a FIFO with no writer would
    // stop the game before its first frame, a device may never end, and a folder reads as nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder usually opens for reading without error and is caught by the type test below.
        if (errno == EISDIR) return path + ": is a folder, not a file";
        return path + ": " + std::strerror(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return path + ": " + whatIsThere(st.st_mode);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            text.clear();
            return path + ": cannot be read (" + std::strerror(errno) + ")";
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) {
            ::close(fd);
            text.clear();
            return path + ": longer than " + std::to_string(maxBytes / 1024) + " KB";
        }
    }
    ::close(fd);
    return std::nullopt;
}

bool isValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        std::size_t length;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused before its missing bytes are
        // read.
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        // Smallest code point allowed for each length, indexed by length. The bytes c0 80 decode
        // to 0, below 0x80, and are refused as overlong.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace roket

#include "platform/store/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace roket {

namespace {

constexpr std::size_t kHeader = 32;
constexpr std::size_t kFrameHeader = 24;
// The journal never holds more than a few hundred KB (the store bounds it); anything far larger is
// read no further than this.
constexpr std::size_t kMostRead = 64u * 1024 * 1024;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Checksum {
    std::uint32_t s1 = 0, s2 = 0;
    bool operator==(const Checksum&) const = default;
    // Words big-endian when the header's magic says so, else little-endian.
    void add(const unsigned char* data, std::size_t bytes, bool bigEndianWords) {
        auto word = [&](const unsigned char* p) {
            return bigEndianWords ? bigEndian32(p)
                                  : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                                        (std::uint32_t{p[1]} << 8) | p[0];
        };
        for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
            s1 += word(data + i) + s2;
            s2 += word(data + i + 4) + s1;
        }
    }
};

struct Walk {
    JournalVerdict verdict;
    int soundFrames = 0;  // how well this reading of the journal fits it
};

// Reads the journal with `page` bytes a page and words in the order `bigEndianWords`.
Walk walk(const unsigned char* data, std::size_t size, std::size_t page, bool bigEndianWords,
          bool headerSound) {
    Walk result;
    JournalVerdict& verdict = result.verdict;
    Checksum header;
    header.add(data, 24, bigEndianWords);
    const Checksum storedHeader{bigEndian32(data + 24), bigEndian32(data + 28)};
    if (headerSound && !(header == storedHeader)) headerSound = false;
    const std::size_t frameBytes = kFrameHeader + page;
    const std::size_t whole = (size - kHeader) / frameBytes;
    // A frame cut short (a crash while it was written, or a file cut short) shows its salts when
    // enough of it is left; the file is cut inside a frame of an earlier use only at the journal's
    // size bound, which leaves more than that of it.
    const std::size_t tail = (size - kHeader) % frameBytes;
    const std::size_t frames = whole + (tail > 0 ? 1 : 0);
    auto frame = [&](std::size_t i) { return data + kHeader + i * frameBytes; };
    auto salts = [&](std::size_t i) { return frame(i) + 8; };

    // This journal's salts. A frame always starts where the header was last written, so with a
    // damaged header the first frame's salts are the journal's (unless they are what was damaged,
    // and the second frame still agrees with the header).
    const unsigned char* generation = data + 16;
    if (!headerSound && whole > 0) {
        const bool firstDamaged =
            whole >= 2 && std::memcmp(salts(1), salts(0), 8) != 0 && std::memcmp(salts(1), data + 16, 8) == 0;
        if (!firstDamaged) generation = salts(0);
    }

    // Each checksum runs on from the one stored before it. A damaged frame (or header) may have had
    // its stored checksum changed, so the next frame is judged against both what was stored and what
    // should have been: later commits are found either way.
    //
    // Frames after the journal's own are left from an earlier use of the file and carry other salts.
    // The checksums do not cover the salts, so a frame with other salts whose checksum runs on from
    // the frame before it is this journal's own frame with damaged salts, not a leftover (a leftover's
    // checksum runs on from a frame written over long ago).
    Checksum stored = storedHeader, expected = header;
    bool damaged = !headerSound;
    bool damagedFrame = false;
    bool previousOwn = true;
    std::size_t kept = 0, end = 0;
    int droppedCommits = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* f = frame(i);
        const bool cut = i == whole;
        const bool saltsShown = !cut || tail >= 16;
        const bool ownSalts = saltsShown && std::memcmp(salts(i), generation, 8) == 0;
        bool chains = false;
        Checksum found, fromExpected = expected;
        if (!cut) {
            found = Checksum{bigEndian32(f + 16), bigEndian32(f + 20)};
            Checksum fromStored = stored;
            fromStored.add(f, 8, bigEndianWords);
            fromStored.add(f + kFrameHeader, page, bigEndianWords);
            fromExpected.add(f, 8, bigEndianWords);
            fromExpected.add(f + kFrameHeader, page, bigEndianWords);
            chains = found == fromStored || found == fromExpected;
        }
        const bool own =
            ownSalts || (previousOwn && chains && bigEndian32(f) != 0) || (!saltsShown && previousOwn);
        previousOwn = own;
        const bool sound = ownSalts && chains && bigEndian32(f) != 0;
        if (sound) ++result.soundFrames;
        const bool endsACommit = !cut && bigEndian32(f + 4) != 0;
        if (!sound && !damaged) damagedFrame = true;
        if (!sound)
            damaged = true;
        else if (endsACommit && !damaged)
            kept = i + 1;
        else if (endsACommit)
            ++droppedCommits;
        expected = sound ? found : fromExpected;
        stored = found;
        // What lies after the journal's last own frame is not counted.
        if (own) {
            end = i + 1;
            verdict.droppedCommits = droppedCommits;
            verdict.damagedFrame = damagedFrame;
        }
    }
    verdict.damagedHeader = !headerSound;
    // Recovery reads nothing of a journal whose header is damaged.
    verdict.droppedFrames = static_cast<int>(headerSound ? end - kept : frames);
    return result;
}

}  // namespace

JournalVerdict judgeJournal(const unsigned char* data, std::size_t size) {
    if (size == 0) return {};  // folded in and emptied, as the game leaves it
    if (size < kHeader) {
        // Cut inside its header: nothing of it can be read.
        JournalVerdict cut;
        cut.damagedHeader = true;
        cut.droppedFrames = 1;
        return cut;
    }
    const std::uint32_t magic = bigEndian32(data);
    const std::uint32_t pageSize = bigEndian32(data + 8);
    const bool pageSizeSound = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const bool headerSound =
        (magic & ~1u) == 0x377f0682u && bigEndian32(data + 4) == 3007000u && pageSizeSound;
    if (headerSound) {
        const Walk read = walk(data, size, pageSize, (magic & 1) != 0, true);
        if (!read.verdict.damagedHeader) return read.verdict;
    }
    // The header is damaged: its byte order and page size may be what was damaged. The reading under
    // which most frames hold together is the journal as it was written (the game's pages are 4096
    // bytes), and says how many commits recovery throws away with it.
    Walk best;
    bool first = true;
    for (const std::size_t page :
         {pageSizeSound ? std::size_t{pageSize} : std::size_t{4096}, std::size_t{4096}}) {
        for (const bool bigEndianWords : {(magic & 1) != 0, (magic & 1) == 0}) {
            Walk read = walk(data, size, page, bigEndianWords, false);
            if (first || read.soundFrames > best.soundFrames) best = read;
            first = false;
        }
    }
    return best.verdict;
}

JournalVerdict judgeJournalFile(const std::string& walPath) {
    const int fd = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    std::vector<unsigned char> bytes(
        static_cast<std::size_t>(st.st_size) < kMostRead ? static_cast<std::size_t>(st.st_size) : kMostRead);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return judgeJournal(bytes.data(), done);
}

}  // namespace roket

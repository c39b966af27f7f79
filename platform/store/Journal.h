#pragma once
// The store's write-ahead journal (NAME-wal) as SQLite's recovery will read it, judged before SQLite
// opens the file: what recovery would throw away without a word.
//
// The journal's format is fixed and documented: a 32-byte header (magic, version, page size,
// checkpoint number, two salt words, a checksum of the header), then frames of a 24-byte header
// (page number, the database size after a commit or 0, the salts, a running checksum) and a page.
// Recovery keeps the frames up to the last sound frame that ends a commit and drops the rest; with a
// damaged header it drops them all. A frame's checksum does not cover its salts, so a frame with
// damaged salts is told from one left by an earlier use of the file by its checksum, which runs on
// from the frame before it; a frame cut short is told by its salts.
#include <cstddef>
#include <string>

namespace roket {

struct JournalVerdict {
    // Whole commits of this journal that recovery would drop: each is a change the game was told
    // had been saved.
    int droppedCommits = 0;
    // Frames of this journal, beyond those recovery keeps, that it would drop: damaged ones, those of
    // a commit cut short, and whole commits after a damage. 0 when recovery loses nothing.
    int droppedFrames = 0;
    // The first damage is in a frame (not the header): the commit that frame belongs to is lost too.
    bool damagedFrame = false;
    // The header is damaged (or the file was never a journal: all zeros, noise): recovery reads
    // nothing of it. `droppedCommits` then counts the commits still found in its frames, which may
    // be none even though the journal held some.
    bool damagedHeader = false;
    // Saved changes lost: the whole commits dropped, and the damaged one before them.
    int lostChanges() const {
        if (damagedHeader) return droppedCommits;
        return droppedCommits > 0 ? droppedCommits + (damagedFrame ? 1 : 0) : 0;
    }
};

// Judges the journal's bytes. Frames left from an earlier use of the file (other salts and a checksum
// of their own, after the journal's own frames) are neither kept nor counted: recovery ignores them
// by design.
JournalVerdict judgeJournal(const unsigned char* data, std::size_t size);

// Reads the journal at `walPath` (never blocking: a FIFO reads as empty) and judges it. Nothing to
// drop when it is absent or cannot be read.
JournalVerdict judgeJournalFile(const std::string& walPath);

}  // namespace roket

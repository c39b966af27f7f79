#pragma once
// The store's file: an SQLite database holding the named 32-bit integers and floats of a Store, and
// the policy that opens it: which file, what must be there, its lock, and what to do instead.
//
// Use openStore() to get the game's Store:
//   auto opened = openStore(path, log);      // or openStore("memory", log) for a store that keeps nothing
//   Store& store = *opened.store;            // flush() it at the end of every frame
// A file that cannot be used never stops the game and is never overwritten or deleted. openStore logs
// one error line (subsystem "store") naming the file and what it did, and `outcome` says the same:
//   - damaged content (not a database, truncated, corrupt, a value that is not a 32-bit one as stored):
//     the file and its -wal and -shm files are renamed to NAME.damaged-YYYYMMDD-HHMMSS[-wal|-shm] and
//     the game starts with an empty store in a new file;
//   - a journal (-wal) of which SQLite's recovery would throw anything away (a damaged header or frame,
//     a commit cut short, whole commits after a damage; see Journal.h): a copy of the file and its
//     journal is kept at NAME.unrecovered-YYYYMMDD-HHMMSS[-N][-wal] (the newest three are kept) before
//     the file is opened with the values that can be read; an error line when whole commits are lost,
//     else a warning; without room for the copy, as below;
//   - another copy of the game has the file open: this one reads the values saved so far, plays from
//     memory and saves nothing (so the other copy's coins are never written over), until the save is
//     handed over to it (SaveHandover.h); on a first launch the lock is taken on an empty file made
//     first, so of two copies started together exactly one finds the game already open;
//   - a write or a sync that fails while the file is opened is tried again (twice more) first;
//   - the file cannot be used where it lies (read-only folder or file, unreadable, disk full, locked,
//     not a regular file: a FIFO, a device, a folder),
//     or damaged content cannot be moved aside: the file stays as it is and the game plays from memory,
//     with whatever values could still be read from it, and saves nothing this launch.
// Once running, a commit that fails (disk full, I/O error) returns false, so the Store keeps its keys
// marked as changed and tries again at the next flush. A run of failures logs one error line and one
// line when saving works again; later runs of the same failure are only counted, and the count is one
// line when the store closes.
#include <memory>
#include <string>

#include "platform/store/SqliteBackend.h"
#include "platform/store/Store.h"

namespace roket {

class Log;

struct OpenedStore {
    enum class Outcome {
        Memory,      // "memory" was asked for: nothing is read or saved
        Opened,      // the file was opened (or created) and checked
        MovedAside,  // the file was damaged and now lies at `movedAsideTo`; a new, empty file is in use
        Unsaved,     // the file could not be used and was left as it was; this launch saves nothing
    };
    std::unique_ptr<Store> store;
    Outcome outcome = Outcome::Memory;
    std::string movedAsideTo;  // for MovedAside, and for Unsaved when a new file could not be made
    // Set when the journal held saved changes that could not be read: a copy of the database and its
    // journal, as found, lies here (and at this name + "-wal").
    std::string journalKeptAt;
    // Unsaved because another copy of the game has the file open: it plays with the values that
    // copy has saved and writes nothing, so that no coin of either is lost.
    bool inUseElsewhere = false;
};

// `pathOrMemory` is "memory" or the database's path (a file really named "memory": "./memory").
OpenedStore openStore(const std::string& pathOrMemory, Log& log);

}  // namespace roket

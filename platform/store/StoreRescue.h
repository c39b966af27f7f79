#pragma once
// The rescue of a save the game cannot use as it is: nothing is ever overwritten or deleted, only
// moved aside or copied, so that what the game could not read may still be read by hand.
//   - a damaged file goes, with its -wal and -shm files, to NAME.damaged-YYYYMMDD-HHMMSS[-N][-wal|-shm];
//     only the newest kCopiesKept such sets stay;
//   - a journal whose recovery would throw data away is copied, with its database, to
//     NAME.unrecovered-YYYYMMDD-HHMMSS[-N][-wal]; only the newest kCopiesKept copies stay.
// Both return false with `why` (for the log) when they cannot finish.
#include <cstddef>
#include <string>

namespace roket {

// A copy is kept whenever recovery would drop anything, a game killed while writing included, and a
// damaged file is moved aside at every launch that finds one: the newest few are enough to read a
// lost purchase back by hand, and a save that keeps coming back damaged does not fill the disk.
inline constexpr std::size_t kCopiesKept = 3;

// Copies the database at `path` (when it has content) and its journal; `keptAt` is the copy's name,
// without -wal. The oldest copies beyond kCopiesKept are removed.
bool keepUnrecoverableJournal(const std::string& path, std::string& keptAt, std::string& why);

// Renames the database and its -wal and -shm files, the database first, so that a failure part way
// never leaves a fresh file next to an old journal. `movedTo` is the new name (without suffix), set
// as soon as one file has moved: on a failure part way it says where that part lies. The oldest
// moved sets beyond kCopiesKept are removed.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why);

}  // namespace roket

#pragma once
// Handing a save from one copy of the game to another on the same machine, as a browser tab that
// says "play here" takes the saves from another tab.
//
// The copy that holds the save (its lock, see SqliteStore.h) looks now and then for a request file
// beside it, NAME.take-over. A copy that found the save in use and is asked to play here makes that
// file and waits for the lock:
//   requestTakeOver(path);                        // the second copy, at the player's word
//   if (takeOverRequested(path)) store.letGo();   // the holder: commits everything, then lets go
//   if (!saveHeldElsewhere(path)) openStore(...); // the second copy, now the holder
//   clearTakeOverRequest(path);                   // ... which removes the request it answered
// Nothing here blocks or reads more than a file's metadata: fit for once every few frames.
#include <string>

namespace roket {

// The request file's name for the save at `savePath`.
std::string takeOverRequestPath(const std::string& savePath);
// Asks the copy that holds the save to let go. False when the request cannot be made (a
// read-only folder): then no hand-over is possible.
bool requestTakeOver(const std::string& savePath);
// Another copy has asked for the save.
bool takeOverRequested(const std::string& savePath);
void clearTakeOverRequest(const std::string& savePath);
// Another copy of the game holds the save's lock now.
bool saveHeldElsewhere(const std::string& savePath);

}  // namespace roket

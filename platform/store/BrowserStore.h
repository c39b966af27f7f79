#pragma once
// The browser's saved values: every commit goes to IndexedDB as its own small record (the changed
// values, in one transaction sent before the commit returns), so a coin is kept a few milliseconds
// after it is picked up, whatever the browser does to the page next. web/pre.js holds the records:
// it reads them before main() and keeps whatever the browser refused to write in memory, writing
// it again when it can (and saying so on the page).
//
// A player who played an earlier build has the values in the SQLite file that build copied to
// IndexedDB whole (`legacyPath`): the first start reads them from it once and keeps them as
// records from then on; the file is left as it was.
#include <string>

#include "platform/store/SqliteStore.h"

namespace roket {

class Log;

OpenedStore openBrowserStore(const std::string& legacyPath, Log& log);

}  // namespace roket

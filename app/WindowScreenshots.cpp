/*
 * Parses the comma-separated ROKET_SCREENSHOTS list into a map ordered by frame number, which
 * stays empty unless ROKET_SCREENSHOT_DIR is set too.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/WindowRun.h"
#include "platform/core/Log.h"

namespace roket {

namespace {

// Neither a dot nor a path separator can get into a name.
bool safeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

}  // namespace

std::map<long long, std::string> screenshotPlan(Log& log) {
    std::map<long long, std::string> plan;
    const char* list = std::getenv("ROKET_SCREENSHOTS");
    if (!list || !std::getenv("ROKET_SCREENSHOT_DIR")) return plan;
    std::string all = list;
    std::size_t start = 0;
    while (start <= all.size()) {
        // After the last item end is the list's length, so start becomes size + 1 and the loop
        // ends.
        const std::size_t end = std::min(all.find(',', start), all.size());
        const std::string item = all.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        char* stop = nullptr;
        const long long frame = colon == std::string::npos ? -1 : std::strtoll(item.c_str(), &stop, 10);
        const std::string name = colon == std::string::npos ? "" : item.substr(colon + 1);
        // The digits must reach the colon: "12x:menu" stops at the x and is refused. Without a
        // colon frame is -1, which decides before the null stop is compared.
        if (frame < 0 || stop != item.c_str() + colon || !safeName(name)) {
            log.warning("window", "ROKET_SCREENSHOTS: '" + item + "' is not FRAME:NAME; skipped");
            continue;
        }
        // A later entry for the same frame replaces the earlier one.
        plan[frame] = name;
    }
    return plan;
}

}  // namespace roket

/*
 * Filters messages by level, joins level, subsystem and text into one line, and hands it to the
 * sink or to standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace roket {

namespace {
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel l, std::string_view subsystem, std::string_view message) {
    if (!enabled(l)) return;
    std::string line;
    // The 16 spare bytes cover the longest level name (7), two separators (4) and the newline (1).
    line.reserve(subsystem.size() + message.size() + 16);
    line.append(levelName(l)).append(": ").append(subsystem).append(": ").append(message);
    if (sink_) {
        // A sink gets the line without a newline.
        sink_(l, line);
        return;
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Matches exact lower-case names; on false, out keeps its old value.
bool Log::parseLevel(std::string_view text, LogLevel& out) {
    if (text == "error")
        out = LogLevel::Error;
    else if (text == "warning")
        out = LogLevel::Warning;
    else if (text == "info")
        out = LogLevel::Info;
    else if (text == "debug")
        out = LogLevel::Debug;
    else
        return false;
    return true;
}

}  // namespace roket

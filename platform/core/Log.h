#pragma once
// The debug log: levels, a subsystem name on each line, standard error by default.
#include <functional>
#include <string>
#include <string_view>

namespace roket {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

class Log {
public:
    void setLevel(LogLevel l) { level_ = l; }
    LogLevel level() const { return level_; }
    bool enabled(LogLevel l) const { return static_cast<int>(l) <= static_cast<int>(level_); }
    void write(LogLevel l, std::string_view subsystem, std::string_view message);
    void error(std::string_view subsystem, std::string_view m) { write(LogLevel::Error, subsystem, m); }
    void warning(std::string_view subsystem, std::string_view m) { write(LogLevel::Warning, subsystem, m); }
    void info(std::string_view subsystem, std::string_view m) { write(LogLevel::Info, subsystem, m); }
    void debug(std::string_view subsystem, std::string_view m) { write(LogLevel::Debug, subsystem, m); }
    // Replaces the output (tests capture lines); the default writes to standard error.
    void setSink(std::function<void(LogLevel, std::string_view line)> sink) { sink_ = std::move(sink); }
    static bool parseLevel(std::string_view text, LogLevel& out);

private:
    LogLevel level_ = LogLevel::Warning;
    std::function<void(LogLevel, std::string_view)> sink_;
};

}  // namespace roket

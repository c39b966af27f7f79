#pragma once
// The command line and the settings file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roket {

struct Options {
    bool headless = false;
    bool window = false;  // insist on a window
    bool bot = false;
    bool dump = false;
    bool help = false;
    bool version = false;
    double frameTime = 1.0 / 60.0;
    bool frameTimeOnCommandLine = false;
    std::optional<long long> frames;
    std::uint64_t seed = 1;
    std::string scene = "Giris";
    std::string store;  // empty: the per-user data folder; "memory": nothing kept
    // parseCommandLine gives headless and --bot runs "memory" unless the command line names a store.
    bool storeOnCommandLine = false;
    std::string log = "warning";
    std::string settingsFile;
    std::string scenarioFile;
    std::string reachability = "auto";
    bool reachabilityOnCommandLine = false;  // headless runs use the probe only when asked for here
    std::string course = "current";
    // --daily starts in the game scene on the daily course; --date YYYY-MM-DD is the day the game
    // takes for today (days since 1970-01-01 in UTC), else the system's clock.
    bool daily = false;
    std::optional<std::int64_t> today;
    // --replay FILE plays a kept run again (from the game scene, on a store in memory); with
    // --verify the run is headless and says whether it matched the record. --record FILE writes
    // each finished run's replay there.
    std::string replayFile;  // a file, or a share link (app/ReplayLink.h)
    bool verify = false;
    bool printLink = false;  // --print-link: the replay's share link on standard output, nothing played
    // --link LINK: a shared run the menu offers to race or watch (a browser page's own fragment).
    std::string link;
    std::string recordFile;
    bool replayQuiet = false;  // in-process callers read the verdict from the application instead
    // --ghost FILE: the first run races that replay's run as its ghost, not the best kept run's.
    std::string ghostFile;
    std::string language;  // empty: from the system
    // "auto" (the scale follows the frame times) or a fixed world scale, 0.25..1.
    std::string renderScale = "auto";
    bool renderScaleOnCommandLine = false;
    // The headless screen in pixels (a window takes its own size).
    int screenWidth = 450;
    int screenHeight = 800;
    // Advertising settings: ad unit identifiers and the local provider's behaviour.
    std::map<std::string, std::string> ads;
    // Anything else a later subsystem reads from the settings file: "section.key" -> text.
    std::map<std::string, std::string> extra;
    // Lines for standard error about settings passed over (not errors: the game goes on).
    std::vector<std::string> notes;
};

struct OptionsError {
    std::string message;  // "FILE:LINE: reason" or "option: reason"
};

// Parses argv. Settings from a file are applied first, then the command line on top: the file
// given with --settings, else `defaultSettingsFile` where one exists (the per-user settings.toml).
// Returns an error for unknown options, bad values and bad lines of a file given with --settings;
// a bad per-user file is passed over with a line in `notes`. With --help or --version nothing
// else is read or checked.
std::optional<OptionsError> parseCommandLine(int argc, const char* const* argv, Options& out,
                                             const std::string& defaultSettingsFile = {});
std::optional<OptionsError> applySettingsFile(const std::string& path, Options& out, bool mustExist);
// The same for the text of a settings file; `path` names it in errors.
std::optional<OptionsError> applySettingsText(const std::string& text, const std::string& path, Options& out);

std::string usageText();

}  // namespace roket

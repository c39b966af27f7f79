/*
 * Turns a launch's settings file and command line into one checked Options. parseCommandLine
 * leads: it answers help and version first, then has applySettingsFile and applySettingsText fill
 * in the file's values, then lets the arguments override them. The rules on which options go
 * together come last, because they need the final values and the flags that tell what the command
 * line itself gave. An empty optional means success and an OptionsError carries the message for
 * the player; trouble with the per-user settings file becomes a note in out.notes instead.
 */
#include "Options.h"

#include <toml++/toml.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/TextFile.h"
#include "gameflow/GunlukParkur.h"
#include "platform/draw/RenderScale.h"

namespace roket {

namespace {

// True when the whole text is one number. out may be changed even when the answer is false ("1x"
// stores 1 and fails), and "inf" and "nan" pass, so callers use out after a true result and test
// it with isfinite.
bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// from_chars takes no leading space or plus sign, and no minus for an unsigned T. It reports a
// value too large for T as an error, and "12x" fails because reading stops before the end of the
// text.
template <class T>
bool parseInteger(const std::string& s, T& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Compares exactly, capitals included. A refused value is answered with the choices joined by
// bars: for --course and "old" the message is "--course: 'old' is not one of current|earlier".
std::optional<OptionsError> checkChoice(const std::string& what, const std::string& value,
                                        std::initializer_list<const char*> choices) {
    for (const char* c : choices)
        if (value == c) return std::nullopt;
    std::string list;
    for (const char* c : choices) list += std::string(list.empty() ? "" : "|") + c;
    return OptionsError{what + ": '" + value + "' is not one of " + list};
}

// What the reader could not take, said as the game would say it: the line itself and the form a
// setting has (the parser's own words name its grammar, not the player's mistake).
std::string unreadableLine(const std::string& contents, std::size_t lineNumber) {
    // The parser counts lines from 1, so the loop reads lineNumber times and the last line read is
    // the one wanted: for 3 it passes over two lines and keeps the third.
    std::istringstream in(contents);
    std::string line;
    for (std::size_t n = 0; n < lineNumber && std::getline(in, line); ++n) {
    }
    // Drops the carriage return of a Windows line end and trailing blanks, which would otherwise
    // end up inside the quotes of the message.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    // Keeps the quoted line to 80 bytes: a line of 100 is shown as its first 77 and three dots.
    if (line.size() > 80) line = line.substr(0, 77) + "...";
    const std::string hint =
        "a setting is written name = value, with text in double quotes "
        "(log = \"info\") and a table as [ads]";
    // A blank line has nothing worth quoting, so the message leaves it out.
    if (line.find_first_not_of(" \t") == std::string::npos) return "cannot read the settings here: " + hint;
    return "cannot read '" + line + "': " + hint;
}

// Seconds from the settings, as a number or as text holding one: at least 0 and finite.
bool parseSeconds(const std::string& s, double& out) {
    return parseDouble(s, out) && std::isfinite(out) && out >= 0.0;
}

// An option's value that is itself an option ("--store --headless") is a value left out: a file
// named "--headless" is far less likely than a forgotten path. "-" alone (standard input) and
// negative numbers are values.
bool looksLikeOption(const std::string& v) {
    // The size is tested first because v[1] is read after it. "--headless" and "-h" count as
    // options, while "-5", "-.5" and "-" are values; an empty argument is a value too, so options
    // that need text test for that themselves. The cast is there because isdigit must not be given
    // a negative char.
    return v.size() > 1 && v[0] == '-' && !(std::isdigit(static_cast<unsigned char>(v[1])) || v[1] == '.');
}

// These are the keys that adSettings looks up. A new advert setting has to be added here as well,
// or applySettingsText refuses it as unknown.
const std::set<std::string> kAdKeys = {"rewarded_double_unit", "rewarded_menu_unit", "interstitial_unit",
                                       "load_delay",           "load_fails",         "countdown"};

}  // namespace

// Written by hand: an option added to parseCommandLine does not appear here by itself, and the
// defaults named in this text have to be kept in step with the code.
std::string usageText() {
    return "usage: roket [options]\n"
           "  (no options)            play in a window\n"
           "  --headless              no window, no audio device\n"
           "  --window                insist on a window; fail if there is no display\n"
           "  --dt S                  frame time in seconds of a headless run (default 1/60)\n"
           "  --frames N              stop after N frames (headless default: the scenario's quit, else 600)\n"
           "  --seed N                random seed (headless default 1)\n"
           "  --scene Giris|Oyun      scene to start in (default Giris)\n"
           "  --store PATH|memory     saved values file, or keep nothing; headless and --bot runs\n"
           "                          keep nothing unless --store names a file\n"
           "  --log error|warning|info|debug\n"
           "  --settings FILE         settings file (TOML)\n"
           "  --scenario FILE|-       timed commands (see README)\n"
           "  --dump                  print the state as JSON at the end\n"
           "  --bot                   the built-in player plays the game scene\n"
           "  --reachability auto|none|carrier|lan\n"
           "  --course current|earlier\n"
           "  --daily                 start in the game scene on the daily course\n"
           "  --date YYYY-MM-DD       the day to take for today (UTC; default the system's clock)\n"
           "  --replay FILE|LINK      play a kept run again (headless or in a window), from its file\n"
           "                          or a shared link (the address, or its fragment \"#replay=...\")\n"
           "  --print-link            with --replay: print the run's share link fragment and exit\n"
           "  --link LINK             open a shared run's link: the menu offers to race or watch it\n"
           "  --verify                with --replay: headless, exit 0 when the run reaches the recorded\n"
           "                          score and every checkpoint, else 1 with where it first differs\n"
           "  --record FILE           write each finished run's replay to FILE\n"
           "  --ghost FILE            the first run races that replay's run as its ghost\n"
           "  --render-scale auto|S    how large the world is drawn, 0.25..1 of the screen (default auto)\n"
           "  --screen WxH            the screen's size in pixels (default 450x800), also a window's\n"
           "  -h, --help, --version\n"
           "Settings: $XDG_CONFIG_HOME/roket/settings.toml (~/.config/roket/); saved values:\n"
           "$XDG_DATA_HOME/Roket/Roket/roket.db (~/.local/share/Roket/Roket/); art cache:\n"
           "$XDG_CACHE_HOME/roket/ (~/.cache/roket/).\n";
}

// mustExist is true for a file named with --settings, where a missing file is an error. For the
// per-user file a missing one is normal and leaves out unchanged.
std::optional<OptionsError> applySettingsFile(const std::string& path, Options& out, bool mustExist) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (mustExist) return OptionsError{path + ": no such settings file"};
        return std::nullopt;
    }
    // The per-user file is optional: something there that is no file (a FIFO would block the game
    // before its first frame) is passed over with a note, as if there were no settings file.
    if (const char* what = notARegularFile(path); what && !mustExist) {
        out.notes.push_back(path + ": " + what + "; settings file ignored");
        return std::nullopt;
    }
    std::string text;
    if (auto err = readTextFile(path, 1024 * 1024, text)) return OptionsError{*err};
    return applySettingsText(text, path, out);
}

// Writes into out as it goes and stops at the first error, so after a failure out may hold some of
// the file's values, the refused one among them. Callers that care pass a copy, as
// parseCommandLine does. An unknown key is an error, so a misspelt setting is reported rather than
// ignored.
std::optional<OptionsError> applySettingsText(const std::string& contents, const std::string& path,
                                              Options& out) {
    toml::table table;
    try {
        table = toml::parse(contents, path);
    } catch (const toml::parse_error& e) {
        return OptionsError{path + ":" + std::to_string(e.source().begin.line) + ": " +
                            unreadableLine(contents, e.source().begin.line)};
    }
    // The "path:line: " that opens a message, so the player can find the setting in the file.
    auto where = [&](const toml::node& n) {
        return path + ":" + std::to_string(n.source().begin.line) + ": ";
    };
    auto text = [&](const toml::node& n, const std::string& key,
                    std::string& dest) -> std::optional<OptionsError> {
        // Nothing is converted: log = 5 holds no string, so dest stays as it was and the error
        // names the key.
        if (auto s = n.value<std::string>()) {
            dest = *s;
            return std::nullopt;
        }
        return OptionsError{where(n) + key + " must be a string"};
    };
    for (auto&& [k, node] : table) {
        const std::string key(k.str());
        std::optional<OptionsError> err;
        if (key == "store")
            err = text(node, key, out.store);
        else if (key == "log") {
            err = text(node, key, out.log);
            if (!err) err = checkChoice(where(node) + "log", out.log, {"error", "warning", "info", "debug"});
        } else if (key == "reachability") {
            err = text(node, key, out.reachability);
            if (!err)
                err = checkChoice(where(node) + "reachability", out.reachability,
                                  {"auto", "none", "carrier", "lan"});
        } else if (key == "course") {
            err = text(node, key, out.course);
            if (!err) err = checkChoice(where(node) + "course", out.course, {"current", "earlier"});
        } else if (key == "render_scale") {
            // A number or "auto": how large the world is drawn (see platform/draw/RenderScale.h).
            if (auto n = node.value<double>())
                out.renderScale = std::to_string(*n);
            else
                err = text(node, key, out.renderScale);
            // A plain number was turned into text first, 0.5 into "0.500000", so both forms go
            // through the same check. The parsed value in fixed is dropped; the setting stays as
            // text.
            std::optional<float> fixed;
            if (!err && !RenderScale::parseSetting(out.renderScale.c_str(), fixed))
                err = OptionsError{where(node) + "render_scale must be \"auto\" or a number from 0.25 to 1"};
        } else if (key == "language") {
            // The command line has no option for the language, so within this parsing the settings
            // file is its one source.
            err = text(node, key, out.language);
            if (!err) err = checkChoice(where(node) + "language", out.language, {"tr", "en"});
        } else if (key == "ads") {
            const toml::table* ads = node.as_table();
            if (!ads) return OptionsError{where(node) + "ads must be a table"};
            // Values of several TOML types end up as text in out.ads, which adSettings parses
            // again. The strict checks here stop a bad value from the file with its line number,
            // before it gets that far.
            for (auto&& [ak, an] : *ads) {
                const std::string adKey(ak.str());
                if (!kAdKeys.count(adKey)) return OptionsError{where(an) + "unknown setting ads." + adKey};
                if (auto s = an.value<std::string>())
                    out.ads[adKey] = *s;
                else if (auto d = an.value<double>()) {
                    // A stream writes 1 as "1", where std::to_string would give "1.000000". The
                    // load_fails test below depends on this, since it accepts "1" but not the
                    // longer form.
                    std::ostringstream o;
                    o << *d;
                    out.ads[adKey] = o.str();
                } else if (auto b = an.value<bool>())
                    out.ads[adKey] = *b ? "true" : "false";
                else
                    return OptionsError{where(an) + "ads." + adKey + " must be a string, number or boolean"};
                // The checks read the stored text, so load_delay = 2 and load_delay = "2" are
                // judged alike. The keys ending in _unit take any text.
                const std::string& v = out.ads[adKey];
                double seconds = 0.0;
                if ((adKey == "load_delay" || adKey == "countdown") && !parseSeconds(v, seconds))
                    return OptionsError{where(an) + "ads." + adKey + ": '" + v +
                                        "' is not a number of seconds (0 or more)"};
                if (adKey == "load_fails" && v != "true" && v != "false" && v != "1" && v != "0")
                    return OptionsError{where(an) + "ads.load_fails: '" + v + "' is neither true nor false"};
            }
        } else {
            return OptionsError{where(node) + "unknown setting '" + key + "'"};
        }
        // The branches above leave their error in err, and this one exit returns it. The next key
        // is not looked at after a failure.
        if (err) return err;
    }
    return std::nullopt;
}

// Fills out, which holds the defaults on entry, and returns the first error found. argv[0] is
// skipped as the program's name. The stages depend on their order: help, settings file, arguments,
// then the rules between options. After an error out may be partly filled and should not be used
// for a run.
std::optional<OptionsError> parseCommandLine(int argc, const char* const* argv, Options& out,
                                             const std::string& defaultSettingsFile) {
    // --help and --version answer whatever else the line or the settings file hold.
    for (int i = 1; i < argc; ++i) {
        // Every argument is looked at, even one in the place of a value, so "--store --help" asks
        // for help instead of failing.
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") out.help = true;
        if (arg == "--version") out.version = true;
    }
    // Returns before a settings file is opened, so a broken one cannot get in the way of these two
    // answers.
    if (out.help || out.version) return std::nullopt;
    // The settings file comes first, so that the command line overrides it. Each is read into a
    // copy, so that a file refused or passed over leaves nothing of itself behind.
    bool givenSettings = false;
    // A first pass for --settings alone, since the file must be applied before the other arguments
    // wherever it stands on the line. With several files each starts from the result of the one
    // before, so a later file overrides key by key.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--settings") {
            if (i + 1 >= argc || looksLikeOption(argv[i + 1]))
                return OptionsError{"--settings: needs a value"};
            // Set before the copy is made: the move below replaces the whole of out, and a path
            // set after copying would be lost with it.
            out.settingsFile = argv[++i];
            givenSettings = true;
            Options read = out;
            if (auto e = applySettingsFile(out.settingsFile, read, true)) return e;
            out = std::move(read);
        }
    // The per-user file is the game's own: a damaged one is named and passed over, not a reason
    // to stop the game (or --help) until the player finds and mends it.
    if (!givenSettings && !defaultSettingsFile.empty()) {
        // A file that applySettingsFile passes over has its note in read, and the move brings it
        // along. When the file is refused, read is dropped whole and the error goes into
        // out.notes.
        Options read = out;
        if (auto e = applySettingsFile(defaultSettingsFile, read, false))
            out.notes.push_back(e->message + "; settings file passed over, the defaults used");
        else
            out = std::move(read);
    }
    // out.scene alone cannot tell a default from a choice. The --daily rule needs the difference:
    // plain --daily is fine, but --daily with --scene Giris is refused.
    bool sceneGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value of this option. It holds i by reference, and the
        // step forward keeps the loop from reading the value as an option. "--frames --dump" is
        // refused here, while "--dt -1" gets through and is refused by the option's own range
        // check.
        auto value = [&](std::string& dest) -> std::optional<OptionsError> {
            if (i + 1 >= argc) return OptionsError{arg + ": needs a value"};
            if (looksLikeOption(argv[i + 1]))
                return OptionsError{arg + ": needs a value ('" + std::string(argv[i + 1]) +
                                    "' is an option)"};
            dest = argv[++i];
            return std::nullopt;
        };
        std::string v;
        if (arg == "--headless")
            out.headless = true;
        else if (arg == "--window")
            out.window = true;
        else if (arg == "--bot")
            out.bot = true;
        else if (arg == "--dump")
            out.dump = true;
        else if (arg == "--dt") {
            if (auto e = value(v)) return e;
            double d;
            // The order of the tests matters: d has no value when parseDouble fails on text such
            // as "abc", and the || keeps it from being read then. Zero is refused, as frame time
            // has to be positive.
            if (!parseDouble(v, d) || !std::isfinite(d) || d <= 0.0)
                return OptionsError{"--dt: '" + v + "' is not a positive number of seconds"};
            out.frameTime = d;
            out.frameTimeOnCommandLine = true;
        } else if (arg == "--frames") {
            if (auto e = value(v)) return e;
            long long n;
            // Zero frames is accepted; a negative or fractional count is not.
            if (!parseInteger(v, n) || n < 0)
                return OptionsError{"--frames: '" + v + "' is not a whole number of frames"};
            out.frames = n;
        } else if (arg == "--seed") {
            if (auto e = value(v)) return e;
            std::uint64_t n;
            // "-1" passes value() as a negative number and is refused here because the type is
            // unsigned. So is 18446744073709551616, one more than 64 bits hold.
            if (!parseInteger(v, n))
                return OptionsError{"--seed: '" + v + "' is not a whole non-negative number"};
            out.seed = n;
        } else if (arg == "--scene") {
            if (auto e = value(out.scene)) return e;
            sceneGiven = true;
            if (auto e = checkChoice("--scene", out.scene, {"Giris", "Oyun"})) return e;
        } else if (arg == "--store") {
            if (auto e = value(out.store)) return e;
            if (out.store.empty()) return OptionsError{"--store: needs a path or 'memory'"};
            // The flag, not the path, decides further down whether a headless or --bot run may
            // keep its store, and whether --replay is refused.
            out.storeOnCommandLine = true;
        } else if (arg == "--log") {
            if (auto e = value(out.log)) return e;
            if (auto e = checkChoice("--log", out.log, {"error", "warning", "info", "debug"})) return e;
        } else if (arg == "--settings") {
            // Steps over the file name, which would otherwise be reported as an unknown option.
            // The first pass has made sure that it is there.
            ++i;  // applied above
        } else if (arg == "--scenario") {
            if (auto e = value(out.scenarioFile)) return e;
        } else if (arg == "--reachability") {
            if (auto e = value(out.reachability)) return e;
            if (auto e = checkChoice("--reachability", out.reachability, {"auto", "none", "carrier", "lan"}))
                return e;
            out.reachabilityOnCommandLine = true;
        } else if (arg == "--render-scale") {
            if (auto e = value(out.renderScale)) return e;
            std::optional<float> fixed;
            if (!RenderScale::parseSetting(out.renderScale.c_str(), fixed))
                return OptionsError{"--render-scale: '" + out.renderScale +
                                    "' is neither 'auto' nor a number from 0.25 to 1"};
            out.renderScaleOnCommandLine = true;
        } else if (arg == "--replay") {
            if (auto e = value(out.replayFile)) return e;
            // An empty replayFile stands for "no replay" in the rules below, so an empty argument
            // must be refused here or it would pass unnoticed. The same holds for --link.
            if (out.replayFile.empty()) return OptionsError{"--replay: needs a file or a link"};
        } else if (arg == "--print-link") {
            out.printLink = true;
        } else if (arg == "--link") {
            if (auto e = value(out.link)) return e;
            if (out.link.empty()) return OptionsError{"--link: needs a link"};
        } else if (arg == "--verify") {
            out.verify = true;
        } else if (arg == "--record") {
            if (auto e = value(out.recordFile)) return e;
            if (out.recordFile.empty()) return OptionsError{"--record: needs a file"};
        } else if (arg == "--ghost") {
            if (auto e = value(out.ghostFile)) return e;
            if (out.ghostFile.empty()) return OptionsError{"--ghost: needs a file"};
        } else if (arg == "--course") {
            if (auto e = value(out.course)) return e;
            if (auto e = checkChoice("--course", out.course, {"current", "earlier"})) return e;
        } else if (arg == "--daily") {
            out.daily = true;
        } else if (arg == "--date") {
            if (auto e = value(v)) return e;
            // The result goes straight into out.today, which is empty when the text is no valid
            // day; the test below reads that.
            out.today = GunlukParkur::gunSayisi(v);
            if (!out.today)
                return OptionsError{"--date: '" + v + "' is not a day as YYYY-MM-DD (1970 to 9999)"};
        } else if (arg == "--screen") {
            if (auto e = value(v)) return e;
            // For "450x800" x is 3, and the parts are "450" and "800". The missing x is tested
            // first, before the parts are cut. "800x600x2" fails because "600x2" is no whole
            // number, and a capital X is not taken as the separator.
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInteger(v.substr(0, x), w) ||
                !parseInteger(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return OptionsError{"--screen: '" + v + "' is not WIDTHxHEIGHT in pixels (1 to 16384)"};
            out.screenWidth = w;
            out.screenHeight = h;
        } else {
            return OptionsError{"unknown option '" + arg + "' (see --help)"};
        }
    }
    // What only one kind of run can use is refused in the other, rather than silently ignored.
    if (out.headless && out.window) return OptionsError{"--window and --headless: choose one"};
    // Tests the command line's flag and not the value, so a render_scale in the settings file does
    // not stop headless runs.
    if (out.headless && out.renderScaleOnCommandLine)
        return OptionsError{"--render-scale: only a window draws; a headless run has nothing to scale"};
    // Runs before --verify can switch to headless further down, so --dt without --headless ends
    // here even for a replay.
    if (!out.headless && out.frameTimeOnCommandLine)
        return OptionsError{"--dt: only for headless runs (a window takes its frame times from the clock)"};
    // A headless run or the built-in player's (tests, benchmarks, the README's examples) keeps
    // nothing unless the command line names a file: the player's coins are not theirs to change,
    // not even through a store named in the settings file.
    if ((out.headless || out.bot) && !out.storeOnCommandLine) out.store = "memory";
    if (out.verify && out.replayFile.empty()) return OptionsError{"--verify: needs --replay FILE"};
    if (out.printLink && out.replayFile.empty()) return OptionsError{"--print-link: needs --replay FILE"};
    if (!out.link.empty() && !out.replayFile.empty()) return OptionsError{"--link and --replay: choose one"};
    // The clash with --scene has to be tested before the scene is overwritten. A replay with
    // --daily is refused in the block below.
    if (out.daily) {
        if (sceneGiven && out.scene != "Oyun")
            return OptionsError{"--daily: it starts in the game scene, not the menu"};
        out.scene = "Oyun";
    }
    // The rule above covers headless and --bot runs, but a replay may also play in a window, so
    // this block sets the memory store itself. It tests the store flag because out.store may hold
    // a path from the settings file, which is no reason to refuse.
    if (!out.replayFile.empty()) {
        if (out.bot) return OptionsError{"--replay and --bot: choose one"};
        if (out.daily) return OptionsError{"--replay and --daily: a replay plays the course it holds"};
        if (out.storeOnCommandLine)
            return OptionsError{"--replay: a replay keeps nothing; it plays on a store in memory"};
        if (out.frameTimeOnCommandLine) return OptionsError{"--dt: a replay plays at its own frame time"};
        // A replay plays the run it holds, and leaves the player's saved values alone.
        out.store = "memory";
        // Checking needs no picture, so --verify alone implies a headless run; with --window the
        // replay stays in its window.
        if (out.verify && !out.window) out.headless = true;
    }
    return std::nullopt;
}

}  // namespace roket

/*
 * Fills an Options from a TOML settings file and then from the command line, so that a value given
 * in both places ends up as the command line has it. File text is parsed into a table, and each
 * key is written to its field and checked there. Arguments then go through the same choice and
 * scale checks. The first problem stops the work and comes back as a message. Fields set before
 * that keep their new values, so a caller that gets an error must not go on with the Options.
 */
#include "Options.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/TextFile.h"
#include "platform/draw/RenderScale.h"

namespace roket {

namespace {

// Accepts text only when the number uses all of it: for "0.5x" stod stops after 3 characters, 3 is
// not 4, and the result is false. stod throws on empty text and on numbers too large for a double,
// which the catch turns into false. It does accept "inf" and "nan", so callers that need a finite
// number must test for that themselves.
bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Stricter than parseDouble: from_chars skips no leading space and takes no plus sign, and it
// takes a minus only for signed types. A number too large for T fails instead of wrapping. With
// "12x" `out` is already 12 when false is returned, so callers must use it only after true.
template <class T>
bool parseInteger(const std::string& s, T& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Compares exactly, case included, and returns nothing when the value is among the choices.
// Otherwise the message lists them: "oyun" given to --scene yields "--scene: 'oyun' is not one of
// Giris|Oyun". `what` is the option's name, or the file, line and key for a settings file.
std::optional<OptionsError> checkChoice(const std::string& what, const std::string& value,
                                        std::initializer_list<const char*> choices) {
    for (const char* c : choices)
        if (value == c) return std::nullopt;
    std::string list;
    for (const char* c : choices) list += std::string(list.empty() ? "" : "|") + c;
    return OptionsError{what + ": '" + value + "' is not one of " + list};
}

// The keys allowed in the [ads] table. A key outside this set is an error, so a misspelt one is
// reported instead of having no effect; a new advertising setting has to be added here before a
// file can use it.
const std::set<std::string> kAdKeys = {"rewarded_double_unit", "rewarded_menu_unit", "interstitial_unit",
                                       "load_delay",           "load_fails",         "countdown"};

}  // namespace

// Fixed text, not built from the parser: an option or choice added to parseCommandLine must be
// written here by hand too.
std::string usageText() {
    return "usage: roket [options]\n"
           "  (no options)            play in a window\n"
           "  --headless              no window, no audio device\n"
           "  --window                insist on a window; fail if there is no display\n"
           "  --dt S                  frame time in seconds for headless runs (default 1/60)\n"
           "  --frames N              stop after N frames (headless default: the scenario's quit, else 600)\n"
           "  --seed N                random seed (headless default 1)\n"
           "  --scene Giris|Oyun      scene to start in (default Giris)\n"
           "  --store PATH|memory     saved values file, or keep nothing\n"
           "  --log error|warning|info|debug\n"
           "  --settings FILE         settings file (TOML)\n"
           "  --scenario FILE|-       timed commands (see README)\n"
           "  --dump                  print the state as JSON at the end\n"
           "  --bot                   the built-in player plays the game scene\n"
           "  --reachability auto|none|carrier|lan\n"
           "  --course current|earlier\n"
           "  --render-scale auto|S    how large the world is drawn, 0.25..1 of the screen (default auto)\n"
           "  --screen WxH            the screen's size in pixels (default 450x800), also a window's\n"
           "  --help, --version\n";
}

// `mustExist` tells a file the user named from the optional per-user one. A named file that is
// missing is an error, while a missing optional one leaves `out` as it was. Once an optional file
// is there and is a regular file, it is held to the same rules: a bad line in it is still an
// error.
std::optional<OptionsError> applySettingsFile(const std::string& path, Options& out, bool mustExist) {
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing.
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
    // At most 1 MiB (1,048,576 bytes) is accepted, which bounds the memory a wrong path can take.
    if (auto err = readTextFile(path, 1024 * 1024, text)) return OptionsError{*err};
    return applySettingsText(text, path, out);
}

std::optional<OptionsError> applySettingsText(const std::string& contents, const std::string& path,
                                              Options& out) {
    toml::table table;
    try {
        // Syntax errors arrive as exceptions and are turned into the same "FILE:LINE: reason" form
        // as the errors for single settings below.
        table = toml::parse(contents, path);
    } catch (const toml::parse_error& e) {
        return OptionsError{path + ":" + std::to_string(e.source().begin.line) + ": " +
                            std::string(e.description())};
    }
    auto where = [&](const toml::node& n) {
        return path + ":" + std::to_string(n.source().begin.line) + ": ";
    };
    // Writes `dest` only if the node holds a string; a value of another type leaves the earlier
    // setting in place and gives an error with the line number. Choices are checked after this,
    // when `dest` already holds the new text.
    auto text = [&](const toml::node& n, const std::string& key,
                    std::string& dest) -> std::optional<OptionsError> {
        if (auto s = n.value<std::string>()) {
            dest = *s;
            return std::nullopt;
        }
        return OptionsError{where(n) + key + " must be a string"};
    };
    // Each key must match a branch here, and an unknown one ends the reading with an error.
    // Branches leave their problem in `err`, which is tested once at the bottom; the ads branch
    // returns directly because its problems lie at the lines of the inner table.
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
            // `fixed` only receives the parsed number and is then dropped. Options keeps the text,
            // so a number in the file and one on the command line reach later code in the same
            // form: 0.5 becomes "0.500000".
            std::optional<float> fixed;
            if (!err && !RenderScale::parseSetting(out.renderScale.c_str(), fixed))
                err = OptionsError{where(node) + "render_scale must be \"auto\" or a number from 0.25 to 1"};
        } else if (key == "language") {
            err = text(node, key, out.language);
            if (!err) err = checkChoice(where(node) + "language", out.language, {"tr", "en"});
        } else if (key == "ads") {
            const toml::table* ads = node.as_table();
            if (!ads) return OptionsError{where(node) + "ads must be a table"};
            // All values are stored as text whatever their TOML type: "abc" stays as it is, 2.5
            // becomes "2.5". Keys set by an earlier settings file stay unless this one sets them
            // again.
            for (auto&& [ak, an] : *ads) {
                const std::string adKey(ak.str());
                if (!kAdKeys.count(adKey)) return OptionsError{where(an) + "unknown setting ads." + adKey};
                if (auto s = an.value<std::string>())
                    out.ads[adKey] = *s;
                else if (auto d = an.value<double>()) {
                    std::ostringstream o;
                    o << *d;
                    out.ads[adKey] = o.str();
                } else if (auto b = an.value<bool>())
                    out.ads[adKey] = *b ? "true" : "false";
                else
                    return OptionsError{where(an) + "ads." + adKey + " must be a string, number or boolean"};
            }
        } else {
            return OptionsError{where(node) + "unknown setting '" + key + "'"};
        }
        if (err) return err;
    }
    return std::nullopt;
}

std::optional<OptionsError> parseCommandLine(int argc, const char* const* argv, Options& out,
                                             const std::string& defaultSettingsFile) {
    // The settings file comes first, so that the command line overrides it.
    bool givenSettings = false;
    // Every --settings file is applied in the order given, so a later one overrides an earlier one
    // key by key. Naming any file also keeps the default settings file from being read.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--settings") {
            if (i + 1 >= argc) return OptionsError{"--settings: needs a value"};
            out.settingsFile = argv[++i];
            givenSettings = true;
            if (auto e = applySettingsFile(out.settingsFile, out, true)) return e;
        }
    if (!givenSettings && !defaultSettingsFile.empty())
        if (auto e = applySettingsFile(defaultSettingsFile, out, false)) return e;
    // --help and --version just set their marks and parsing goes on, so a bad option after them is
    // still reported.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures `i` by reference and moves it onto the value, so the loop's own step then lands
        // on the next option. The value is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& dest) -> std::optional<OptionsError> {
            if (i + 1 >= argc) return OptionsError{arg + ": needs a value"};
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
        else if (arg == "--help" || arg == "-h")
            out.help = true;
        else if (arg == "--version")
            out.version = true;
        else if (arg == "--dt") {
            if (auto e = value(v)) return e;
            double d;
            // The finite test is needed because parseDouble lets "inf" and "nan" through, and
            // "nan" would also pass the comparison with zero.
            if (!parseDouble(v, d) || !std::isfinite(d) || d <= 0.0)
                return OptionsError{"--dt: '" + v + "' is not a positive number of seconds"};
            out.frameTime = d;
        } else if (arg == "--frames") {
            if (auto e = value(v)) return e;
            long long n;
            // Zero is accepted. It still differs from leaving the option out, because `frames` is
            // an optional that is then set.
            if (!parseInteger(v, n) || n < 0)
                return OptionsError{"--frames: '" + v + "' is not a whole number of frames"};
            out.frames = n;
        } else if (arg == "--seed") {
            if (auto e = value(v)) return e;
            std::uint64_t n;
            if (!parseInteger(v, n))
                return OptionsError{"--seed: '" + v + "' is not a whole non-negative number"};
            out.seed = n;
        } else if (arg == "--scene") {
            if (auto e = value(out.scene)) return e;
            if (auto e = checkChoice("--scene", out.scene, {"Giris", "Oyun"})) return e;
        } else if (arg == "--store") {
            if (auto e = value(out.store)) return e;
            // An empty store stands for the per-user folder in Options, so an empty argument would
            // quietly choose the player's own data.
            if (out.store.empty()) return OptionsError{"--store: needs a path or 'memory'"};
        } else if (arg == "--log") {
            if (auto e = value(out.log)) return e;
            if (auto e = checkChoice("--log", out.log, {"error", "warning", "info", "debug"})) return e;
        } else if (arg == "--settings") {
            ++i;  // applied above
        } else if (arg == "--scenario") {
            if (auto e = value(out.scenarioFile)) return e;
        } else if (arg == "--reachability") {
            if (auto e = value(out.reachability)) return e;
            if (auto e = checkChoice("--reachability", out.reachability, {"auto", "none", "carrier", "lan"}))
                return e;
            // Set here alone: a reachability value from a settings file changes the text but
            // leaves this mark false.
            out.reachabilityOnCommandLine = true;
        } else if (arg == "--render-scale") {
            if (auto e = value(out.renderScale)) return e;
            std::optional<float> fixed;
            if (!RenderScale::parseSetting(out.renderScale.c_str(), fixed))
                return OptionsError{"--render-scale: 'auto' or a number from 0.25 to 1"};
        } else if (arg == "--course") {
            if (auto e = value(out.course)) return e;
            if (auto e = checkChoice("--course", out.course, {"current", "earlier"})) return e;
        } else if (arg == "--screen") {
            if (auto e = value(v)) return e;
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // For "450x800" the x is at 3, giving "450" and "800". The test for a missing x must
            // come first, since the substr calls rely on its position. "x800" fails on its empty
            // width and "450x800x2" on the rest after the height. Width and height are stored only
            // when both are good.
            if (x == std::string::npos || !parseInteger(v.substr(0, x), w) ||
                !parseInteger(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return OptionsError{"--screen: '" + v + "' is not WIDTHxHEIGHT in pixels (1 to 16384)"};
            out.screenWidth = w;
            out.screenHeight = h;
        } else {
            return OptionsError{"unknown option '" + arg + "' (see --help)"};
        }
    }
    return std::nullopt;
}

}  // namespace roket

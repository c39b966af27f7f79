/*
 * Reads a text script of frame numbers and commands, and plays it against a running Application.
 * Both halves meet in one table of verbs: parsing runs a verb's check on the words of its line,
 * and playing runs its apply on the same words. An apply converts its arguments again and ignores
 * the results, so it relies on the check having passed them. The parsed lines are kept sorted by
 * frame, and a cursor moves forward through them as the caller reports frames, so a scenario plays
 * through once.
 */
#include "Scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Application.h"
#include "app/OnlineSettings.h"
#include "app/StateDump.h"
#include "app/TextFile.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

// The table is filled at the first call rather than at program start, so it does not depend on the
// order in which other files' globals are set up.
const ScenarioVerbs& scenarioVerbs() {
    // Built once from every subsystem's verbs and never changed after.
    static const ScenarioVerbs verbs = [] {
        ScenarioVerbs v;
        addCoreScenarioVerbs(v);
        addServiceScenarioVerbs(v);
        return v;
    }();
    return verbs;
}

std::string expectCount(const std::vector<std::string>& args, std::size_t n, const char* usage) {
    if (args.size() != n) return std::string("expected ") + usage;
    return {};
}

// std::stod throws when there is no number or it is out of a double's range, hence the catch. It
// also stops quietly at the first odd letter, so "1.5x" is refused by comparing the used length,
// and it accepts "nan" and "inf", which isfinite refuses.
bool parseFloatArg(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        const double d = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(d)) return false;
        out = static_cast<float>(d);
        // A number such as 1e39 fits a double but not a float. By now out has been written, so a
        // caller must not use it after false.
        return std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// from_chars takes neither leading spaces nor a plus sign and reports overflow instead of
// wrapping. It stops at the first letter that is no digit, so "12x" fails on the end pointer,
// though out is then already 12.
bool parseIntArg(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

namespace {

// Names are looked up when the line runs, not when it is parsed, because the scene of that frame
// is not known before. A miss is a warning and null: callers skip their command and the scenario
// goes on.
SceneObject* named(Application& app, const std::string& name) {
    SceneObject* o = app.engine().scene().find(name);
    if (!o)
        app.log().warning("scenario",
                          "no scene object named '" + name + "' in scene " + app.engine().scene().name());
    return o;
}

std::string noArgs(const std::vector<std::string>& a) { return expectCount(a, 0, "no arguments"); }

// Looks at the arguments from `first` on, so a leading name can be passed over. The count is the
// caller's to check beforehand.
std::string checkXY(const std::vector<std::string>& a, std::size_t first, const char* usage) {
    float f;
    for (std::size_t i = first; i < a.size(); ++i)
        if (!parseFloatArg(a[i], f)) return "'" + a[i] + "' is not a number";
    (void)usage;
    return {};
}

// Further out than the course ever reaches, floats are too coarse for the physics (a short ray's
// end rounds to its start).
constexpr float kWorldLimit = 100000.0f;

// The limits themselves are allowed: 100000 passes and 100001 does not.
std::string checkWorldXY(const std::vector<std::string>& a, std::size_t first) {
    if (std::string e = checkXY(a, first, ""); !e.empty()) return e;
    float f;
    for (std::size_t i = first; i < a.size(); ++i)
        if (parseFloatArg(a[i], f) && std::fabs(f) > kWorldLimit)
            return "'" + a[i] + "' is outside the world (-100000 to 100000)";
    return {};
}

// A key is saved for good and printed in every later dump, which must be valid UTF-8.
std::string checkKey(const std::string& key) {
    if (!isValidUtf8(key)) return "the key is not valid UTF-8";
    return {};
}

// Shown in error messages only, and kept in step with the table below by hand.
constexpr const char* kKeyNames = "left, right, up, down, space, return, tab or escape";
// Key::Count stands for "no such key". The check of "key" refuses it, so it does not reach the
// input. Names match exactly, in lower case.
Key keyNamed(const std::string& name) {
    static const std::pair<const char*, Key> names[] = {
        {"left", Key::Left},   {"right", Key::Right},   {"up", Key::Up},   {"down", Key::Down},
        {"space", Key::Space}, {"return", Key::Return}, {"tab", Key::Tab}, {"escape", Key::Escape}};
    for (const auto& [n, k] : names)
        if (name == n) return k;
    return Key::Count;
}

constexpr const char* kPadNames = "south, east, west, north, back, start, l1, r1, up, down, left or right";
// Works as keyNamed does, with PadButton::Count for an unknown name.
PadButton padButtonNamed(const std::string& name) {
    static const std::pair<const char*, PadButton> names[] = {
        {"south", PadButton::South},     {"east", PadButton::East},        {"west", PadButton::West},
        {"north", PadButton::North},     {"back", PadButton::Back},        {"start", PadButton::Start},
        {"l1", PadButton::LeftShoulder}, {"r1", PadButton::RightShoulder}, {"up", PadButton::DpadUp},
        {"down", PadButton::DpadDown},   {"left", PadButton::DpadLeft},    {"right", PadButton::DpadRight}};
    for (const auto& [n, b] : names)
        if (name == n) return b;
    return PadButton::Count;
}

// Generous for any hand-written or generated scenario, small enough to refuse /dev/zero at once.
constexpr std::size_t kMaxScenarioBytes = 4 * 1024 * 1024;
// Measured before the comment is cut off, so a long comment counts too.
constexpr std::size_t kMaxLineBytes = 4096;

}  // namespace

// Each entry is a check, which sees only the words and can refuse the whole scenario, and an
// apply, which has the game but no way to report failure beyond a warning in the log.
void addCoreScenarioVerbs(ScenarioVerbs& v) {
    v["key"] = {[](const auto& a) -> std::string {
                    if (a.size() != 1) return "expected key " + std::string(kKeyNames);
                    if (keyNamed(a[0]) == Key::Count)
                        return "unknown key '" + a[0] + "' (" + std::string(kKeyNames) + ")";
                    return {};
                },
                [](Application& app, const auto& a) {
                    const Key k = keyNamed(a[0]);
                    app.engine().input().feedKey(k, true);
                    // Only the press is fed here; the release is booked for the next frame.
                    app.releaseKeyNextFrame(k);
                }};
    v["pad"] = {[](const auto& a) -> std::string {
                    if (a.size() != 1) return "expected pad " + std::string(kPadNames);
                    if (padButtonNamed(a[0]) == PadButton::Count)
                        return "unknown pad button '" + a[0] + "' (" + std::string(kPadNames) + ")";
                    return {};
                },
                [](Application& app, const auto& a) {
                    const PadButton b = padButtonNamed(a[0]);
                    app.engine().input().feedPadButton(b, true);
                    // The release is booked under the key the button stands for; Key::Count means
                    // it has none, and nothing is booked.
                    if (const Key k = keyForPadButton(b); k != Key::Count) app.releaseKeyNextFrame(k);
                }};
    v["stick"] = {[](const auto& a) {
                      std::string e = expectCount(a, 2, "stick X Y");
                      if (!e.empty()) return e;
                      for (const std::string& s : a) {
                          float f = 0.0f;
                          // A value outside the range refuses the scenario rather than being
                          // clamped; -1 and 1 themselves are allowed.
                          if (!parseFloatArg(s, f) || f < -1.0f || f > 1.0f)
                              return "'" + s + "' is not a stick position (-1 to 1)";
                      }
                      return std::string();
                  },
                  [](Application& app, const auto& a) {
                      float x = 0.0f, y = 0.0f;
                      parseFloatArg(a[0], x);
                      parseFloatArg(a[1], y);
                      app.engine().input().feedStick(x, y);
                  }};
    v["tap"] = {[](const auto& a) {
                    std::string e = expectCount(a, 2, "tap X Y");
                    return e.empty() ? checkXY(a, 0, "tap X Y") : e;
                },
                [](Application& app, const auto& a) {
                    float x, y;
                    parseFloatArg(a[0], x);
                    parseFloatArg(a[1], y);
                    app.tap({x, y});
                }};
    v["press"] = {[](const auto& a) { return expectCount(a, 1, "press NAME"); },
                  [](Application& app, const auto& a) {
                      SceneObject* o = named(app, a[0]);
                      if (!o) return;
                      auto* e = o->get<UiElement>();
                      if (!e) {
                          app.log().warning("scenario", "'" + a[0] + "' is not a button or toggle");
                          return;
                      }
                      // The element is not called directly: the middle of its rectangle is worked
                      // out for the screen's size at this moment and tapped, so the same line
                      // still works after a "screen" command.
                      app.tap(e->screenRect(app.engine().screenSize()).centre());
                  }};
    v["call"] = {[](const auto& a) -> std::string {
                     if (a.size() != 1) return "expected call Class.Operation";
                     const auto dot = a[0].find('.');
                     // The first dot divides the two names and neither may be empty, so ".Play"
                     // and "Menu." are refused. In "A.b.c" the class is "A" and the operation
                     // "b.c".
                     if (dot == std::string::npos || dot == 0 || dot + 1 == a[0].size())
                         return "'" + a[0] + "' is not Class.Operation";
                     return {};
                 },
                 [](Application& app, const auto& a) {
                     const auto dot = a[0].find('.');
                     if (!app.engine().callOperation(a[0].substr(0, dot), a[0].substr(dot + 1)))
                         app.log().warning("scenario", "nothing in scene " + app.engine().scene().name() +
                                                           " answers to " + a[0]);
                 }};
    v["set-position"] = {[](const auto& a) {
                             std::string e = expectCount(a, 3, "set-position NAME X Y");
                             return e.empty() ? checkWorldXY(a, 1) : e;
                         },
                         [](Application& app, const auto& a) {
                             SceneObject* o = named(app, a[0]);
                             if (!o) return;
                             float x, y;
                             parseFloatArg(a[1], x);
                             parseFloatArg(a[2], y);
                             // The script gives only X and Y; the object keeps its depth.
                             o->setPosition({x, y, o->position().z});
                         }};
    v["set-active"] = {[](const auto& a) -> std::string {
                           if (a.size() != 2 || (a[1] != "0" && a[1] != "1"))
                               return "expected set-active NAME 0|1";
                           return {};
                       },
                       [](Application& app, const auto& a) {
                           if (SceneObject* o = named(app, a[0])) o->setActive(a[1] == "1");
                       }};
    v["set-int"] = {[](const auto& a) -> std::string {
                        int i;
                        if (a.size() != 2) return "expected set-int KEY V";
                        if (std::string e = checkKey(a[0]); !e.empty()) return e;
                        if (!parseIntArg(a[1], i)) return "'" + a[1] + "' is not a 32-bit integer";
                        return {};
                    },
                    [](Application& app, const auto& a) {
                        int i;
                        parseIntArg(a[1], i);
                        app.engine().store().setInt(a[0], i);
                    }};
    v["set-float"] = {[](const auto& a) -> std::string {
                          float f;
                          if (a.size() != 2) return "expected set-float KEY V";
                          if (std::string e = checkKey(a[0]); !e.empty()) return e;
                          if (!parseFloatArg(a[1], f)) return "'" + a[1] + "' is not a finite number";
                          return {};
                      },
                      [](Application& app, const auto& a) {
                          float f;
                          parseFloatArg(a[1], f);
                          app.engine().store().setFloat(a[0], f);
                      }};
    v["delete-all"] = {noArgs, [](Application& app, const auto&) { app.engine().store().deleteAll(); }};
    v["time-scale"] = {[](const auto& a) -> std::string {
                           float f;
                           if (a.size() != 1) return "expected time-scale V";
                           // Zero is allowed and holds the game still.
                           if (!parseFloatArg(a[0], f) || f < 0.0f)
                               return "'" + a[0] + "' is not a time scale (0 or more)";
                           return {};
                       },
                       [](Application& app, const auto& a) {
                           float f;
                           parseFloatArg(a[0], f);
                           app.engine().setTimeScale(f);
                       }};
    // The screen turned or resized, as a window's resize or a phone's rotation hands it to the game.
    v["screen"] = {
        [](const auto& a) -> std::string {
            int w, h;
            if (a.size() != 2) return "expected screen W H";
            // The order of these tests matters: a failed parse can leave its number unset, so the
            // sizes are compared only after both have parsed.
            if (!parseIntArg(a[0], w) || !parseIntArg(a[1], h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return "'" + a[0] + " " + a[1] + "' is not a screen in pixels (1 to 16384 each way)";
            return {};
        },
        [](Application& app, const auto& a) {
            int w, h;
            parseIntArg(a[0], w);
            parseIntArg(a[1], h);
            app.log().info("window", "now " + a[0] + "x" + a[1] + " pixels");
            app.engine().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        }};
    // The day the game takes for today from now on (a run under way keeps the day it began on).
    v["date"] = {
        [](const auto& a) -> std::string {
            if (a.size() != 1) return "expected date YYYY-MM-DD";
            if (!GunlukParkur::gunSayisi(a[0]))
                return "'" + a[0] + "' is not a day as YYYY-MM-DD (1970 to 9999)";
            return {};
        },
        [](Application& app, const auto& a) { app.engine().setToday(GunlukParkur::gunSayisi(a[0])); }};
    v["dump"] = {noArgs, [](Application& app, const auto&) { app.printDump(); }};
    v["quit"] = {noArgs, [](Application& app, const auto&) { app.requestQuit(); }};
}

// Returns nothing on success, otherwise a message for the first bad line. After a failure `out`
// holds the lines read before it, not yet sorted, and should not be played.
std::optional<std::string> Scenario::parse(const std::string& text, const std::string& sourceName,
                                           Scenario& out) {
    out = Scenario{};
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (raw.size() > kMaxLineBytes)
            return sourceName + ":" + std::to_string(lineNumber) + ": longer than " +
                   std::to_string(kMaxLineBytes) + " bytes";
        // A '#' starts a comment even inside a word: "10 set-int a#b 5" becomes "10 set-int a" and
        // is refused for its count.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string frameText;
        // Blank and comment lines are skipped but have been counted, so the numbers in messages
        // match the file.
        if (!(words >> frameText)) continue;
        auto fail = [&](const std::string& why) {
            return sourceName + ":" + std::to_string(lineNumber) + ": " + why;
        };
        ScenarioLine line;
        line.lineNumber = lineNumber;
        // The whole word must be a number: "1.5" stops at the dot, and "-1" parses but is refused
        // as negative.
        auto [p, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), line.frame);
        if (ec != std::errc() || p != frameText.data() + frameText.size() || line.frame < 0)
            return fail("'" + frameText + "' is not a frame number");
        if (!(words >> line.verb)) return fail("a command must follow the frame number");
        // Arguments are split at white space and there is no quoting, so a name or key containing
        // a space cannot be written.
        for (std::string w; words >> w;) line.args.push_back(w);
        auto verb = scenarioVerbs().find(line.verb);
        if (verb == scenarioVerbs().end()) return fail("unknown command '" + line.verb + "'");
        // Every line is checked before any is played, so a mistake on the last line is found
        // before the first command touches the game.
        if (std::string why = verb->second.check(line.args); !why.empty())
            return fail(line.verb + ": " + why);
        out.lines_.push_back(std::move(line));
    }
    // Lines may be written in any order, and those of one frame must keep the order they were
    // written in, which a plain sort would not promise. "10 quit", "5 dump", "10 key left" plays
    // as dump, quit, key left.
    std::stable_sort(out.lines_.begin(), out.lines_.end(),
                     [](const ScenarioLine& a, const ScenarioLine& b) { return a.frame < b.frame; });
    return std::nullopt;
}

// "-" reads standard input. A read error returns before parse, so `out` is then left as it was.
std::optional<std::string> Scenario::load(const std::string& path, Scenario& out) {
    std::string text;
    if (path == "-") {
        if (auto err = readTextStream(std::cin, "<stdin>", kMaxScenarioBytes, text)) return err;
        return parse(text, "<stdin>", out);
    }
    if (auto err = readTextFile(path, kMaxScenarioBytes, text)) return err;
    return parse(text, path, out);
}

// Runs the lines due up to and including this frame, so one whose frame was passed over runs late
// instead of being lost: with lines at 0, 3 and 3, calls for frames 0 and 5 run one line and then
// two. The cursor moves before a line is applied, so none runs twice. False means a quit was
// requested.
bool Scenario::applyFrame(Application& app, long long frame) {
    while (next_ < lines_.size() && lines_[next_].frame <= frame) {
        const ScenarioLine& line = lines_[next_++];
        app.noteScenarioVerb(line.verb);
        scenarioVerbs().at(line.verb).apply(app, line.args);
        // Stops at once, leaving later lines of the same frame unplayed.
        if (app.quitRequested()) return false;
    }
    return true;
}

// The lines are sorted, so the first "quit" found is the earliest; nothing is returned for a
// scenario without one.
std::optional<long long> Scenario::quitFrame() const {
    for (const auto& l : lines_)
        if (l.verb == "quit") return l.frame;
    return std::nullopt;
}

}  // namespace roket

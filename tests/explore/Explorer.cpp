// Plays random, seeded games through the scenario commands a player's inputs use, and checks
// after every frame that no path through the screens locks the player out or breaks the coin
// total. A find prints its seed and the shortest command list it cuts down to, ready to become a
// plain regression test.
//
//   roket_explore [--seconds S] [--seed N] [--games N] [--keep-going 1]
//   roket_explore [--seed N] --replay FILE
//
// --seconds bounds the exploring (cutting a find down has a time of its own); --seed picks the
// first game's seed (the next games take the following ones); --keep-going 1 explores on after a
// find (for long runs). --replay plays the seed's game with the commands of FILE instead of random
// ones, one "FRAME command" a line as a find prints them ('#' starts a comment, a line "seed N"
// names the game's seed): a find cut down, kept as a regression test. Exit code 0: nothing found; 1: a find.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Replay.h"
#include "app/Scenario.h"
#include "app/StateDump.h"
#include "climber/FizikAlgoritma3.h"
#include "common/Ilerleme.h"
#include "common/ReturnFlag.h"
#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "content/Scenes.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "menus/KarakterSecim.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AdService.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Most games run at 60 frames a second; some on a 120 or 144 Hz screen, some on a slow phone at 30.
int framesPerSecondFor(std::uint64_t seed) {
    const int r = static_cast<int>((seed / 4) % 8);
    return r == 5 ? 120 : r == 6 ? 30 : r == 7 ? 144 : 60;
}

// Phones held upright, a long narrow one, a tablet, one on its side.
struct Shape {
    int width, height;
};
Shape shapeFor(std::uint64_t seed) {
    const Shape shapes[] = {{450, 800}, {360, 800}, {414, 896}, {768, 1024}, {800, 450}};
    return shapes[(seed / 32) % 5];
}
const char* languageFor(std::uint64_t seed) { return (seed / 2) % 2 == 1 ? "en" : "tr"; }
// Of the game being played.
int fps = 60;
double frameSeconds = 1.0 / 60.0;

// A small generator of our own: the same seed gives the same game on every library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

struct Command {
    long long frame;
    std::string line;
};

// What the games went through, for the closing summary.
struct Tally {
    long long commands = 0, together = 0, flaps = 0, rewards = 0, purchases = 0, gameOvers = 0,
              sceneLoads = 0, badges = 0, purseCredits = 0, purseSpends = 0, turns = 0, replays = 0,
              drivenRuns = 0;
};
Tally tally;

std::string scenarioText(const std::vector<Command>& commands) {
    std::string text;
    for (const Command& c : commands) text += std::to_string(c.frame) + " " + c.line + "\n";
    return text;
}

void applyLine(Application& app, const std::string& line) {
    Scenario one;
    const std::string text = std::to_string(app.frameIndex()) + " " + line + "\n";
    if (auto err = Scenario::parse(text, "explorer", one)) {
        std::fprintf(stderr, "explorer: bad command: %s\n", err->c_str());
        std::abort();
    }
    one.applyFrame(app, app.frameIndex());
}

bool shown(Scene& scene, const char* name) {
    SceneObject* o = scene.find(name);
    return o && o->activeInScene();
}

// The controls a player could press right now: on screen, and not covered by anything.
std::vector<std::string> answeringControls(Engine& engine) {
    std::vector<std::string> names;
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        UiElement* e = o->get<Button>();
        if (!e) e = o->get<Toggle>();
        if (!e || !e->blocksPointer) continue;
        if (engine.interfaceElementAt(e->screenRect(engine.screenSize()).centre()) != e) continue;
        // `press` finds the first object of a name; a control that shares its name is not ours.
        if (engine.scene().find(o->name()) != o) continue;
        names.push_back(o->name());
    }
    return names;
}

// Every button and toggle of the scene, on show or not: a finger lands where a hidden one was.
std::vector<std::string> everyControl(Engine& engine) {
    std::vector<std::string> names;
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || (!o->get<Button>() && !o->get<Toggle>())) continue;
        if (engine.scene().find(o->name()) != o) continue;
        names.push_back(o->name());
    }
    return names;
}

// The screen shapes a turn goes to: phones upright and sideways, a tablet both ways, a window.
const Shape kTurns[] = {{450, 800},  {800, 450},  {1082, 2402}, {2402, 1082},
                        {768, 1024}, {1024, 768}, {1280, 720}};

// Whether an interface element's tween (a panel's drop-in, an offer sliding in, a shake) is under way.
bool interfaceMoving(Engine& engine) {
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        for (const auto& c : o->components()) {
            auto* a = dynamic_cast<Animator*>(c.get());
            if (!a || a->currentClip().empty()) continue;
            for (const AnimationClip& clip : a->clips()) {
                if (clip.name != a->currentClip() || a->clipTime() >= clip.length) continue;
                for (const AnimationTrack& t : clip.tracks)
                    if (t.property == AnimatedProperty::UiOffsetX ||
                        t.property == AnimatedProperty::UiOffsetY)
                        return true;
            }
        }
    }
    return false;
}

// The clean-screen rules on what is drawn now: every control and text on the screen, every text
// inside its parent, no two controls that a finger could reach on top of each other. Empty when
// they hold, else what broke them.
std::string layoutFault(Engine& engine) {
    struct Drawn {
        SceneObject* object;
        UiElement* element;
        const Canvas* canvas;
        Rect rect;
    };
    const Vec2 screen = engine.screenSize();
    std::vector<Drawn> drawn;
    for (SceneObject* o : engine.scene().objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        auto* e = o->get<UiElement>();
        const Canvas* c = canvasOf(*o);
        if (!e || !c || !c->shown) continue;
        float alpha = 1.0f;
        if (auto* image = dynamic_cast<UiImage*>(e)) alpha = image->color.a;
        if (auto* label = dynamic_cast<TextLabel*>(e)) alpha = label->color.a;
        if (auto* button = dynamic_cast<Button*>(e)) alpha = button->color.a;
        if (alpha > 0.02f) drawn.push_back({o, e, c, e->screenRect(screen)});
    }
    auto inside = [](const Rect& a, const Rect& b) {
        return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.x + a.width <= b.x + b.width + 0.5f &&
               a.y + a.height <= b.y + b.height + 0.5f;
    };
    auto isControl = [](const Drawn& d) { return d.object->get<Button>() || d.object->get<Toggle>(); };
    auto describe = [](const Rect& r) {
        char text[96];
        std::snprintf(text, sizeof text, " (%.0f,%.0f %.0fx%.0f)", static_cast<double>(r.x),
                      static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
        return std::string(text);
    };
    const Rect whole{0.0f, 0.0f, screen.x, screen.y};
    for (const Drawn& d : drawn) {
        const bool label = dynamic_cast<TextLabel*>(d.element) != nullptr;
        if ((isControl(d) || label) && !inside(d.rect, whole))
            return d.object->name() + " off the screen" + describe(d.rect);
        if (!label) continue;
        for (SceneObject* p = d.object->parent(); p; p = p->parent())
            if (auto* pe = p->get<UiElement>()) {
                if (!inside(d.rect, pe->screenRect(screen)))
                    return d.object->name() + " outside " + p->name() + describe(d.rect);
                break;
            }
    }
    const auto answering = answeringControls(engine);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn &a = drawn[i], &b = drawn[j];
            if (!isControl(a) || !isControl(b)) continue;
            const Rect &ra = a.rect, &rb = b.rect;
            if (!(ra.x + 1.0f < rb.x + rb.width && rb.x + 1.0f < ra.x + ra.width &&
                  ra.y + 1.0f < rb.y + rb.height && rb.y + 1.0f < ra.y + ra.height))
                continue;
            // Where one is hidden from the finger under the other screen's cover, they do not meet.
            const bool bothAnswer =
                std::find(answering.begin(), answering.end(), a.object->name()) != answering.end() &&
                std::find(answering.begin(), answering.end(), b.object->name()) != answering.end();
            if (bothAnswer)
                return a.object->name() + " over " + b.object->name() + describe(ra) + describe(rb);
        }
    return {};
}

// A failed invariant: what, and on which frame.
struct Find {
    std::string rule;
    std::string detail;
    long long frame = 0;
};

// How far below its start a climber can fall before its run ends, with room to spare.
constexpr float kFallAllowance = 2.5f;

// Watches one game frame by frame.
class Watch {
public:
    // The earlier course counts no coins of the run: its pickups are bounded by the coins that
    // went from the scene instead.
    Watch(Application& app, bool earlierCourse) : app_(app), earlierCourse_(earlierCourse) {
        remember();
        screen_ = app.engine().screenSize();
        Wallet::setListener([this](const Wallet::Entry& entry) { ledger_.push_back(entry); });
    }
    ~Watch() { Wallet::setListener(nullptr); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Commands this frame that the coin rule must know of.
    int coinTestsThisFrame = 0;

    std::optional<Find> afterFrame() {
        Engine& e = app_.engine();
        Scene& scene = e.scene();
        const long long frame = app_.frameIndex();
        auto fail = [&](const char* rule, std::string detail) {
            return Find{rule, std::move(detail), frame};
        };
        // A restart loads the same scene again: its objects are new.
        const std::uint64_t sceneId = scene.objects().empty() ? 0 : scene.objects().front()->id();
        if (scene.name() != sceneName_ || sceneId != sceneId_) {
            ++tally.sceneLoads;
            sceneName_ = scene.name();
            sceneId_ = sceneId;
            sceneFrames_ = 0;
        } else {
            ++sceneFrames_;
        }
        const bool reachable = e.reachability() != Reachability::NotReachable;
        if (!reachable && reachableFrames_ > 0 && reachableFrames_ < 2 * fps) ++tally.flaps;
        reachableFrames_ = reachable ? reachableFrames_ + 1 : 0;
        const bool advert = app_.localAds().onScreen().has_value();
        advertFrames_ = advert ? 0 : advertFrames_ + 1;

        // Coins only change by the rules.
        const std::int32_t coins = e.store().getInt("coinDegeri");
        bool coinKey = false;
        for (const auto& [key, value] : e.store().ints()) coinKey = coinKey || key == "coinDegeri";
        const std::int32_t run = FizikAlgoritma3::oyundaToplananCoinMiktari;
        long long expected = previousCoins_;
        expected += run >= previousRun_ ? run - previousRun_ : run;
        std::set<std::uint64_t> coinsNow;
        for (SceneObject* o : scene.objects())
            if (!o->destroyPending() && o->tag() == "Coin") coinsNow.insert(o->id());
        long long gone = 0;
        for (std::uint64_t id : coinsHere_) gone += coinsNow.count(id) == 0 ? 1 : 0;
        coinsHere_ = std::move(coinsNow);
        const auto& records = e.ads() ? e.ads()->records() : std::vector<AdRecord>{};
        for (std::size_t i = recordsSeen_; i < records.size(); ++i) {
            if (records[i].event != "reward") continue;
            ++tally.rewards;
            if (records[i].adUnit == "double") expected += previousRun_;
            if (records[i].adUnit == "menu") expected += 45;
        }
        recordsSeen_ = records.size();
        expected += 1000LL * coinTestsThisFrame;
        coinTestsThisFrame = 0;
        // Only a wipe takes the total's key away; a credit in the frame of a wipe (the total's key
        // written, then gone) is seen by the key's absence where a credit was due.
        bool wiped = (previousCoinKey_ || expected != previousCoins_) && !coinKey;
        std::vector<int> bought;
        for (int k = 2; k <= 15; ++k) {
            const std::int32_t owned = e.store().getInt("K" + std::to_string(k) + "SatinAlindi");
            if (owned == 1 && previousOwned_[k] != 1) bought.push_back(k);
            if (owned == 0 && previousOwned_[k] == 1) wiped = true;
        }
        for (int k : bought) {
            const std::int32_t price = KarakterSecim::priceOf(k);
            if (previousCoins_ < price)
                return fail("a purchase never happens without its price",
                            "K" + std::to_string(k) + " bought with " + std::to_string(previousCoins_) +
                                " coins, price " + std::to_string(price));
            expected -= price;
            ++tally.purchases;
        }
        expected = std::min<long long>(expected, INT32_MAX);
        if (coins < 0) return fail("coins are never negative", std::to_string(coins));
        const bool picked = earlierCourse_ && coins > expected && coins <= expected + gone;
        if (!wiped && !picked && coins != expected)
            return fail("coins only change by the rules", "expected " + std::to_string(expected) +
                                                              ", found " + std::to_string(coins) + " (was " +
                                                              std::to_string(previousCoins_) + ")");
        if (auto find = purseKeepsTheLedger(coins, wiped, fail)) return find;
        if (auto find = progressFollowsItsRules(e, fail)) return find;
        previousCoins_ = coins;
        previousCoinKey_ = coinKey;
        previousRun_ = run;
        for (int k = 2; k <= 15; ++k)
            previousOwned_[k] = e.store().getInt("K" + std::to_string(k) + "SatinAlindi");

        // A scene loads at the end of a frame: its objects wait for their first frame's start.
        if (sceneFrames_ == 0) return std::nullopt;

        // The overlay leaves once the network is back, and blocks nothing when it is not drawn.
        if (reachableFrames_ > 2 * fps)
            for (const char* layer : {"arkaFade", "onFade", "logo"})
                if (shown(scene, layer))
                    return fail("no overlay while reachable", std::string(layer) + " up " +
                                                                  std::to_string(reachableFrames_) +
                                                                  " frames after the network came back");
        // The keyboard's focus rests only on a control a tap would reach: a press may open a
        // screen over it, and by the next frame it has moved on.
        const UiElement* focus = e.keyFocus();
        coveredFocusFrames_ = focus && !e.tapWouldReach(&focus->object()) ? coveredFocusFrames_ + 1 : 0;
        if (coveredFocusFrames_ > 1)
            return fail("the focus rests only on a control a tap would reach", focus->object().name());

        // The offline band takes no press: the game under it plays on.
        if (shown(scene, "arkaFade")) {
            const Rect band = scene.find("arkaFade")->get<UiElement>()->screenRect(e.screenSize());
            if (const UiElement* hit = e.interfaceElementAt(band.centre());
                hit && canvasOf(hit->object()) == canvasOf(*scene.find("arkaFade")))
                return fail("the offline band takes no press", hit->object().name() + " takes it");
        }

        const bool over = shown(scene, "CanvasKaybettin");
        if (over && !wasOver_) ++tally.gameOvers;
        wasOver_ = over;

        // The time scale.
        const float timeScale = e.timeScale();
        if (scene.name() == "Giris" && sceneFrames_ > fps && advertFrames_ > 2 && timeScale != 1.0f)
            return fail("the time scale is 1 in the menu", "time scale " + std::to_string(timeScale));
        if (scene.name() == "Oyun" && timeScale == 0.0f && !advert && !shown(scene, "CanvasDurdurma") &&
            !shown(scene, "CanvasKaybettin"))
            return fail("the time scale is 0 only under a pause, game-over or advert screen",
                        "no such screen is up");

        // The screens that hold the run: on show, time stands still (but on the way back to the
        // menu, which runs the run on under its curtain), and never two of them together.
        const bool paused = scene.name() == "Oyun" && shown(scene, "CanvasDurdurma");
        if (paused && over) return fail("never two screens up together", "pause and game-over screens");
        const bool returning = ReturnFlag::AnaMenuyeDonBasildi != 0;
        if ((paused || over) && !returning && timeScale != 0.0f)
            return fail("a pause, game-over or advert screen holds the time scale at 0",
                        std::string(paused ? "pause" : "game-over") + " screen at time scale " +
                            std::to_string(timeScale));
        if (advert && timeScale != 0.0f)
            return fail("a pause, game-over or advert screen holds the time scale at 0",
                        "advert at time scale " + std::to_string(timeScale));

        // The return flag is up no longer than its curtain falls (after a wait for the arrival's).
        returnFrames_ = scene.name() == "Oyun" && returning ? returnFrames_ + 1 : 0;
        if (returnFrames_ > fps * 3 / 2)
            return fail("the return flag is never up longer than its curtain",
                        "up " + std::to_string(returnFrames_) + " frames in the game scene");

        // The stored best is a height the climber reached.
        sampleHeight();
        // The score is the height difference either way, so a run that ends in a fall below its
        // start scores the fall: allowed for, as far as a run can fall before it ends (a frame's
        // movement unseen, the last one before a scene load, included).
        const float best = e.store().getFloat("yuksekSkor");
        if (best > highest_ + kFallAllowance)
            return fail("the stored best never exceeds the greatest height reached",
                        "best " + std::to_string(best) + ", highest " + std::to_string(highest_));

        const bool settled = reachableFrames_ >= 2 * fps && advertFrames_ >= 2 * fps && curtainFrames_ == 0;
        // Every character on show that is not owned and that the coins cover can be bought.
        if (scene.name() == "Giris" && settled && sceneFrames_ > 2 && shown(scene, "KarakterMenu")) {
            const auto controls = answeringControls(e);
            for (int k = 2; k <= 15; ++k) {
                const std::string name = "K" + std::to_string(k);
                if (!shown(scene, name.c_str())) continue;
                if (e.store().getInt(name + "SatinAlindi") == 1 || coins < KarakterSecim::priceOf(k))
                    continue;
                if (std::find(controls.begin(), controls.end(), name + "SatinAlButonu") == controls.end())
                    return fail("a character the coins cover can be bought",
                                name + " on show, not owned, " + std::to_string(coins) +
                                    " coins, and no buy button answers");
            }
        }

        // A turned screen lays out cleanly once its tweens are done: checked once after each turn.
        const Vec2 size = e.screenSize();
        if (size.x != screen_.x || size.y != screen_.y) {
            screen_ = size;
            turnFrames_ = 0;
            ++tally.turns;
        } else if (turnFrames_ >= 0) {
            ++turnFrames_;
        }
        if (turnFrames_ >= 2 && !interfaceMoving(e)) {
            turnFrames_ = -1;
            const std::string shape =
                std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
            if (std::string fault = layoutFault(e); !fault.empty())
                return fail("a turned screen lays out cleanly",
                            fault + " on " + shape + " in " + scene.name());
        }

        // A panel that drops in comes to rest in one place on each shape, however often the screen
        // turned, and at whatever moment of its drop-in. Looked at every tenth frame.
        if (frame % 10 == 0 && !interfaceMoving(e)) {
            const std::string shape =
                std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
            for (SceneObject* o : scene.objects()) {
                if (o->destroyPending() || !o->activeInScene()) continue;
                const auto* a = o->get<Animator>();
                auto* ui = o->get<UiElement>();
                if (!a || !ui || a->currentClip() != "Acilis") continue;
                const Rect r = ui->screenRect(size);
                const std::string key = scene.name() + " " + o->name() + " " + shape;
                auto [at, fresh] = restPlaces_.emplace(key, r);
                const Rect& was = at->second;
                if (!fresh &&
                    (std::fabs(was.x - r.x) > 0.5f || std::fabs(was.y - r.y) > 0.5f ||
                     std::fabs(was.width - r.width) > 0.5f || std::fabs(was.height - r.height) > 0.5f))
                    return fail("a panel comes to rest in one place on each shape",
                                o->name() + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                    ", before at " + std::to_string(was.x) + "," + std::to_string(was.y) +
                                    " on " + shape);
            }
        }

        // Never locked. The curtain back to the menu takes the presses while it falls, briefly.
        // An advert that opens over a falling curtain (a gift asked for before Play) holds it
        // still until it closes: those frames are the advert's.
        curtainFrames_ = !shown(scene, "GecisEngel") ? 0 : advert ? curtainFrames_ : curtainFrames_ + 1;
        if (curtainFrames_ > fps) return fail("never locked", "a curtain is still down after 1 s");
        // The game-over screen waits a beat, under a second, before it comes in and answers.
        const Canvas* overCanvas = over ? canvasOf(*scene.find("CanvasKaybettin")) : nullptr;
        beatFrames_ = overCanvas && !overCanvas->shown ? beatFrames_ + 1 : 0;
        if (beatFrames_ > fps) return fail("never locked", "the game-over screen has not come in after 1 s");
        if (advertFrames_ >= 2 * fps && curtainFrames_ == 0 && beatFrames_ == 0 &&
            answeringControls(e).empty())
            return fail("never locked", "no control answers in " + scene.name());
        return std::nullopt;
    }

    // The climber's height over its run's start. Sampled after each frame and again once the
    // frame's commands are in, before its work: a climber moved in the frame that ends its scene
    // (a restart pressed on the game-over screen, where the score follows the climber) is scored
    // by that frame's work and gone by its end.
    void sampleHeight() {
        Scene& scene = app_.engine().scene();
        if (scene.name() != "Oyun") return;
        for (SceneObject* o : scene.objects())
            if (auto* score = o->get<YuksekSkor>(); score && !o->destroyPending() && score->Karakter)
                highest_ = std::max(highest_, score->Karakter->position().y - score->baslangicPosition.y);
    }

private:
    // Badges are earned once between wipes (their keys go from absent to 1 and never back but by
    // a wipe); the statistics never go down but by a wipe. A wipe empties the store: every key
    // it held before is gone.
    template <class Fail>
    std::optional<Find> progressFollowsItsRules(Engine& e, Fail& fail) {
        std::map<std::string, double> now;
        for (const auto& [k, v] : e.store().ints()) now[k] = v;
        for (const auto& [k, v] : e.store().floats()) now[k] = v;
        bool wipe = false;
        for (const auto& [k, v] : progress_)
            if (!now.count(k)) wipe = true;
        std::optional<Find> found;
        for (int i = 0; i < ilerleme::kRozetSayisi && !found; ++i) {
            const std::string key = ilerleme::anahtar(ilerleme::rozet(i));
            const double v = now.count(key) ? now[key] : 0.0;
            const double was = progress_.count(key) ? progress_[key] : 0.0;
            if (v != 0.0 && v != 1.0)
                found = fail("a badge is earned or not", key + " = " + std::to_string(v));
            if (!wipe && was == 1.0 && v != 1.0) found = fail("a badge stays earned until a wipe", key);
            if (v == 1.0 && was != 1.0) {
                if (++earnedSinceWipe_[key] > 1) found = fail("a badge is earned exactly once", key);
                ++tally.badges;
            }
        }
        for (const char* key :
             {"istatistikOyun", "istatistikYukseklik", "istatistikCoin", "istatistikMeteor", "yuksekSkor"}) {
            if (found) break;
            const double v = now.count(key) ? now[key] : 0.0;
            const double was = progress_.count(key) ? progress_[key] : 0.0;
            if (!wipe && v < was)
                found = fail("a statistic never goes down but by a wipe",
                             std::string(key) + " " + std::to_string(was) + " -> " + std::to_string(v));
        }
        if (wipe) earnedSinceWipe_.clear();
        progress_ = std::move(now);
        return found;
    }

    // Every change of the total is a credit or a spend the purse wrote, in order: each entry starts
    // from the total the one before it left (so no holder wrote from a stale copy and no other code
    // wrote between them), a credit adds its amount (saturating), a spend takes its price from a total
    // that covers it, and the last entry leaves the total the store holds at the frame's end.
    template <typename Fail>
    std::optional<Find> purseKeepsTheLedger(std::int32_t coins, bool wiped, Fail& fail) {
        std::vector<Wallet::Entry> entries = std::move(ledger_);
        ledger_.clear();
        // A wipe clears the total at a moment of the frame the ledger does not see.
        if (wiped) return std::nullopt;
        std::int32_t total = static_cast<std::int32_t>(previousCoins_);
        for (const Wallet::Entry& entry : entries) {
            const bool credit = entry.kind == Wallet::Kind::Credit;
            const std::string what = std::string(credit ? "credit " : "spend ") +
                                     std::to_string(entry.amount) + " from " + std::to_string(entry.before) +
                                     " to " + std::to_string(entry.after);
            if (entry.before != total)
                return fail("the purse writes from the total as it stands",
                            what + ", but the total was " + std::to_string(total));
            const bool adds =
                credit ? entry.amount >= 0 && entry.after == saturatingAdd(entry.before, entry.amount)
                       : entry.before >= entry.amount && entry.after == entry.before - entry.amount;
            if (!adds) return fail("a credit adds and a spend takes its price", what);
            ++(credit ? tally.purseCredits : tally.purseSpends);
            total = entry.after;
        }
        if (coins != total)
            return fail(
                "every change of the total is one the purse wrote",
                "the ledger leaves " + std::to_string(total) + ", the store holds " + std::to_string(coins));
        return std::nullopt;
    }

    void remember() {
        Engine& e = app_.engine();
        previousCoins_ = e.store().getInt("coinDegeri");
        previousRun_ = FizikAlgoritma3::oyundaToplananCoinMiktari;
        for (int k = 2; k <= 15; ++k)
            previousOwned_[k] = e.store().getInt("K" + std::to_string(k) + "SatinAlindi");
        sceneName_ = e.scene().name();
    }

    Application& app_;
    bool earlierCourse_;
    std::set<std::uint64_t> coinsHere_;
    std::vector<Wallet::Entry> ledger_;
    std::string sceneName_;
    std::uint64_t sceneId_ = 0;
    long long sceneFrames_ = 0;
    long long curtainFrames_ = 0;
    long long beatFrames_ = 0;
    long long returnFrames_ = 0;
    Vec2 screen_{};
    long long turnFrames_ = -1;               // frames since the last turn, until its layout is checked
    std::map<std::string, Rect> restPlaces_;  // where each drop-in panel came to rest, by shape
    float highest_ = 0.0f;
    int coveredFocusFrames_ = 0;
    bool wasOver_ = false;
    long long reachableFrames_ = 1000000;
    long long advertFrames_ = 1000000;
    long long previousCoins_ = 0;
    bool previousCoinKey_ = false;
    std::int32_t previousRun_ = 0;
    std::int32_t previousOwned_[16] = {};
    std::size_t recordsSeen_ = 0;
    std::map<std::string, double> progress_;
    std::map<std::string, int> earnedSinceWipe_;
};

// The player's hands: random commands while the game is being explored, then a way out.
class Hands {
public:
    Hands(std::uint64_t seed, long long frames) : dice_(seed), frames_(frames) {}

    // Chooses this frame's commands (and records them).
    void choose(Application& app, std::vector<Command>& out) {
        if (app.frameIndex() < next_) return;
        if (!pending_.empty()) {
            // A character owned by now has no buy button a player could press (its offer is
            // hidden), and the purchase itself does not look at ownership: it is not asked for.
            const std::string buy = "call KarakterSecim.K";
            bool owned = false;
            if (pending_.rfind(buy, 0) == 0) {
                const std::string k = pending_.substr(buy.size(), pending_.find("SatinAlma") - buy.size());
                owned = app.engine().store().getInt("K" + k + "SatinAlindi") == 1;
            }
            if (!owned) out.push_back({app.frameIndex(), pending_});
            pending_.clear();
            next_ = app.frameIndex() + 1 + (dice_.chance(50) ? dice_.below(70) : 60 + dice_.below(200));
            return;
        }
        Dice& d = dice_;
        Engine& e = app.engine();
        std::string line;
        // The phone turned (or the window resized) at any moment: on a screen in play, a panel
        // opening, a game over's beat, an advert.
        if (d.chance(4)) {
            out.push_back({app.frameIndex(), turn()});
            ++tally.commands;
            next_ = app.frameIndex() + (d.chance(30) ? 1 + d.below(4) : 5 + d.below(90));
            return;
        }
        const int roll = d.below(100);
        if (roll < 46) {
            const auto controls = answeringControls(e);
            if (!controls.empty())
                line =
                    "press " + controls[static_cast<std::size_t>(d.below(static_cast<int>(controls.size())))];
        } else if (roll < 56) {
            // The arrows of a run, or a keyboard or gamepad player's moves of the focus.
            const char* keys[] = {"key left", "key right", "key up",    "key down",  "key return",
                                  "key tab",  "pad south", "pad east",  "pad up",    "pad down",
                                  "pad l1",   "pad r1",    "pad start", "stick 1 0", "stick 0 0"};
            line = d.chance(50) ? (d.chance(50) ? "key left" : "key right") : keys[d.below(15)];
        } else if (roll < 61) {
            line = d.chance(90) ? "key escape" : "key space";
        } else if (roll < 65) {
            const Vec2 s = e.screenSize();
            line = "tap " + std::to_string(d.below(static_cast<int>(s.x))) + " " +
                   std::to_string(d.below(static_cast<int>(s.y)));
        } else if (roll < 76) {
            const char* r[] = {"none", "lan", "carrier", "none"};
            line = std::string("reachability ") + r[d.below(4)];
            // A flap: back (or lost) again within the overlay's animations.
            if (d.chance(50)) {
                out.push_back({app.frameIndex(), line});
                line = line == "reachability none" ? "reachability lan" : "reachability none";
                next_ = app.frameIndex() + 1 + d.below(70);
                pending_ = line;
                return;
            }
        } else if (roll < 86) {
            const char* a[] = {"ad-load-ok", "ad-load-fail", "ad-finish", "ad-close", "ad-load-ok"};
            line = a[d.below(5)];
        } else if (roll < 91) {
            line = "set-int oyunBitti 1";
        } else if (roll < 93) {
            line = "call AnaMenu.coinTest";
        } else if (roll < 94) {
            // Anywhere a control is, shown or not; a wipe (and the purchases after it); an
            // interstitial primed to come at the next game over.
            const int what = d.below(10);
            if (what < 6 && e.scene().name() == "Giris" && d.chance(50)) {
                // A purchase: coins enough, the shop opens, and a character's offer is taken a few
                // frames on (or refused, if a wipe or a spend came first).
                out.push_back({app.frameIndex(), "call AnaMenu.coinTest"});
                out.push_back({app.frameIndex(), "press MagazaButonu"});
                tally.commands += 2;
                pending_ = "call KarakterSecim.K" + std::to_string(2 + d.below(14)) + "SatinAlma";
                next_ = app.frameIndex() + 2 + d.below(20);
                return;
            } else if (what < 6) {
                const auto controls = everyControl(e);
                if (!controls.empty())
                    line = "press " +
                           controls[static_cast<std::size_t>(d.below(static_cast<int>(controls.size())))];
            } else if (what < 8) {
                // At 3 the next game over asks for one; at 4 the run in play asks for it now.
                line = d.chance(70) ? "set-int ReklamIcinOyunBitti 3" : "set-int ReklamIcinOyunBitti 4";
            } else {
                // Only the menu's settings can wipe, through their confirmation.
                if (e.scene().name() == "Giris") {
                    line = d.chance(50) ? "call MenuPanelleri.SifirlamayiOnayla"
                                        : "call AnaMenu.verileriSifirla";
                    // Then coins enough to buy again, soon after.
                    out.push_back({app.frameIndex(), line});
                    ++tally.commands;
                    pending_ = "call AnaMenu.coinTest";
                    next_ = app.frameIndex() + 1 + d.below(30);
                    return;
                }
            }
        } else if (roll < 97) {
            // Random hands seldom climb to a coin: bring one to the climber, as a good run would.
            SceneObject* coin = e.scene().find("Coin");
            SceneObject* climber = e.scene().find("Karakter");
            if (coin && climber && !coin->destroyPending()) {
                char at[64];
                std::snprintf(at, sizeof at, " %.4f %.4f", static_cast<double>(climber->position().x),
                              static_cast<double>(climber->position().y));
                line = std::string("set-position Coin") + at;
            }
        } else {
            // A good run's climb, in one go: heights that earn badges and pass the best.
            SceneObject* climber = e.scene().find("Karakter");
            if (climber) {
                char at[64];
                std::snprintf(at, sizeof at, " %.4f %.4f", static_cast<double>(climber->position().x),
                              static_cast<double>(climber->position().y) + 3.0 + d.below(12));
                line = std::string("set-position Karakter") + at;
            }
        }
        // Mostly a human's pace, sometimes a burst that lands inside a transition.
        next_ = app.frameIndex() + (d.chance(30) ? 1 + d.below(4) : 5 + d.below(90));
        if (line.empty()) return;
        out.push_back({app.frameIndex(), line});
        ++tally.commands;
        // A phone often delivers two inputs in one frame: a second finger, a tap and the back
        // key, a key as an advert opens or the network goes.
        if (d.chance(40)) {
            const std::string second = companion(app, line);
            if (!second.empty()) {
                out.push_back({app.frameIndex(), second});
                ++tally.commands;
                ++tally.together;
            }
        }
        // A player who asked for the gift or the double coins mostly waits the second or so the
        // advert takes to load, rather than leaving the screen before it can come (keys that press
        // the focused Play or Restart would otherwise take the player away almost every time).
        if (pending_.empty() && (line == "press HediyeButonu" || line == "press buton") && d.chance(60)) {
            pending_ = "ad-load-ok";
            next_ = app.frameIndex() + 1 + d.below(60);
        }
    }

    long long frames() const { return frames_; }

private:
    std::string turn() {
        const Shape to = kTurns[dice_.below(static_cast<int>(std::size(kTurns)))];
        return "screen " + std::to_string(to.width) + " " + std::to_string(to.height);
    }

    // A second command for the same frame.
    std::string companion(Application& app, const std::string& first) {
        Dice& d = dice_;
        Engine& e = app.engine();
        // A press that opens a panel, and the phone turned while it drops in.
        if (first.rfind("press ", 0) == 0 && d.chance(15)) {
            pending_ = turn();
            next_ = app.frameIndex() + 1 + d.below(12);
            return {};
        }
        // Two fingers mostly: after a press, most often a press on another control.
        const int roll = first.rfind("press ", 0) == 0 && d.chance(50) ? 0 : d.below(100);
        if (roll < 55) {
            // Another control: one that answers, or any at all, shown or hidden.
            const auto controls = d.chance(80) ? answeringControls(e) : everyControl(e);
            if (controls.empty()) return {};
            const std::string line =
                "press " + controls[static_cast<std::size_t>(d.below(static_cast<int>(controls.size())))];
            return line == first ? std::string{} : line;
        }
        if (roll < 75) {
            const char* keys[] = {"key escape", "key escape", "key left", "key right", "key space"};
            return keys[d.below(5)];
        }
        if (roll < 86) {
            const char* a[] = {"ad-load-ok", "ad-finish", "ad-close", "ad-load-fail"};
            return a[d.below(4)];
        }
        if (roll < 95) return d.chance(60) ? "reachability none" : "reachability lan";
        return "set-int oyunBitti 1";
    }

    Dice dice_;
    long long frames_;
    long long next_ = 0;
    std::string pending_;
};

struct Outcome {
    std::optional<Find> find;
    long long frames = 0;
    std::string finalDump;
    // Each finished run as the game kept it, with its world as it ended.
    struct FinishedRun {
        std::vector<std::uint8_t> bytes;
        Json world;
        long long frame = 0;
    };
    std::vector<FinishedRun> runs;
};

// The first place where two worlds differ, as a path with both values.
std::string firstDifference(const Json& want, const Json& got, const std::string& at = "") {
    if (want.type() != got.type() || (!want.is_object() && !want.is_array()))
        return want == got ? std::string() : at + ": " + want.dump() + " then " + got.dump();
    if (want.size() != got.size())
        return at + ": " + std::to_string(want.size()) + " entries then " + std::to_string(got.size());
    if (want.is_object()) {
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!got.contains(it.key())) return at + "." + it.key() + ": gone";
            if (auto d = firstDifference(it.value(), got[it.key()], at + "." + it.key()); !d.empty())
                return d;
        }
        return {};
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Json& w = want[i];
        const bool named = w.is_object() && w.contains("name") && w["name"].is_string();
        const std::string here = at + "[" + (named ? w["name"].get<std::string>() : std::to_string(i)) + "]";
        if (auto d = firstDifference(w, got[i], here); !d.empty()) return d;
    }
    return {};
}

// Plays a kept run again on its own, as `--replay FILE --verify` does; empty when it went as
// recorded to the same world, else the first difference.
std::string replayDifference(const std::vector<std::uint8_t>& bytes, const Json& world) {
    const std::string path = "/tmp/roket_explore_replay_" + std::to_string(::getpid()) + ".rkr";
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    resetClassWideValues();
    Options o;
    o.headless = true;
    o.store = "memory";
    o.replayFile = path;
    o.verify = true;
    o.replayQuiet = true;
    o.log = "error";
    Application app(o);
    const bool started = app.start();
    std::remove(path.c_str());
    if (!started) return "the replay was refused";
    if (app.runHeadless() != 0) return app.replayVerdict().value_or("no verdict");
    if (auto d = firstDifference(world, runWorld(app.engine(), app.dump())); !d.empty())
        return "its world differs at " + d;
    return {};
}

bool isCoinTest(const std::string& line) { return line == "call AnaMenu.coinTest"; }

// Runs one game: the commands (chosen by `hands` when given, else replayed from `commands`) for
// its length, then the way out: the network back, the advert closed, and the other scene
// reached from each scene within 5 s of presses.
Outcome play(std::uint64_t seed, long long length, std::vector<Command>& commands, Hands* hands) {
    resetClassWideValues();
    fps = framesPerSecondFor(seed);
    frameSeconds = 1.0 / fps;
    Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = "Giris";
    o.seed = seed;
    o.frameTime = frameSeconds;
    o.reachability = "lan";
    o.course = seed % 4 == 3 ? "earlier" : "current";
    o.screenWidth = shapeFor(seed).width;
    o.screenHeight = shapeFor(seed).height;
    o.language = languageFor(seed);
    o.log = "error";
    o.ads["rewarded_double_unit"] = "double";
    o.ads["rewarded_menu_unit"] = "menu";
    o.ads["interstitial_unit"] = "interstitial";
    o.ads["countdown"] = "2";
    Application app(o);
    Outcome out;
    if (!app.start()) {
        out.find = Find{"the game starts", "start() failed", 0};
        return out;
    }
    Watch watch(app, o.course == "earlier");
    std::size_t replayed = 0;
    std::vector<std::string> wayOut;  // the finale's commands for this frame
    app.beforeFrame.push_back([&](Application& a) {
        if (hands) {
            const std::size_t before = commands.size();
            hands->choose(a, commands);
            for (std::size_t i = before; i < commands.size(); ++i) {
                if (isCoinTest(commands[i].line)) ++watch.coinTestsThisFrame;
                applyLine(a, commands[i].line);
            }
        } else {
            while (replayed < commands.size() && commands[replayed].frame <= a.frameIndex()) {
                if (isCoinTest(commands[replayed].line)) ++watch.coinTestsThisFrame;
                applyLine(a, commands[replayed++].line);
            }
        }
        for (const std::string& line : wayOut) applyLine(a, line);
        wayOut.clear();
        watch.sampleHeight();
    });
    std::int32_t keptSlot = app.engine().store().getInt(keys::kTekrarSonSira);
    auto step = [&]() -> bool {
        app.step(frameSeconds);
        ++out.frames;
        // A run kept this frame (a wipe of the store starts the slots again).
        if (const std::int32_t slot = app.engine().store().getInt(keys::kTekrarSonSira); slot != keptSlot) {
            keptSlot = slot;
            if (auto bytes = replay::kept(app.engine().store(), "last"))
                out.runs.push_back({std::move(*bytes), runWorld(app.engine(), app.dump()), app.frameIndex()});
        }
        out.find = watch.afterFrame();
        return !out.find;
    };
    while (app.frameIndex() < length)
        if (!step()) return out;
    hands = nullptr;
    replayed = commands.size();

    // The way out.
    wayOut = {"reachability lan", "ad-close"};
    for (int i = 0; i < 2 * fps; ++i)
        if (!step()) return out;
    for (int leg = 0; leg < 2; ++leg) {
        const std::string from = app.engine().scene().name();
        int waited = 0;
        for (; waited < 5 * fps && app.engine().scene().name() == from; ++waited) {
            if (waited % (fps / 5) == 0) {
                Scene& s = app.engine().scene();
                if (app.localAds().onScreen())
                    wayOut = {"ad-close"};
                else if (from == "Giris" && shown(s, "ParkurGeriButonu"))
                    wayOut = {"press ParkurGeriButonu"};
                else if (from == "Giris")
                    wayOut = {shown(s, "anaMenu") && !shown(s, "AyarlarMenu") && !shown(s, "IlerlemeMenu")
                                  ? "press OynaButonu"
                                  : "key escape"};
                else if (shown(s, "CanvasKaybettin"))
                    wayOut = {"press KaybettinMenuButonu"};
                else if (shown(s, "CanvasDurdurma"))
                    wayOut = {"press DurdurmaMenuButonu"};
                else
                    wayOut = {"press DurdurButonu"};
            }
            if (!step()) return out;
        }
        if (app.engine().scene().name() == from) {
            out.find =
                Find{"never locked", "the way out of " + from + " takes more than 5 s", app.frameIndex()};
            return out;
        }
        for (int i = 0; i < fps; ++i)
            if (!step()) return out;
    }
    out.finalDump = app.dump().dump();
    // Every finished run, played again from its replay alone, goes as it went to the same world;
    // but for those the commands set from outside the presses (a position, a value), which no
    // replay of the presses can repeat.
    for (const Outcome::FinishedRun& run : out.runs) {
        replay::Record record;
        if (!replay::decode(run.bytes.data(), run.bytes.size(), record) && record.driven) {
            ++tally.drivenRuns;
            continue;
        }
        ++tally.replays;
        if (std::string why = replayDifference(run.bytes, run.world); !why.empty()) {
            out.find = Find{"a finished run replays as it went", why, run.frame};
            break;
        }
    }
    return out;
}

// Cuts the command list down while the same rule still fails (delta debugging).
std::vector<Command> shortest(std::uint64_t seed, long long length, std::vector<Command> commands,
                              const std::string& rule, const std::function<bool()>& timeLeft) {
    auto fails = [&](std::vector<Command> candidate) {
        Outcome o = play(seed, length, candidate, nullptr);
        return o.find && o.find->rule == rule;
    };
    std::size_t parts = 2;
    while (commands.size() >= 2 && timeLeft()) {
        const std::size_t chunk = (commands.size() + parts - 1) / parts;
        bool cut = false;
        for (std::size_t start = 0; start < commands.size() && timeLeft(); start += chunk) {
            std::vector<Command> without;
            for (std::size_t i = 0; i < commands.size(); ++i)
                if (i < start || i >= start + chunk) without.push_back(commands[i]);
            if (fails(without)) {
                commands = std::move(without);
                parts = std::max<std::size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (parts >= commands.size()) break;
            parts = std::min(parts * 2, commands.size());
        }
    }
    if (commands.size() == 1 && timeLeft() && fails({})) commands.clear();
    return commands;
}

long long gameLength(std::uint64_t seed) {
    Dice d(seed ^ 0x5DEECE66Dull);
    return (10 + d.below(50)) * framesPerSecondFor(seed);
}

// Plays the seed's game with the commands of a file; 1 when a rule fails (or the file is bad).
int replayFind(std::uint64_t seed, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "roket_explore: cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<Command> commands;
    long long length = gameLength(seed);
    for (std::string raw; std::getline(in, raw);) {
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        if (raw.rfind("seed ", 0) == 0) {
            seed = std::stoull(raw.substr(5));
            length = gameLength(seed);
            continue;
        }
        Command c;
        if (!(words >> c.frame)) continue;
        std::getline(words >> std::ws, c.line);
        Scenario check;
        if (auto err = Scenario::parse("0 " + c.line + "\n", path, check)) {
            std::fprintf(stderr, "roket_explore: %s\n", err->c_str());
            return 1;
        }
        commands.push_back(c);
        length = std::max(length, c.frame + 1);
    }
    Outcome o = play(seed, length, commands, nullptr);
    if (o.find) {
        std::printf("FOUND (seed %llu, %s): %s: %s, at frame %lld\n", static_cast<unsigned long long>(seed),
                    path.c_str(), o.find->rule.c_str(), o.find->detail.c_str(), o.find->frame);
        return 1;
    }
    std::printf("replayed %s on seed %llu, %lld frames: nothing found\n", path.c_str(),
                static_cast<unsigned long long>(seed), o.frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60.0;
    std::uint64_t seed = 1;
    long long games = -1;
    bool keepGoing = false;
    std::string replay;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::stod(argv[i + 1]);
        else if (a == "--seed")
            seed = std::stoull(argv[i + 1]);
        else if (a == "--games")
            games = std::stoll(argv[i + 1]);
        else if (a == "--keep-going")
            keepGoing = std::string(argv[i + 1]) == "1";
        else if (a == "--replay")
            replay = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: roket_explore [--seconds S] [--seed N] [--games N] [--keep-going 1]\n"
                         "       roket_explore [--seed N] --replay FILE\n");
            return 2;
        }
    }
    if (!replay.empty()) return replayFind(seed, replay);
    using WallClock = std::chrono::steady_clock;
    const auto started = WallClock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(WallClock::now() - started).count(); };

    long long played = 0, frames = 0, checkedTwice = 0, finds = 0;
    for (std::uint64_t s = seed; (games < 0 || played < games) && elapsed() < seconds; ++s) {
        const long long length = gameLength(s);
        Hands hands(s, length);
        std::vector<Command> commands;
        Outcome o = play(s, length, commands, &hands);
        ++played;
        frames += o.frames;
        if (!o.find && played % 8 == 1) {
            // The same seed and commands give the same game.
            Outcome again = play(s, length, commands, nullptr);
            frames += again.frames;
            ++checkedTwice;
            if (again.find || again.finalDump != o.finalDump)
                o.find =
                    Find{"the same seed gives the same game", "a replay ended differently", again.frames};
        }
        if (o.find) {
            std::printf("FOUND (seed %llu, %lld frames of game): %s: %s, at frame %lld\n",
                        static_cast<unsigned long long>(s), length, o.find->rule.c_str(),
                        o.find->detail.c_str(), o.find->frame);
            std::printf("%zu commands; cutting them down...\n", commands.size());
            std::fflush(stdout);
            // Cutting down gets its own time, so a find late in a bounded run is still cut.
            const auto cutStart = WallClock::now();
            const double cutBudget = std::max(60.0, seconds * 0.25);
            auto timeLeft = [&] {
                return std::chrono::duration<double>(WallClock::now() - cutStart).count() < cutBudget;
            };
            std::vector<Command> cut = shortest(s, length, commands, o.find->rule, timeLeft);
            Outcome check = play(s, length, cut, nullptr);
            std::printf(
                "shortest scenario (%zu commands; play %lld frames of %d a second on a %dx%d screen in '%s'\n"
                "from the menu with seed %llu, then the network back, the advert closed and the other scene\n"
                "reached within 5 s):\n%s",
                cut.size(), length, framesPerSecondFor(s), shapeFor(s).width, shapeFor(s).height,
                languageFor(s), static_cast<unsigned long long>(s), scenarioText(cut).c_str());
            if (check.find)
                std::printf("it fails: %s: %s, at frame %lld\n", check.find->rule.c_str(),
                            check.find->detail.c_str(), check.find->frame);
            std::fflush(stdout);
            ++finds;
            if (!keepGoing) break;
        }
    }
    std::printf("explored %lld games (%lld replayed to compare), %lld frames in %.0f s: %s\n", played,
                checkedTwice, frames, elapsed(),
                finds == 0 ? "nothing found" : (std::to_string(finds) + " finds").c_str());
    std::printf(
        "with the replays, they went through %lld random commands (%lld of them a second one in the same "
        "frame),\n%lld network flaps, %lld scene loads, %lld game overs, %lld credited rewards, %lld "
        "purchases and %lld badges earned;\n%lld finished runs replayed to the same world (%lld more driven "
        "by commands from outside the presses);\nthe purse wrote %lld credits and %lld spends, each in its "
        "ledger; the screen turned %lld times\n",
        tally.commands, tally.together, tally.flaps, tally.sceneLoads, tally.gameOvers, tally.rewards,
        tally.purchases, tally.badges, tally.replays, tally.drivenRuns, tally.purseCredits, tally.purseSpends,
        tally.turns);
    // A run long enough to credit some rewarded adverts (about one in 5000 frames) that credited
    // none no longer reaches the gift or the double coins: the rules on their rewards went unchecked.
    const bool rewardsUnseen = finds == 0 && frames >= 50000 && tally.rewards == 0;
    if (rewardsUnseen)
        std::printf(
            "FOUND: no rewarded advert was credited in %lld frames: the gift and the double "
            "coins went unexplored\n",
            frames);
    return finds > 0 || rewardsUnseen ? 1 : 0;
}

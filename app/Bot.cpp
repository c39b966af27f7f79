#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "camera/YeniKameraTakip.h"
#include "climber/CrossingForecast.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"

namespace roket {

namespace {

using Forecast = climber::CrossingForecast;
// How close a meteor may pass before the bot looks for another moment.
constexpr float kSafeClearance = 0.04f;
// Steps the bot looks ahead for the next natural press.
constexpr int kLookAhead = 420;

bool isGameOver(Engine& e) {
    SceneObject* over = e.scene().find("CanvasKaybettin");
    return over && over->activeSelf() && e.timeScale() == 0.0f;
}

void tapButton(Application& app, const char* name) {
    SceneObject* o = app.engine().scene().find(name);
    if (!o || !o->activeInScene()) return;
    if (auto* e = o->get<UiElement>()) app.tap(e->screenRect(app.engine().screenSize()).centre());
}

}  // namespace

void Bot::beforeFrame(Application& app) {
    Engine& engine = app.engine();
    if (engine.scene().name() != "Oyun") {
        // From the menu: tap the play button, as a person would, and again if nothing happened.
        if (app.frameIndex() - lastMenuTap_ >= 120) {
            tapButton(app, "OynaButonu");
            lastMenuTap_ = app.frameIndex();
        }
        haveStart_ = false;
        return;
    }
    if (!haveStart_) {
        haveStart_ = true;
        lastPlannedStep_ = lastPressStep_ = committedPress_ = -1;
        stats_.heightReached = 0.0f;
    }
    stats_.heightReached = std::max(stats_.heightReached, YuksekSkor::skor);
    const bool over = isGameOver(engine);
    // Counted once: the game-over screen waits a beat before its restart answers the bot's taps.
    if (over && !sawGameOver_) ++runsEnded_;
    sawGameOver_ = over;
    if (over) {
        if (restartAtGameOver_) {
            tapButton(app, "KaybettinYenidenButonu");
            haveStart_ = false;
            return;
        }
        finished_ = true;
        app.botFinished = true;
        report(app.options().dump);
        return;
    }
    playGame(app);
}

void Bot::playGame(Application& app) {
    Engine& engine = app.engine();
    if (engine.timeScale() <= 0.0f) return;
    // Plan once per physics step: between two steps nothing the bot looks at moves.
    const long long steps = engine.physicsSteps();
    if (steps == lastPlannedStep_) return;
    lastPlannedStep_ = steps;
    if (committedPress_ >= 0) {
        // The rest of a run-off's plan: its press in the air comes when it was planned for.
        if (steps < committedPress_) return;
        committedPress_ = -1;
        press(app, committedDir_);
        return;
    }

    Forecast forecast;
    if (!forecast.read(engine.scene())) return;
    const Forecast::World& w = forecast.world();
    const Forecast::Climber now = forecast.now();
    const int dir = forecast.direction();
    // In the air after a jump a press would only spoil the flight.
    if (!now.onLadder && !now.atEnd && now.jumpCount != 1) return;

    // The climber's way if nothing is pressed, and the first moment a press makes a real jump:
    // at the ladder's end, or in the air with the jump still allowed.
    std::vector<Forecast::Climber> base;
    base.reserve(kLookAhead + 1);
    base.push_back(now);
    int natural = -1;
    {
        Forecast::Climber c = now;
        for (int i = 0; i < kLookAhead; ++i) {
            if (Forecast::readyToJump(c)) {
                natural = i;
                break;
            }
            Forecast::step(w, c, 0);
            base.push_back(c);
            if (c.y < w.lowest - 2.0f) break;
        }
    }
    if (natural < 0) return;  // in the air after a jump, or falling without one: nothing helps

    // Where each meteor will be, step by step, as far as any plan looks (two jumps ahead).
    forecast.foreseeMeteors(natural + 32 + 2 * Forecast::kJumpHorizon + Forecast::kToNextEnd +
                            Forecast::kEndMoments + 2);

    // Extend the base way to cover the later press moments.
    {
        Forecast::Climber c = base.back();
        while (static_cast<int>(base.size()) <= natural + 32) {
            Forecast::step(w, c, 0);
            base.push_back(c);
        }
    }

    // What was foreseen two jumps ahead stays true while nothing but time has passed: the same
    // meteors, no press since. Plans are kept by the physics step of their first press.
    const int signature =
        static_cast<int>(w.meteors.size()) * 16 + now.request * 2 + (now.ziplayabilmeDurumu ? 1 : 0);
    if (signature != aheadSignature_) {
        ahead_.clear();
        aheadSignature_ = signature;
    }

    struct Plan {
        std::vector<int> presses;
        Forecast::Outcome outcome;
    };
    std::vector<Plan> tried;
    tried.reserve(32);  // plans are referred to while more are tried
    auto tryPlan = [&](std::vector<int> presses) -> const Plan& {
        const int first = presses.front();
        Forecast::Outcome o = forecast.simulate(base[static_cast<std::size_t>(first)], first, presses, dir);
        // Meteors met on the way to the press count too.
        for (int i = 1; i <= first; ++i)
            o.clearance =
                std::min(o.clearance, forecast.meteorClearance(base[static_cast<std::size_t>(i)], i));
        tried.push_back({std::move(presses), o});
        return tried.back();
    };
    auto clear = [](const Plan& p) { return p.outcome.lands && p.outcome.clearance >= kSafeClearance; };
    // A clear plan that also leaves a clear moment at the end after it (meteors that are already
    // about only: what falls later is not on the screen yet).
    auto clearTwice = [&](const Plan& p) {
        if (!clear(p)) return false;
        if (w.meteors.empty()) return true;
        const int first = p.presses.front();
        const auto key = std::make_pair(steps + first, p.presses.size() > 1 ? p.presses[1] : -1);
        if (const auto it = ahead_.find(key); it != ahead_.end()) return it->second;
        const bool ok = forecast.leavesNextEnd(base[static_cast<std::size_t>(first)], first, p.presses, dir,
                                               kSafeClearance);
        ahead_[key] = ok;
        return ok;
    };

    // The earliest plan that is clear two jumps ahead; failing that, the earliest that is clear
    // for this jump.
    const Plan* chosen = nullptr;
    const Plan* clearOnce = nullptr;
    for (int d = 0; d <= 30 && !chosen; d += 2) {
        const Plan& p = tryPlan({natural + d});
        if (d == 0) ++stats_.jumpsPlanned;
        if (!clear(p)) continue;
        if (!clearOnce) clearOnce = &p;
        if (clearTwice(p)) chosen = &p;
    }
    if (!clearOnce && natural > 0 && now.onLadder && !now.atEnd) {
        // Nothing at the end is clear: run off the ladder now and jump in the air. (Its forecast
        // is the least sure one, so it is only the last way out.)
        for (int second : {6, 10, 14, 18, 24}) {
            const Plan& p = tryPlan({0, second});
            if (!clear(p)) continue;
            if (!clearOnce) clearOnce = &p;
            if (clearTwice(p)) {
                chosen = &p;
                break;
            }
        }
    }
    if (!chosen) chosen = clearOnce;
    if (!chosen) {
        // Nothing is clear: the plan that lands and passes farthest from the meteors.
        for (const Plan& p : tried)
            if (p.outcome.lands && (!chosen || p.outcome.clearance > chosen->outcome.clearance)) chosen = &p;
        if (!chosen) chosen = &tried.front();
    }
    if (chosen->presses.front() != 0) return;
    if (chosen != &tried.front()) ++stats_.dodges;

    if (lastPressStep_ == steps) return;
    if (chosen->presses.size() > 1) {
        committedPress_ = steps + chosen->presses[1];
        committedDir_ = dir;
    }
    press(app, dir);
}

void Bot::press(Application& app, int dir) {
    Engine& engine = app.engine();
    const Key key = dir > 0 ? Key::Right : Key::Left;
    engine.input().feedKey(key, true);
    app.releaseKeyNextFrame(key);
    lastPressStep_ = engine.physicsSteps();
    ++stats_.presses;
    ahead_.clear();
}

void Bot::report(bool dumping) {
    if (reported_) return;
    reported_ = true;
    // A dump keeps standard output to JSON lines for the reader it is piped to; the height is in
    // the dump's "bot" object as well.
    std::FILE* out = dumping ? stderr : stdout;
    std::fprintf(out, "height reached: %.2f\n", static_cast<double>(stats_.heightReached));
    std::fflush(out);
}

void installBot(Application& app, bool restartAtGameOver) {
    auto bot = std::make_shared<Bot>(restartAtGameOver);
    app.beforeFrame.push_back([bot](Application& a) { bot->beforeFrame(a); });
    app.afterRun.push_back([bot](Application& a) { bot->report(a.options().dump); });
    app.dumpSections.push_back([bot](Json& root) {
        const Bot::Stats& s = bot->stats();
        root["bot"] = Json{{"heightReached", s.heightReached},
                           {"presses", s.presses},
                           {"dodges", s.dodges},
                           {"runsEnded", bot->runsEnded()}};
    });
}

}  // namespace roket

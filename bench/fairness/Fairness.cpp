#include "Fairness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include "app/Application.h"
#include "app/Bot.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "content/Scenes.h"
#include "course/Meteor.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace roket::fairness {

namespace {

// What the screen shows in one frame, and nothing more: the climber and whether it stands on a
// ladder or its end (drawn), the warning marker and its place, the meteors that are drawn (their
// rock, the lower half of the picture), the camera's frame.
struct Look {
    bool over = false;
    bool inFrame = true;  // the climber still inside the camera's frame (no fall)
    Vec2 climber{};
    bool onLadder = false;
    bool atEnd = false;
    float endAbove = -1.0f;  // on a ladder: how far below its drawn end the climber is (within 0.6)
    float middle = 0.2f;
    bool warning = false;
    float warningX = 0.0f;
    struct Rock {
        std::uint64_t id;
        Vec2 at;
        float radius;
    };
    std::vector<Rock> rocks;
    std::uint64_t lastDrop = 0;  // the meteor placed last (the one the warning is for)
    float cameraY = 0.0f;
};

struct Controls {
    LayerMask ladders, ends;
    float ray, middle;
};

std::optional<Controls> controlsOf(const SceneObject& climber) {
    if (auto* c = climber.get<FizikAlgoritma3>())
        return Controls{c->WhatIsLadder, c->WhatIsLadderBitis, c->distance, c->ortaNokta};
    if (auto* c = climber.get<OyununFizigi>())
        return Controls{c->WhatIsLadder, c->WhatIsLadderBitis, c->distance, c->ortaNokta};
    return std::nullopt;
}

Look look(Application& app) {
    Look l;
    Scene& scene = app.engine().scene();
    l.over = OyunYoneticisi::CanvasDurum == 1;
    SceneObject* climber = scene.find("Karakter");
    SceneObject* camera = scene.find("Kamera");
    if (!climber || !camera) return l;
    const Vec3 p = climber->position();
    l.climber = {p.x, p.y};
    const Vec3 k = camera->position();
    l.cameraY = k.y;
    l.inFrame = !(p.y + OyunYoneticisi::kSinkLimit < k.y || p.x > k.x + OyunYoneticisi::kFrameHalfWidth ||
                  p.x < k.x - OyunYoneticisi::kFrameHalfWidth);
    if (auto c = controlsOf(*climber)) {
        l.middle = c->middle;
        l.onLadder = scene.physics().rayCast(l.climber, {0.0f, 1.0f}, c->ray, c->ladders);
        l.atEnd = scene.physics().rayCast(l.climber, {0.0f, 1.0f}, c->ray, c->ends);
        if (l.onLadder && !l.atEnd && scene.physics().rayCast(l.climber, {0.0f, 1.0f}, 0.6f, c->ends)) {
            float lo = 0.0f, hi = 0.6f;
            for (int i = 0; i < 10; ++i) {
                const float mid = 0.5f * (lo + hi);
                (scene.physics().rayCast(l.climber, {0.0f, 1.0f}, mid, c->ends) ? hi : lo) = mid;
            }
            l.endAbove = hi - c->ray;
        }
    }
    if (SceneObject* w = scene.find("MeteorUyari")) {
        l.warning = w->activeInScene();
        l.warningX = w->position().x;
    }
    l.lastDrop = Meteor::meteorKlon.id();
    for (SceneObject* o : scene.objects()) {
        if (o->destroyPending() || !o->activeInScene() || !o->compareTag("DusecekMetero")) continue;
        auto* col = o->get<Collider>();
        if (!col) continue;
        const Vec3 m = o->position();
        const Vec3 s = o->worldScale();
        l.rocks.push_back({ObjectHandle(o).id(),
                           {m.x + col->offset().x * s.x, m.y + col->offset().y * s.y},
                           col->size().x * std::max(std::fabs(s.x), std::fabs(s.y))});
    }
    return l;
}

std::unique_ptr<Application> launch(std::uint64_t seed, const std::string& course) {
    resetClassWideValues();
    Options o;
    o.headless = true;
    o.store = "memory";  // a wiped save: the first run, guide and all
    o.scene = "Oyun";
    o.seed = seed;
    o.frameTime = kStep;
    o.reachability = "lan";
    o.course = course;
    o.log = "error";
    auto app = std::make_unique<Application>(o);
    if (!app->start()) return nullptr;
    return app;
}

void press(Application& app, const Look& l) {
    const Key key = l.climber.x < l.middle ? Key::Right : Key::Left;
    app.engine().input().feedKey(key, true);
    app.releaseKeyNextFrame(key);
}

// The meteors in the order they fell, and the frame each came level with the climber.
struct MeteorLog {
    std::vector<std::uint64_t> ids;
    std::vector<long long> levelAt;
    void note(const Look& l, long long frame) {
        if (l.lastDrop != 0 && std::find(ids.begin(), ids.end(), l.lastDrop) == ids.end()) {
            ids.push_back(l.lastDrop);
            levelAt.push_back(-1);
        }
        for (const auto& r : l.rocks) {
            auto it = std::find(ids.begin(), ids.end(), r.id);
            if (it == ids.end()) continue;
            long long& at = levelAt[static_cast<std::size_t>(it - ids.begin())];
            if (at < 0 && r.at.y < l.climber.y) at = frame;
        }
    }
};

// The built-in player's run, with the frames of its presses and of each arrival at a ladder's end.
struct BotRun {
    std::vector<long long> presses;
    std::vector<long long> endOnsets;
    MeteorLog meteors;
};

BotRun recordBotRun(std::uint64_t seed, const std::string& course, int meteors) {
    BotRun run;
    auto app = launch(seed, course);
    if (!app) return run;
    Bot bot;
    bool wasAtEnd = false;
    const long long limit = static_cast<long long>(600.0 / kStep);
    for (long long f = 0; f < limit; ++f) {
        const Look l = look(*app);
        if (l.over) break;
        run.meteors.note(l, f);
        if (l.atEnd && !wasAtEnd) run.endOnsets.push_back(f);
        wasAtEnd = l.atEnd;
        const long long before = bot.stats().presses;
        bot.beforeFrame(*app);
        if (bot.stats().presses != before) run.presses.push_back(f);
        app->step(kStep);
        const auto& lv = run.meteors.levelAt;
        if (static_cast<int>(lv.size()) > meteors && lv[static_cast<std::size_t>(meteors - 1)] >= 0 &&
            f > lv[static_cast<std::size_t>(meteors - 1)] + 100)
            break;
    }
    return run;
}

// In a forked child: press at `pressAt`, then press 0.1 s after each arrival at a ladder's end,
// until meteor `index` has gone well below a climber standing on a ladder (0) or the run ends (1).
constexpr std::size_t kChildrenAtOnce = 4;

[[noreturn]] void sweepChild(Application& app, long long frame, long long pressAt, std::size_t index,
                             long long levelAt, MeteorLog meteors) {
    bool wasAtEnd = true;  // the end the swept press belongs to is not answered again
    long long answerAt = -1;
    const long long last = std::max(pressAt, levelAt) + 400;
    for (long long f = frame; f < last; ++f) {
        const Look l = look(app);
        if (l.over) _exit(1);
        meteors.note(l, f);
        if (f > pressAt) {
            if (l.atEnd && !wasAtEnd) answerAt = f + 5;
            if (f == answerAt) press(app, l);
        }
        wasAtEnd = l.atEnd || f <= pressAt;
        if (f == pressAt) press(app, l);
        if (index < meteors.ids.size() && f > std::max(pressAt, levelAt) + 40 && l.onLadder) {
            bool gone = true;
            for (const auto& r : l.rocks)
                if (r.id == meteors.ids[index] && r.at.y > l.climber.y - 0.3f) gone = false;
            if (gone) _exit(0);
        }
        app.step(kStep);
    }
    _exit(0);
}

}  // namespace

std::vector<DodgeWindow> measureDodgeWindows(std::uint64_t seed, const std::string& course, int meteors) {
    std::vector<DodgeWindow> out;
    const BotRun bot = recordBotRun(seed, course, meteors);

    struct Sweep {
        std::size_t index;
        long long level, from, to;
    };
    std::vector<Sweep> sweeps;
    for (std::size_t k = 0; k < bot.meteors.levelAt.size() && static_cast<int>(k) < meteors; ++k) {
        const long long level = bot.meteors.levelAt[k];
        if (level < 0) break;
        // The built-in player's last press before the meteor came level, and the arrival at the
        // ladder's end it answered (or the press itself when it was an early run-off).
        long long pressAt = -1;
        for (long long p : bot.presses)
            if (p <= level) pressAt = p;
        if (pressAt < 0) continue;
        long long onset = pressAt;
        for (long long e : bot.endOnsets)
            if (e <= pressAt && pressAt - e <= 60) onset = e;
        sweeps.push_back({k, level, onset, onset + 45});
    }
    if (sweeps.empty()) return out;

    auto app = launch(seed, course);
    if (!app) return out;
    MeteorLog log;
    std::size_t next = 0;
    const long long limit = sweeps.back().to + 1;
    for (long long f = 0; f < limit && next < sweeps.size(); ++f) {
        const Look l = look(*app);
        if (l.over) break;
        log.note(l, f);
        while (next < sweeps.size() && f == sweeps[next].from) {
            const Sweep& s = sweeps[next];
            DodgeWindow w;
            w.meteor = static_cast<int>(s.index) + 1;
            w.atTime = static_cast<double>(s.level) * kStep;
            int alive = 0;
            std::string pattern;
            // A few children at a time: each plays one press moment on from this frame.
            std::vector<std::pair<pid_t, std::size_t>> running;
            pattern.assign(static_cast<std::size_t>(s.to - s.from + 1), '.');
            auto reapOne = [&] {
                int status = 0;
                const pid_t done = wait(&status);
                for (std::size_t i = 0; i < running.size(); ++i) {
                    if (running[i].first != done) continue;
                    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                        ++alive;
                        pattern[running[i].second] = '+';
                    }
                    running.erase(running.begin() + static_cast<long>(i));
                    break;
                }
            };
            for (long long at = s.from; at <= s.to; ++at) {
                ++w.candidates;
                if (running.size() >= kChildrenAtOnce) reapOne();
                const pid_t child = fork();
                if (child == 0) sweepChild(*app, f, at, s.index, s.level, log);
                if (child > 0) running.emplace_back(child, static_cast<std::size_t>(at - s.from));
            }
            while (!running.empty()) reapOne();
            if (std::getenv("ROKET_FAIRNESS_TRACE"))
                std::fprintf(stderr, "seed %llu %s meteor %d level %.2f s onset %lld: %s\n",
                             static_cast<unsigned long long>(seed), course.c_str(), w.meteor, w.atTime,
                             s.from, pattern.c_str());
            w.seconds = alive * kStep;
            out.push_back(w);
            ++next;
        }
        // The built-in player's own presses carry the run on to the next sweep.
        if (std::find(bot.presses.begin(), bot.presses.end(), f) != bot.presses.end()) press(*app, l);
        app->step(kStep);
    }
    return out;
}

const std::vector<Model>& models() {
    static const std::vector<Model> m{{"novice", 0.35, 0.06}, {"casual", 0.25, 0.04}, {"expert", 0.18, 0.03}};
    return m;
}

namespace {

// A person's reading of one meteor: where its rock is drawn, and how long until it comes level
// with the climber, from the drawn motion of both (the countdown the warning shows).
struct Reading {
    std::uint64_t id;
    float x;
    double countdown;  // seconds; negative once it has gone by
    double y = 0.0;    // where the rock is drawn now (extrapolated over the lag)
    double vy = 0.0;   // its drawn motion, a second
};

class Eyes {
public:
    void see(const Look& l) {
        history_.push_back(l);
        if (history_.size() > 200) history_.erase(history_.begin());
    }
    // The screen as it was `lag` seconds ago.
    const Look& seen(double lag) const {
        const std::size_t back =
            std::min(history_.size() - 1, static_cast<std::size_t>(std::lround(lag / kStep)));
        return history_[history_.size() - 1 - back];
    }
    // The meteors a person knows of at a lag: the one the warning is up for, and any drawn in view.
    std::vector<Reading> readings(double lag) const {
        std::vector<Reading> out;
        const std::size_t back =
            std::min(history_.size() - 1, static_cast<std::size_t>(std::lround(lag / kStep)));
        const Look& now = history_[history_.size() - 1 - back];
        const std::size_t span = std::min<std::size_t>(5, history_.size() - 1 - back);
        const Look& before = history_[history_.size() - 1 - back - span];
        for (const auto& r : now.rocks) {
            const bool warned = now.warning && r.id == now.lastDrop;
            const bool inView = std::fabs(r.at.y - now.cameraY) < 0.95f;
            if (!warned && !inView) continue;
            double closing = 0.0, vy = 0.0;
            if (span > 0) {
                for (const auto& b : before.rocks)
                    if (b.id == r.id) {
                        closing = ((b.at.y - before.climber.y) - (r.at.y - now.climber.y)) / (span * kStep);
                        vy = (r.at.y - b.at.y) / (span * kStep);
                    }
            }
            const double gap = r.at.y - now.climber.y;
            double countdown = std::numeric_limits<double>::infinity();
            if (gap <= 0.0)
                countdown = gap / std::max(closing, 0.5);
            else if (closing > 0.05)
                countdown = gap / closing;
            // The warned rock stands in the marker's column.
            out.push_back({r.id, warned ? now.warningX : r.at.x, countdown - lag, r.at.y + vy * lag, vy});
        }
        return out;
    }

private:
    std::vector<Look> history_;
};

// How close the climber would come to the rocks a person sees (the drawn rock, 0.1 across),
// climbing `climbFor` more at `climb` a second to the ladder's end, where it walks toward the
// middle at 0.5 a second and drops after 0.35 s, and pressed `delay` seconds from now (from
// `sinceOnset` after reaching the end): it runs across at 0.7 and jumps at 3.5 a second up,
// falling back under 7.85, until it stands against the other hull and climbs. The person has
// learnt these ways from the screen; each rock goes on as it is drawn moving.
double clearance(int dir, double x, double y, double climbFor, double climb, double sinceOnset, double delay,
                 const std::vector<Reading>& rocks, double nextDelay = -1.0) {
    double vx = 0.0, vy = 0.0, least = 1e9, endAge = sinceOnset - (climb > 0.0 ? climbFor / climb : 0.0);
    double endY = y + climbFor;
    bool pressed = false, caught = false;
    for (double t = 0.0; t < (nextDelay >= 0.0 ? 3.0 : 1.4); t += kStep) {
        if (caught && nextDelay >= 0.0 && y >= endY + 1.35) {
            // The next end, 1.35 higher on the other side, answered `nextDelay` after reaching it.
            endY += 1.35;
            y = endY;
            dir = -dir;
            vx = vy = 0.0;
            pressed = caught = false;
            endAge = 0.0;
            delay = t + nextDelay;
            nextDelay = -1.0;
        }
        if (!pressed && t >= delay) {
            pressed = true;
            vx = 0.7 * dir;
            vy = 3.5;
        }
        if (!pressed) {
            if (endAge < 0.0) {
                y += climb * kStep;
            } else {
                x += 0.5 * dir * kStep;
                if (endAge > 0.35) vy -= 7.85 * kStep, y += vy * kStep;
            }
            endAge += kStep;
        } else {
            if (!caught) vy -= 7.85 * kStep;
            x = std::clamp(x + vx * kStep, -0.106, 0.518);
            y += vy * kStep;
            if (!caught && ((dir > 0 && x > 0.341) || (dir < 0 && x < 0.071)))
                caught = true, vy = std::max(climb, 0.5);
        }
        for (const Reading& r : rocks) {
            const double ry = r.y + r.vy * t;
            const double dx = std::max(std::fabs(r.x - x) - 0.042, 0.0);
            const double dy = std::max(std::fabs(ry - y) - 0.067, 0.0);
            least = std::min(least, std::sqrt(dx * dx + dy * dy) - 0.1);
        }
    }
    return least;
}

}  // namespace

RunResult playModel(const Model& model, std::uint64_t seed, const std::string& course, double limitSeconds) {
    RunResult result;
    auto app = launch(seed, course);
    if (!app) return result;
    std::uint64_t mix = seed * 0x9E3779B97F4A7C15ull;
    for (char ch : model.name) mix = mix * 131 + static_cast<unsigned char>(ch);
    std::mt19937_64 rng(mix);
    std::normal_distribution<double> reaction(model.medianReaction, model.spread);
    auto react = [&] {
        return std::clamp(reaction(rng), 0.5 * model.medianReaction, 2.0 * model.medianReaction);
    };

    Eyes eyes;
    MeteorLog log;
    bool wasAtEnd = false;
    double climbSpeed = 0.7;  // as seen: the climber's drawn rise on a ladder
    Look previous;
    constexpr double kMargin = 0.06;  // kept beyond the drawn rock
    long long pressAt = -1;
    long long decideAt = -1;
    long long onset = -1;
    const long long limit = static_cast<long long>(limitSeconds / kStep);
    long long f = 0;
    for (; f < limit; ++f) {
        const Look l = look(*app);
        eyes.see(l);
        log.note(l, f);
        if (l.over) {
            result.cause = l.inFrame ? "meteor" : "fall";
            if (std::getenv("ROKET_FAIRNESS_TRACE"))
                std::fprintf(stderr, "%s %llu DIED %s at %.2f\n", model.name.c_str(),
                             static_cast<unsigned long long>(seed), result.cause.c_str(), f * kStep);
            break;
        }
        // The climber has reached a ladder's end: the person notices it a reaction later.
        if (l.atEnd && !wasAtEnd) {
            onset = f;
            decideAt = f + std::lround(react() / kStep);
            pressAt = -1;
        }
        wasAtEnd = l.atEnd;
        if (l.onLadder && !l.atEnd && previous.onLadder && !previous.atEnd &&
            l.climber.y > previous.climber.y)
            climbSpeed = 0.9 * climbSpeed + 0.1 * (l.climber.y - previous.climber.y) / kStep;
        previous = l;
        // Nearing the end with a rock coming (0.1 to 0.2 below the drawn end): when every moment
        // at the end runs into it but a press now, from the ladder, gets clear, go now. A press
        // that much before the end still catches the next ladder; one just below the end is
        // caught by the end itself and drops, and one much earlier passes under the next ladder.
        if (pressAt < 0 && l.endAbove >= 0.1f && l.endAbove <= 0.2f) {
            const std::vector<Reading> rocks = eyes.readings(0.0);
            const int dir = l.climber.x < l.middle ? 1 : -1;
            const double toEnd = l.endAbove / climbSpeed;
            bool endClear = rocks.empty();
            for (double d = model.medianReaction; !endClear && d <= 0.6; d += 0.04)
                endClear = clearance(dir, l.climber.x, l.climber.y, l.endAbove, climbSpeed, 0.0, toEnd + d,
                                     rocks) >= kMargin;
            if (!endClear && clearance(dir, l.climber.x, l.climber.y, l.endAbove, climbSpeed, 0.0, 0.0,
                                       rocks) >= kMargin) {
                pressAt = f;
                decideAt = -1;
                if (std::getenv("ROKET_FAIRNESS_TRACE"))
                    std::fprintf(stderr, "%s %llu t %.2f EARLY toEnd %.3f endAbove %.3f climb %.3f\n",
                                 model.name.c_str(), static_cast<unsigned long long>(seed), f * kStep, toEnd,
                                 l.endAbove, climbSpeed);
            }
        }
        if (f == decideAt) {
            // The person has learnt how the climber moves: on the end it walks toward the middle
            // and drops after a moment; a press sends it across and up. Of the press moments left
            // before it drops, take the first that keeps the climber clear of every rock it can
            // see coming (the warned one and any drawn), where the rock goes on as it is drawn
            // moving; with none clear, the one that passes farthest. The press then comes with
            // the person's own timing spread.
            const double sinceOnset = (f - onset) * kStep;
            const int dir = l.climber.x < l.middle ? 1 : -1;
            const std::vector<Reading> rocks = eyes.readings(0.0);
            const double margin = kMargin;
            double best = -1e9, chosen = 0.0;
            for (double d = 0.0; sinceOnset + d <= 0.6; d += 0.04) {
                // The next end's press may wait too: the best of its moments counts.
                double least = -1e9;
                for (double d2 = model.medianReaction; d2 <= 0.6 && least < margin; d2 += 0.08)
                    least = std::max(least, clearance(dir, l.climber.x, l.climber.y, 0.0, climbSpeed,
                                                      sinceOnset, d, rocks, d2));
                if (least >= margin) {
                    chosen = d;
                    break;
                }
                if (least > best) best = least, chosen = d;
            }
            std::normal_distribution<double> jitter(0.0, model.spread);
            const double wait =
                std::clamp(chosen + (chosen > 0.0 ? jitter(rng) : 0.0), 0.0, std::max(0.0, 0.6 - sinceOnset));
            pressAt = f + std::lround(wait / kStep);
            if (std::getenv("ROKET_FAIRNESS_TRACE")) {
                std::string rs;
                for (const Reading& r : rocks)
                    rs += " x " + std::to_string(r.x) + " c " + std::to_string(r.countdown);
                std::fprintf(stderr, "%s %llu t %.2f onset %.2f wait %.2f%s\n", model.name.c_str(),
                             static_cast<unsigned long long>(seed), f * kStep, onset * kStep, wait,
                             rs.c_str());
            }
        }
        if (f == pressAt) {
            press(*app, l);
            pressAt = -1;
        }
        app->step(kStep);
    }
    if (result.cause.empty()) result.cause = "none";
    result.seconds = static_cast<double>(f) * kStep;
    result.height = YuksekSkor::skor;
    for (long long at : log.levelAt)
        if (at >= 0 && at < f - 25) ++result.meteorsPassed;
    result.throughFirstMeteor = result.meteorsPassed >= 1;
    return result;
}

}  // namespace roket::fairness

#include "Fairness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include "app/Application.h"
#include "app/Bot.h"
#include "climber/ClimberBody.h"
#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "common/StoreKeys.h"
#include "content/CourseMargins.h"
#include "content/CourseValues.h"
#include "content/Scenes.h"
#include "course/Meteor.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace roket::fairness {

namespace {

// Half the view's height (the camera's orthographic size): a rock above the camera by less is drawn.
constexpr float kViewHalfHeight = 1.45f;

// What the screen shows in one frame, and nothing more: the climber and whether it stands on a
// ladder or its end (drawn), the warning marker and its place, the meteors that are drawn (their
// rock, the lower half of the picture), the camera's frame.
struct Look {
    bool over = false;
    bool inFrame = true;  // the climber still inside the camera's frame (no fall)
    Vec2 climber{};
    bool onLadder = false;
    bool atEnd = false;
    float endAbove = -1.0f;   // on a ladder: how far below its drawn end the climber is (within 0.6)
    float ownEndY = -1.0f;    // the drawn end of the climber's own ladder (-1: none seen)
    float nextEndY = -1.0f;   // the drawn end of the ladder across, the next one to climb
    float nextFootY = -1.0f;  // and its foot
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
    const auto* c = climber->get<climber::ClimberBody>();
    if (c) {
        l.middle = c->ortaNokta;
        const climber::LadderRays rays = c->raysAt(scene.physics(), l.climber);
        l.onLadder = rays.onLadder;
        l.atEnd = rays.atLadderEnd;
        const LayerMask ends = c->WhatIsLadderBitis;
        if (l.onLadder && !l.atEnd && scene.physics().rayCast(l.climber, {0.0f, 1.0f}, 0.6f, ends)) {
            float lo = 0.0f, hi = 0.6f;
            for (int i = 0; i < 10; ++i) {
                const float mid = 0.5f * (lo + hi);
                (scene.physics().rayCast(l.climber, {0.0f, 1.0f}, mid, ends) ? hi : lo) = mid;
            }
            l.endAbove = hi - c->distance;
        }
    }
    // The ladders as drawn: the end of the climber's own ladder, and the end and the foot of the
    // ladder across, the next one to climb (the lowest across whose end is above its own).
    if (c) {
        const bool left = p.x < c->ortaNokta;
        struct Drawn {
            float x, bottom, top;
            bool end;
        };
        std::vector<Drawn> drawn;
        for (SceneObject* o : scene.objects()) {
            if (o->destroyPending() || !o->activeInScene()) continue;
            const Collider* col = o->get<Collider>();
            if (!col) continue;
            const LayerMask bit = layerBit(col->layer());
            if (!(bit & (c->WhatIsLadderBitis | c->WhatIsLadder))) continue;
            const Vec3 q = o->position();
            const Vec3 s = o->worldScale();
            const float y = q.y + col->offset().y * s.y, half = std::fabs(col->size().y * s.y) * 0.5f;
            drawn.push_back(
                {q.x + col->offset().x * s.x, y - half, y + half, (bit & c->WhatIsLadderBitis) != 0});
        }
        for (const Drawn& d : drawn)
            if (d.end && (d.x < c->ortaNokta) == left && d.top > p.y - 0.1f &&
                (l.ownEndY < 0.0f || d.top < l.ownEndY))
                l.ownEndY = d.top;
        for (const Drawn& d : drawn)
            if (d.end && (d.x < c->ortaNokta) != left && d.top > l.ownEndY + 0.3f &&
                (l.nextEndY < 0.0f || d.top < l.nextEndY))
                l.nextEndY = d.top;
        for (const Drawn& d : drawn)
            if (!d.end && (d.x < c->ortaNokta) != left && d.top > l.nextEndY - 0.05f && d.bottom < l.nextEndY)
                l.nextFootY = d.bottom;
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

BotCourse recordBotCourse(std::uint64_t seed, const std::string& course, double seconds) {
    BotCourse out;
    auto app = launch(seed, course);
    if (!app) return out;
    Bot bot;
    MeteorLog meteors;
    std::vector<std::uint64_t> seen;
    bool wasAtEnd = false;
    const long long limit = std::llround(seconds / kStep);
    long long f = 0;
    for (; f < limit; ++f) {
        const Look l = look(*app);
        if (l.over) {
            out.died = true;
            break;
        }
        meteors.note(l, f);
        if (l.atEnd && !wasAtEnd) out.endOnsets.push_back(f * kStep);
        wasAtEnd = l.atEnd;
        for (const auto& r : l.rocks) {
            if (std::find(seen.begin(), seen.end(), r.id) != seen.end()) continue;
            if (r.at.y - l.cameraY < kViewHalfHeight) {
                seen.push_back(r.id);
                const auto it = std::find(meteors.ids.begin(), meteors.ids.end(), r.id);
                if (it != meteors.ids.end()) {
                    const auto i = static_cast<std::size_t>(it - meteors.ids.begin());
                    if (out.rocksInView.size() <= i) out.rocksInView.resize(i + 1, -1.0);
                    out.rocksInView[i] = f * kStep;
                }
            }
        }
        bot.beforeFrame(*app);
        app->step(kStep);
    }
    out.seconds = f * kStep;
    for (long long at : meteors.levelAt) out.meteorsLevel.push_back(at < 0 ? -1.0 : at * kStep);
    return out;
}

const std::vector<Model>& models() {
    static const std::vector<Model> m{
        {"novice", 0.35, 0.06, false}, {"casual", 0.25, 0.04, true}, {"expert", 0.18, 0.03, true}};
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

// What a skilled player has learnt of the climber's drawn moves, by watching it (the figures are
// those the screen shows, worked out here from the course's values; ROKET_FAIRNESS_PATH=1 prints
// the drawn path after each press):
// - on a ladder it rises at the climb's speed, seen over time;
// - on a ladder's end it walks toward the middle and drops off the end's inner rail;
// - a press on the end sends it across at that same walk and kicks it up at the jump's speed,
//   falling back under the climber's free fall; a press from the ladder or in the drop sends it
//   across at the run's speed; it catches the other ladder at that ladder's drawn inner rail if it
//   is not yet below the ladder's foot (below the tallest end it left by `foot`), then rises while
//   it slides on to the hull (where the drawn climber stands against it, x 0.514 and -0.106);
// - the next end is the drawn end of the ladder across (half a row of the course higher, give or
//   take the ladders' lengths, when none is seen), and the player corrects its reckoning by how
//   late or early the ends have come after its presses.
struct Moves {
    double walk = climber::kLadderEndWalkSpeed, run = oyun::kRunSpeed;
    double kick = oyun::margins::kJumpSpeed, gravity = oyun::margins::kFreeFall;
    double catchRight = oyun::margins::kRightLadderInner, catchLeft = oyun::margins::kLeftLadderInner;
    double hullRight = 0.514, hullLeft = -0.106;
    double rise = climber::kRowPitch / 2.0f;
    double foot = oyun::margins::kTallestLadderTop - (climber::kRowPitch / 2.0f + oyun::margins::kLadderFoot);
    double endLate = 0.0;  // seconds: how much later than reckoned the next end has come
};

// Where the climber is when the person reckons: climbing `climbFor` below its ladder's end, or
// on the end (or dropping off it) `sinceOnset` after reaching it at height `endY`.
struct Start {
    int dir;
    double x, y;
    double climbFor;
    double sinceOnset;
    double endY;
    double climb;
    double vy = 0.0;         // the drawn vertical motion (dropping off an end)
    double reaction = 0.2;   // the player's own
    double nextRise = -1.0;  // how far above its own end the drawn end across stands (-1: not seen)
    double nextFoot = -1.0;  // how far below its own end the foot of the ladder across is
};

// The presses a plan makes: `first` seconds from now; when the first is a run-off from the
// ladder, `air` seconds after it again, in the air (a press on the ladder only runs: the ladder
// holds the climber's rise until it has run off it); and `next` seconds after reaching the next
// end (none when negative).
struct Presses {
    double first = 0.0;
    double air = -1.0;
    double next = -1.0;
};

// The reckoned path of a plan: the least gap between the climber's drawn box and the drawn rock
// (about 0.1 across) on it, `kMiss` when it misses the next ladder (a fall), and when the next
// end comes (seconds from now; negative when not reached).
constexpr double kDrawnRock = 0.05;
constexpr double kMiss = -1.0;
struct Reckoning {
    double least = 1e9;
    double nextEnd = -1.0;
};

Reckoning reckon(const Start& s, const Moves& m, const std::vector<Reading>& rocks, Presses p) {
    enum Phase { Climb, End, RunOff, Air, Ladder } phase = s.climbFor > 0.0 ? Climb : End;
    Reckoning out;
    int dir = s.dir;
    double x = s.x, y = s.y, vx = 0.0, vy = phase == End ? s.vy : 0.0, endY = s.endY;
    // The end reaches as far as its ladder's inner edge; past it the climber drops.
    auto onEnd = [&] { return dir > 0 ? x <= m.catchLeft : x >= m.catchRight; };
    double pressAt = p.first, airAt = -1.0, stopAt = 4.5;
    bool pressed = false;
    for (double t = 0.0; t < stopAt; t += kStep) {
        if (!pressed && t >= pressAt - 1e-9 && (phase == Climb || phase == End)) {
            pressed = true;
            if (phase == Climb) {
                vx = m.run * dir;
                phase = RunOff;
                if (p.air >= 0.0) airAt = t + p.air;
            } else if (onEnd()) {
                vx = m.walk * dir;
                vy = m.kick;
                phase = Air;
            } else {
                vx = m.run * dir;
                vy += m.kick;
                phase = Air;
            }
        }
        if (airAt >= 0.0 && t >= airAt - 1e-9 && phase == Air) {
            vx = m.run * dir;
            vy += m.kick;
            airAt = -1.0;
        }
        switch (phase) {
            case Climb:
                y += s.climb * kStep;
                if (y >= endY) phase = End;
                break;
            case End:
                x += m.walk * dir * kStep;
                if (!onEnd()) vy -= m.gravity * kStep, y += vy * kStep;
                if (y < endY - 0.8) {
                    out.least = kMiss;  // dropped off with no press: a fall
                    return out;
                }
                break;
            case RunOff:
                x += vx * kStep;
                y += s.climb * kStep;
                if (y >= endY) {
                    // It reached the end before running off the ladder: the end holds it, and
                    // the player presses there a reaction later.
                    phase = End, vx = 0.0, vy = 0.0, pressed = false, pressAt = t + s.reaction;
                    airAt = -1.0;
                } else if ((dir > 0 && x > m.catchLeft) || (dir < 0 && x < m.catchRight)) {
                    phase = Air, vy = s.climb;
                }
                break;
            case Air:
                vy -= m.gravity * kStep;
                x += vx * kStep;
                y += vy * kStep;
                if ((dir > 0 && x > m.catchRight) || (dir < 0 && x < m.catchLeft)) {
                    if (y < endY - (s.nextFoot > 0.0 && endY == s.endY ? s.nextFoot : m.foot)) {
                        out.least = kMiss;
                        return out;
                    }
                    phase = Ladder;
                    airAt = -1.0;
                    if (p.next < 0.0 && rocks.empty())
                        stopAt = std::min(stopAt, 4.0);
                    else if (p.next < 0.0)
                        stopAt = std::min(stopAt, t + 0.5);
                }
                if (y < endY - 1.0) {
                    out.least = kMiss;
                    return out;
                }
                break;
            case Ladder:
                x = std::clamp(x + vx * kStep, m.hullLeft, m.hullRight);
                y += s.climb * kStep;
                if (y >=
                    endY + (s.nextRise > 0.0 && endY == s.endY ? s.nextRise : m.rise) + m.endLate * s.climb) {
                    if (out.nextEnd < 0.0) out.nextEnd = t + kStep;
                    if (p.next < 0.0) return out;
                    endY = y;
                    dir = -dir;
                    phase = End;
                    vy = 0.0;
                    pressed = false;
                    pressAt = t + kStep + p.next;
                    p.next = -1.0;
                }
                break;
        }
        for (const Reading& r : rocks) {
            const double ry = r.y + r.vy * (t + kStep);
            const double dx = std::max(std::fabs(r.x - x) - 0.042, 0.0);
            const double dy = std::max(std::fabs(ry - y) - 0.067, 0.0);
            out.least = std::min(out.least, std::sqrt(dx * dx + dy * dy) - kDrawnRock);
        }
    }
    return out;
}

// How a plan would go, looking one end further: the path's least gap with the next end's press
// at its best moment, where that moment keeps clear with the player's own timing spread about it.
double score(const Start& s, const Moves& m, const std::vector<Reading>& rocks, Presses p,
             const Model& model) {
    if (rocks.empty()) return reckon(s, m, rocks, p).least <= kMiss ? kMiss : 1e9;
    if (!model.plansAhead) return reckon(s, m, rocks, p).least;
    const double spread = std::max(kStep, 1.5 * model.spread);
    double best = kMiss;
    for (double d2 = model.medianReaction; d2 <= 0.6 && best < 1.0; d2 += 0.04) {
        double worst = 1e9;
        for (double e : {-spread, 0.0, spread}) {
            p.next = std::max(0.0, d2 + e);
            worst = std::min(worst, reckon(s, m, rocks, p).least);
        }
        best = std::max(best, worst);
    }
    return best;
}

// Of the moments `from` to `to` seconds from now for the press `vary` (the first, or the run-off's
// press in the air), the one to aim at: the earliest whose neighbourhood (twice the player's
// spread either way) all keeps clear, or else the one with the best worst case about it. `clear`
// is false when nothing keeps clear.
struct Choice {
    double delay;
    double worst;
    bool clear;
};
Choice choose(const Start& s, const Moves& m, const std::vector<Reading>& rocks, double from, double to,
              const Model& model, double margin, bool varyAir = false) {
    std::vector<double> at, sc;
    for (double d = from; d <= to + 1e-9; d += kStep) {
        Presses p;
        if (varyAir)
            p.air = d;
        else
            p.first = d;
        at.push_back(d);
        sc.push_back(score(s, m, rocks, p, model));
    }
    const int reach = std::max(1, static_cast<int>(std::lround(2.0 * model.spread / kStep)));
    Choice best{from, -1e9, false};
    for (std::size_t i = 0; i < at.size(); ++i) {
        double worst = sc[i];
        // Only later moments count below the first when the press is the first: it can't come
        // before now.
        for (int k = -reach; k <= reach; ++k) {
            const long j = static_cast<long>(i) + k;
            if (j < 0 && !varyAir) continue;
            worst = std::min(
                worst, j >= 0 && j < static_cast<long>(at.size()) ? sc[static_cast<std::size_t>(j)] : kMiss);
        }
        if (worst >= margin) return {at[i], worst, true};
        if (worst > best.worst) best = {at[i], worst, false};
    }
    return best;
}

}  // namespace

RunResult playModel(const Model& model, std::uint64_t seed, const std::string& course, double limitSeconds,
                    int repeat, bool measureFatalSpan) {
    RunResult result;
    auto app = launch(seed, course);
    if (!app) return result;
    std::uint64_t mix = seed * 0x9E3779B97F4A7C15ull;
    for (char ch : model.name) mix = mix * 131 + static_cast<unsigned char>(ch);
    mix += static_cast<std::uint64_t>(repeat) * 0xD1B54A32D192ED03ull;
    std::mt19937_64 rng(mix);
    std::normal_distribution<double> reaction(model.medianReaction, model.spread);
    auto react = [&] {
        return std::clamp(reaction(rng), 0.5 * model.medianReaction, 2.0 * model.medianReaction);
    };
    const bool trace = std::getenv("ROKET_FAIRNESS_TRACE") != nullptr;
    const std::string who = course + " " + model.name + (repeat ? "#" + std::to_string(repeat) : "");
    const bool tracePath = std::getenv("ROKET_FAIRNESS_PATH") != nullptr;

    Eyes eyes;
    MeteorLog log;
    Moves moves;
    bool wasAtEnd = false;
    double climbSpeed = 0.45;  // as seen: the climber's drawn rise on a ladder
    Look previous;
    constexpr double kMargin = 0.01;  // kept beyond the drawn rock
    long long pressAt = -1;
    long long decideAt = -1;
    long long onset = -1;
    double onsetY = 0.0;
    bool haveOnset = false;
    long long lastPress = -1;
    double reckonedEnd = -1.0;  // seconds after the last press the next end was reckoned to come
    double rawReckonedEnd = -1.0;
    Vec2 pressPos{};
    bool pressedOnEnd = false;
    // The drawn flight after a press on an end, fitted as it is watched: rise = kick t - g t^2 / 2.
    double st2 = 0, st3 = 0, st4 = 0, syt = 0, syt2 = 0, sxt = 0;
    bool flying = false;
    const long long limit = static_cast<long long>(limitSeconds / kStep);
    long long f = 0;
    auto startOf = [&](const Look& l, double climbFor, double sinceOnset, double endY) {
        const double vy = (l.climber.y - eyes.seen(kStep).climber.y) / kStep;
        return Start{l.climber.x < l.middle ? 1 : -1,
                     l.climber.x,
                     l.climber.y,
                     climbFor,
                     sinceOnset,
                     endY,
                     climbSpeed,
                     l.atEnd || l.onLadder ? 0.0 : vy,
                     model.medianReaction,
                     l.nextEndY > 0.0f && l.ownEndY > 0.0f ? l.nextEndY - l.ownEndY : -1.0,
                     l.nextFootY > 0.0f && l.ownEndY > 0.0f ? l.ownEndY - l.nextFootY : -1.0};
    };
    long long airPressAt = -1;  // a run-off's second press, in the air
    int endPresses = 0;
    std::vector<long long> presses;
    auto doPress = [&](const Look& l) {
        press(*app, l);
        presses.push_back(f);
        pressAt = -1;
        decideAt = -1;
        lastPress = f;
        pressPos = l.climber;
        pressedOnEnd = l.atEnd;
        flying = pressedOnEnd;
        st2 = st3 = st4 = syt = syt2 = sxt = 0.0;
        // When the next end should come by the moves as learnt, set against when it comes.
        reckonedEnd = -1.0;
        if (pressedOnEnd) {
            reckonedEnd = reckon(startOf(l, 0.0, (f - onset) * kStep, onsetY), moves, {}, Presses{}).nextEnd;
            // The same without the correction learnt from earlier ends: how well the moves as
            // learnt match the drawn path.
            Moves raw = moves;
            raw.endLate = 0.0;
            rawReckonedEnd = reckon(startOf(l, 0.0, (f - onset) * kStep, onsetY), raw, {}, Presses{}).nextEnd;
        }
    };
    for (; f < limit; ++f) {
        const Look l = look(*app);
        eyes.see(l);
        log.note(l, f);
        if (l.over) {
            result.cause = l.inFrame ? "meteor" : "fall";
            if (trace) {
                // The death's situation as the screen showed it a frame before.
                std::string rs;
                for (const auto& r : previous.rocks) {
                    char b[96];
                    std::snprintf(b, sizeof b, " rock dx %.3f dy %.3f%s", r.at.x - previous.climber.x,
                                  r.at.y - previous.climber.y, r.id == previous.lastDrop ? " (warned)" : "");
                    rs += b;
                }
                std::fprintf(stderr,
                             "%s %llu DIED %s at %.2f climber x %.3f %s, %.2f s after the last end%s\n",
                             who.c_str(), static_cast<unsigned long long>(seed), result.cause.c_str(),
                             f * kStep, previous.climber.x,
                             previous.atEnd      ? "on an end"
                             : previous.onLadder ? "on a ladder"
                                                 : "in the air",
                             (f - onset) * kStep, rs.c_str());
            }
            break;
        }
        // The climber has reached a ladder's end: the person notices it a reaction later, and
        // sets what it has seen against what it reckoned.
        if (l.atEnd && !wasAtEnd) {
            if (haveOnset && l.climber.y - onsetY > 1.0 && l.climber.y - onsetY < 1.7)
                moves.rise = 0.8 * moves.rise + 0.2 * (l.climber.y - onsetY);
            if (lastPress >= 0 && pressedOnEnd && reckonedEnd > 0.0 && f - lastPress < 250) {
                const double late = (f - lastPress) * kStep - reckonedEnd;
                if (++endPresses > 5 && rawReckonedEnd > 0.0)
                    result.worstEndMiss =
                        std::max(result.worstEndMiss, std::fabs((f - lastPress) * kStep - rawReckonedEnd));
                moves.endLate = std::clamp(moves.endLate + 0.3 * late, -0.5, 0.5);
            }
            lastPress = -1;
            onset = f;
            onsetY = l.climber.y;
            airPressAt = -1;
            haveOnset = true;
            decideAt = f + std::lround(react() / kStep);
            pressAt = -1;
        }
        wasAtEnd = l.atEnd;
        if (flying && lastPress >= 0 && f > lastPress) {
            const double t = (f - lastPress) * kStep;
            if (l.onLadder || t > 1.2) {
                flying = false;
                const double det = st2 * st4 - st3 * st3;
                if (det > 1e-9 && t > 0.3) {
                    const double kick = (syt * st4 - syt2 * st3) / det;
                    const double half = (syt * st3 - syt2 * st2) / det;
                    if (kick > 1.0 && kick < 8.0 && half > 1.0 && half < 8.0) {
                        // Stepped as the reckoning steps it (speed first, then place).
                        moves.gravity = 0.5 * moves.gravity + 0.5 * 2.0 * half;
                        moves.kick = 0.5 * moves.kick + 0.5 * (kick + half * kStep);
                    }
                    const double across = sxt / st2;
                    if (across > 0.2 && across < 1.5) moves.walk = 0.5 * moves.walk + 0.5 * across;
                }
            } else {
                const double dy = l.climber.y - pressPos.y, dx = std::fabs(l.climber.x - pressPos.x);
                st2 += t * t, st3 += t * t * t, st4 += t * t * t * t, syt += dy * t, syt2 += dy * t * t;
                sxt += dx * t;
            }
        }
        if (l.onLadder && !l.atEnd && previous.onLadder && !previous.atEnd &&
            l.climber.y > previous.climber.y && std::fabs(l.climber.x - previous.climber.x) < 1e-4f)
            climbSpeed = 0.9 * climbSpeed + 0.1 * (l.climber.y - previous.climber.y) / kStep;
        previous = l;
        // Nearing the end with a rock coming (0.1 to 0.3 below the drawn end): when no moment at
        // the end (from a reaction after reaching it) keeps clear but a run-off now, with a press
        // in the air after it, does better, go now.
        const Look& before = eyes.seen(kStep);
        const bool settled =
            l.onLadder && before.onLadder && std::fabs(l.climber.x - before.climber.x) < 1e-4f;
        if (model.plansAhead && pressAt < 0 && airPressAt < 0 && settled &&
            (lastPress < 0 || f - lastPress > 25) && l.endAbove >= 0.1f && l.endAbove <= 0.3f) {
            const std::vector<Reading> rocks = eyes.readings(0.0);
            if (!rocks.empty()) {
                const Start s = startOf(l, l.endAbove, 0.0, l.climber.y + l.endAbove);
                const double toEnd = l.endAbove / climbSpeed;
                const Choice atEnd =
                    choose(s, moves, rocks, toEnd + model.medianReaction, toEnd + 0.6, model, kMargin);
                if (!atEnd.clear) {
                    const Choice off = choose(s, moves, rocks, 0.1, 0.5, model, kMargin, true);
                    if (off.clear || off.worst > atEnd.worst + 0.02) {
                        if (trace)
                            std::fprintf(
                                stderr,
                                "%s %llu t %.2f RUN-OFF endAbove %.3f climb %.3f air %.2f worst %.3f "
                                "end %.3f\n",
                                who.c_str(), static_cast<unsigned long long>(seed), f * kStep, l.endAbove,
                                climbSpeed, off.delay, off.worst, atEnd.worst);
                        doPress(l);
                        std::normal_distribution<double> jitter(0.0, model.spread);
                        airPressAt = f + std::max(1L, std::lround((off.delay + jitter(rng)) / kStep));
                    }
                }
            }
        }
        // The run-off's press in the air, once the climber is seen off the ladder.
        if (airPressAt >= 0 && f >= airPressAt && !l.onLadder && !l.atEnd) {
            press(*app, l);
            presses.push_back(f);
            airPressAt = -1;
        }
        if (f == decideAt) {
            // Of the press moments left before the drop goes too far, aim at the first that keeps
            // the climber clear of every rock it can see coming on this crossing and at the next
            // end; the press then comes with the person's own timing spread.
            const double sinceOnset = (f - onset) * kStep;
            const std::vector<Reading> rocks = eyes.readings(0.0);
            const Start s = startOf(l, 0.0, sinceOnset, onsetY);
            const Choice c = choose(s, moves, rocks, 0.0, std::max(0.0, 0.62 - sinceOnset), model, kMargin);
            std::normal_distribution<double> jitter(0.0, model.spread);
            const double wait = std::max(0.0, c.delay + (c.delay > 0.0 ? jitter(rng) : 0.0));
            pressAt = f + std::lround(wait / kStep);
            if (trace) {
                std::string rs;
                for (const Reading& r : rocks)
                    rs += " x " + std::to_string(r.x) + " c " + std::to_string(r.countdown);
                std::fprintf(stderr,
                             "%s %llu t %.2f onset %.2f wait %.2f worst %.3f%s rise %.3f kick %.3f g %.3f "
                             "walk %.3f late %.3f%s\n",
                             who.c_str(), static_cast<unsigned long long>(seed), f * kStep, onset * kStep,
                             wait, c.worst, c.clear ? "" : " (none clear)", moves.rise, moves.kick,
                             moves.gravity, moves.walk, moves.endLate, rs.c_str());
            }
        }
        if (f == pressAt) doPress(l);
        if (tracePath && lastPress >= 0 && f - lastPress <= 150)
            std::fprintf(stderr,
                         "PATH %s t %.2f dt %.2f x %.3f dx %.3f dy %.3f ladder %d end %d climb %.3f\n",
                         who.c_str(), f * kStep, (f - lastPress) * kStep, l.climber.x,
                         l.climber.x - pressPos.x, l.climber.y - pressPos.y, l.onLadder, l.atEnd, climbSpeed);
        app->step(kStep);
    }
    if (result.cause.empty()) result.cause = "none";
    result.seconds = static_cast<double>(f) * kStep;
    result.height = YuksekSkor::skor;
    for (long long at : log.levelAt)
        if (at >= 0 && at < f - 25) ++result.meteorsPassed;
    result.throughFirstMeteor = result.meteorsPassed >= 1;
    if (result.cause != "none" && measureFatalSpan)
        result.fatalSpan = fatalEndSpan(seed, course, false, presses, f);
    return result;
}

}  // namespace roket::fairness

namespace roket::fairness {

namespace {

// What the screen says: the guide's arrow, and the meteor countdown's ring (shown or not, green
// or red or greyed, and how large it is drawn).
struct Said {
    bool arrow = false;
    bool ring = false;
    bool green = false;
    bool grey = false;
    float ringScale = 0.0f;
    bool go() const { return arrow || (ring && green); }
    bool wait() const { return ring && !green && !grey && !arrow; }
};

Said said(Application& app) {
    Said s;
    Scene& scene = app.engine().scene();
    for (const char* name : {"RehberSagOk", "RehberSolOk"})
        if (SceneObject* o = scene.find(name); o && o->activeInScene()) s.arrow = true;
    if (SceneObject* ring = scene.find("MeteorGeriSayimHalka"); ring && ring->activeInScene()) {
        s.ring = true;
        s.ringScale = ring->localScale().x;
        if (const auto* r = ring->get<SpriteRenderer>()) {
            s.green = r->image.find("_go") != std::string::npos;
            s.grey = r->color.r < 0.9f;
        }
    }
    return s;
}

void afterTheGuide(Application& app) {
    app.engine().store().setInt(keys::kRehberTamam, 1);
    app.engine().store().setInt(keys::kRehberMeteorTamam, 1);
}

// Does what the screen says: a press in the first frame it says go at an end, and, where it says
// nothing at an end, a tenth of a second after reaching it.
struct Reference {
    bool wasAtEnd = false;
    bool pressed = true;
    long long onset = -1;
    // Returns true when it pressed.
    bool frame(Application& app, const Look& l, const Said& k, long long f) {
        if (l.atEnd && !wasAtEnd) {
            onset = f;
            pressed = false;
        }
        wasAtEnd = l.atEnd;
        if (l.onLadder && !l.atEnd && onset >= 0 && f > onset + 30) pressed = true;  // climbing on
        if (pressed || onset < 0) return false;
        if (k.go() || (!k.ring && !k.arrow && f >= onset + 5)) {
            press(app, l);
            pressed = true;
            return true;
        }
        return false;
    }
};

// In a forked child: play as the reference for `frames` frames; 0 alive, 1 a meteor, 2 a fall.
// In a forked child: play as the reference for `frames` frames. 0: alive, or it died only after a
// later press on a later go (that go is judged by its own fork) or on nothing said after a meteor
// that fell since the fork (which nothing could have foreseen); 1 a meteor, 2 a fall.
[[noreturn]] void referenceChild(Application& app, long long from, long long frames, Reference ref) {
    const std::uint64_t lastDrop = Meteor::meteorKlon.id();
    bool laterGo = false, laterSilent = false;
    const bool trace = std::getenv("ROKET_FAIRNESS_TRACE") != nullptr;
    for (long long f = from; f < from + frames; ++f) {
        const Look l = look(app);
        if (l.over) {
            const bool unforeseen = laterSilent && Meteor::meteorKlon.id() != lastDrop;
            if (trace)
                std::fprintf(stderr, "  child from %.2f died at %.2f (%s)%s\n", from * kStep, f * kStep,
                             l.inFrame ? "meteor" : "fall",
                             laterGo      ? " after a later go"
                             : unforeseen ? " after a meteor that fell since"
                                          : "");
            if (laterGo || unforeseen) _exit(0);
            _exit(l.inFrame ? 1 : 2);
        }
        const Said k = said(app);
        if (ref.frame(app, l, k, f)) {
            if (k.go())
                laterGo = true;
            else
                laterSilent = true;
            if (trace)
                std::fprintf(stderr, "  child from %.2f presses at %.2f on %s\n", from * kStep, f * kStep,
                             k.arrow   ? "the arrow"
                             : k.green ? "green"
                                       : "nothing said");
        }
        app.step(kStep);
    }
    _exit(0);
}

int reap(std::vector<std::pair<pid_t, std::size_t>>& running, std::vector<int>& results) {
    int status = 0;
    const pid_t done = wait(&status);
    for (std::size_t i = 0; i < running.size(); ++i) {
        if (running[i].first != done) continue;
        results[running[i].second] = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
        running.erase(running.begin() + static_cast<long>(i));
        return 1;
    }
    return 0;
}

}  // namespace

double fatalEndSpan(std::uint64_t seed, const std::string& course, bool afterGuide,
                    const std::vector<long long>& presses, long long death) {
    // The fatal end: the last arrival at a ladder's end before the death, found on a replay of
    // the same presses; there each press moment over the next second is tried in a forked child.
    // One launch at a time: a launch puts every class-wide value back, which the course of a game
    // still running reads.
    std::vector<long long> onsets;
    {
        auto probe = launch(seed, course);
        if (!probe) return -1.0;
        if (afterGuide) afterTheGuide(*probe);
        bool at = false;
        for (long long g = 0; g < death; ++g) {
            const Look l = look(*probe);
            if (l.atEnd && !at) onsets.push_back(g);
            at = l.atEnd;
            if (std::find(presses.begin(), presses.end(), g) != presses.end()) press(*probe, l);
            probe->step(kStep);
        }
    }
    if (onsets.empty()) return -1.0;
    const long long fatal = onsets.back();
    auto replay = launch(seed, course);
    if (!replay) return -1.0;
    if (afterGuide) afterTheGuide(*replay);
    for (long long g = 0; g < fatal; ++g) {
        const Look l = look(*replay);
        if (std::find(presses.begin(), presses.end(), g) != presses.end()) press(*replay, l);
        replay->step(kStep);
    }
    constexpr long long kTried = 50;
    std::vector<int> outcomes(kTried, 3);
    std::vector<std::pair<pid_t, std::size_t>> running;
    for (long long d = 0; d < kTried; ++d) {
        if (running.size() >= 4) reap(running, outcomes);
        const pid_t child = fork();
        if (child == 0) {
            // It lives when it holds the ladder across for half a second.
            const bool left = look(*replay).climber.x < look(*replay).middle;
            int held = 0;
            for (long long g = fatal; g < fatal + d + 200; ++g) {
                const Look l = look(*replay);
                if (l.over) _exit(1);
                if (g == fatal + d) press(*replay, l);
                if (g > fatal + d && l.onLadder && (l.climber.x < l.middle) != left && ++held >= 25) _exit(0);
                replay->step(kStep);
            }
            _exit(1);
        }
        if (child > 0) running.emplace_back(child, static_cast<std::size_t>(d));
    }
    while (!running.empty()) reap(running, outcomes);
    if (std::getenv("ROKET_FAIRNESS_TRACE")) {
        std::string pattern;
        for (int o : outcomes) pattern += o == 0 ? '+' : '.';
        std::fprintf(stderr, "%s %llu: the fatal end at %.2f s (death at %.2f s): %s\n", course.c_str(),
                     static_cast<unsigned long long>(seed), fatal * kStep, death * kStep, pattern.c_str());
    }
    return static_cast<double>(std::count(outcomes.begin(), outcomes.end(), 0)) * kStep;
}

const std::vector<LiteralModel>& literalModels() {
    static const std::vector<LiteralModel> m{{"arrow-200", true, 0.2},   {"arrow-300", true, 0.3},
                                             {"arrow-400", true, 0.4},   {"screen-180", false, 0.18},
                                             {"screen-200", false, 0.2}, {"screen-300", false, 0.3},
                                             {"screen-400", false, 0.4}};
    return m;
}

LiteralRun playLiteral(const LiteralModel& model, std::uint64_t seed, const std::string& course,
                       double limitSeconds, int repeat, bool measureFatalSpan) {
    LiteralRun result;
    auto app = launch(seed, course);
    if (!app) return result;
    if (!model.followsArrow) afterTheGuide(*app);
    std::uint64_t mix = seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull;
    for (char ch : model.name) mix = mix * 131 + static_cast<unsigned char>(ch);
    mix += static_cast<std::uint64_t>(repeat) * 0xD1B54A32D192ED03ull;
    std::mt19937_64 rng(mix);
    const double spread = model.medianReaction / 4.0;
    std::normal_distribution<double> reaction(model.medianReaction, spread);
    std::normal_distribution<double> aim(spread, spread);
    auto frames = [](double s) { return std::max(0L, std::lround(s / kStep)); };
    auto react = [&] {
        return frames(std::clamp(reaction(rng), 0.5 * model.medianReaction, 2.0 * model.medianReaction));
    };
    const bool trace = std::getenv("ROKET_FAIRNESS_TRACE") != nullptr;

    MeteorLog log;
    std::vector<long long> presses;
    bool wasArrow = false, wasAtEnd = false;
    long long onset = -1, decideAt = -1, pressAt = -1;
    bool planned = false;                               // the press of this end is set
    std::vector<std::pair<long long, float>> ringSeen;  // the ring's drawn size, frame by frame
    const long long limit = std::llround(limitSeconds / kStep);
    long long f = 0;
    for (; f < limit; ++f) {
        const Look l = look(*app);
        log.note(l, f);
        if (l.over) {
            result.cause = l.inFrame ? "meteor" : "fall";
            break;
        }
        const Said k = said(*app);
        if (model.followsArrow) {
            if (k.arrow && !wasArrow && pressAt < 0) pressAt = f + react();
            wasArrow = k.arrow;
        } else {
            // It watches the ring whenever it is up: red and closing, it times its press to the
            // drawn closing (committing a reaction before it); green, it presses a reaction after
            // seeing it; with no ring (or a grey one) it presses a reaction after reaching an end.
            if (l.atEnd && !wasAtEnd && !planned) {
                onset = f;
                decideAt = f + react();
            }
            wasAtEnd = l.atEnd;
            if (k.ring && !k.green && !k.grey)
                ringSeen.emplace_back(f, k.ringScale);
            else
                ringSeen.clear();
            const bool ready = onset >= 0 || (l.onLadder && !l.atEnd);
            if (!planned && ready && ringSeen.size() >= 6) {
                const auto& [f0, s0] = ringSeen[ringSeen.size() - 6];
                const auto& [f1, s1] = ringSeen.back();
                const double rate = (s1 - s0) / ((f1 - f0) * kStep);
                if (rate < -0.05) {
                    const double closing = (s1 - 1.0) / -rate;
                    if (closing <= model.medianReaction) {
                        pressAt = f + frames(closing + std::max(0.0, aim(rng)));
                        planned = true;
                    }
                }
            }
            if (!planned && k.ring && k.green && (onset >= 0 || l.atEnd)) {
                pressAt = f + react();
                planned = true;
            }
            if (!planned && onset >= 0 && f >= decideAt && (!k.ring || k.grey)) {
                pressAt = f;
                planned = true;
            }
        }
        if (std::getenv("ROKET_LITERAL_FRAMES"))
            std::fprintf(
                stderr,
                "  %.2f y %.3f x %.3f end %d ladder %d arrow %d ring %d green %d grey %d scale %.2f%s\n",
                f * kStep, l.climber.y, l.climber.x, l.atEnd, l.onLadder, k.arrow, k.ring, k.green, k.grey,
                k.ringScale, f == pressAt ? " PRESS" : "");
        if (f == pressAt) {
            press(*app, l);
            presses.push_back(f);
            pressAt = -1;
            onset = -1;
            planned = false;
            ringSeen.clear();
        }
        app->step(kStep);
    }
    if (result.cause.empty()) result.cause = "none";
    result.seconds = static_cast<double>(f) * kStep;
    int passed = 0;
    for (long long at : log.levelAt)
        if (at >= 0 && at < f - 25) ++passed;
    result.throughFirstMeteor = passed >= 1;
    if (trace)
        std::fprintf(stderr, "%s %s %llu#%d: %s at %.2f s, %zu presses\n", course.c_str(), model.name.c_str(),
                     static_cast<unsigned long long>(seed), repeat, result.cause.c_str(), result.seconds,
                     presses.size());
    if (result.cause == "none" || !measureFatalSpan) return result;

    result.fatalSpan = fatalEndSpan(seed, course, !model.followsArrow, presses, f);
    return result;
}

CueCheck checkCues(std::uint64_t seed, const std::string& course, double seconds, bool guide, int every,
                   double horizon) {
    CueCheck out;
    auto app = launch(seed, course);
    if (!app) return out;
    if (!guide) afterTheGuide(*app);
    const long long limit = std::llround(seconds / kStep);
    const long long childFrames = std::llround(horizon / kStep);
    Reference ref;
    long long f = 0;
    int counter = 0;
    const bool trace = std::getenv("ROKET_FAIRNESS_TRACE") != nullptr;
    for (; f < limit; ++f) {
        const Look l = look(*app);
        if (l.over) {
            if (trace)
                std::fprintf(stderr, "cues %s %llu guide %d: the reference died (%s) at %.2f s\n",
                             course.c_str(), static_cast<unsigned long long>(seed), guide ? 1 : 0,
                             l.inFrame ? "meteor" : "fall", f * kStep);
            break;
        }
        const bool onset = l.atEnd && !ref.wasAtEnd;
        if (onset) {
            // A scout that never presses at this end goes through it, forking a child at each
            // frame the screen says go; a frame that says wait is right when a later go at this
            // end lives.
            int fd[2];
            if (pipe(fd) != 0) break;
            const pid_t scout = fork();
            if (scout == 0) {
                close(fd[0]);
                Reference idle = ref;
                idle.frame(*app, l, Said{}, f);  // takes the onset, presses nothing
                idle.pressed = true;
                std::vector<long long> at;
                std::vector<int> isGo;
                std::vector<int> results;
                std::vector<std::pair<pid_t, std::size_t>> running;
                for (long long g = f; g < f + 60; ++g) {
                    const Look m = look(*app);
                    if (m.over) break;
                    const Said k = said(*app);
                    if (std::getenv("ROKET_CUES_SCOUT"))
                        std::fprintf(
                            stderr,
                            "   scout %.2f end %d ladder %d x %.3f arrow %d ring %d green %d grey %d\n",
                            g * kStep, m.atEnd, m.onLadder, m.climber.x, k.arrow, k.ring, k.green, k.grey);
                    if (k.go() || k.wait()) {
                        at.push_back(g);
                        isGo.push_back(k.go() ? 1 : 0);
                        results.push_back(-1);
                        if (k.go() && counter++ % every == 0) {
                            if (running.size() >= 4) reap(running, results);
                            const pid_t child = fork();
                            if (child == 0) {
                                press(*app, m);
                                Reference after;
                                after.wasAtEnd = m.atEnd;
                                after.pressed = true;
                                app->step(kStep);
                                referenceChild(*app, g + 1, childFrames, after);
                            }
                            if (child > 0) running.emplace_back(child, results.size() - 1);
                        }
                    }
                    app->step(kStep);
                }
                while (!running.empty()) reap(running, results);
                std::string lines;
                for (std::size_t i = 0; i < at.size(); ++i) {
                    int r = results[i];
                    if (!isGo[i]) {
                        // Waiting here lives when the next go at this end that was tried lives.
                        r = 2;
                        for (std::size_t j = i + 1; j < at.size(); ++j)
                            if (isGo[j] && results[j] >= 0) {
                                r = results[j];
                                break;
                            }
                    }
                    lines += std::to_string(at[i]) + ' ' + std::to_string(isGo[i]) + ' ' + std::to_string(r) +
                             '\n';
                }
                std::size_t done = 0;
                while (done < lines.size()) {
                    const ssize_t n = write(fd[1], lines.data() + done, lines.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
                _exit(0);
            }
            close(fd[1]);
            std::string text;
            char buf[4096];
            ssize_t n;
            while ((n = read(fd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
            close(fd[0]);
            int status = 0;
            waitpid(scout, &status, 0);
            std::istringstream in(text);
            long long g;
            int go, r;
            while (in >> g >> go >> r) {
                (go ? out.goFrames : out.waitFrames) += 1;
                if (r > 0) out.finds.push_back({g * kStep, go != 0, r == 1 ? "meteor" : "fall", 0.0});
            }
        }
        const Said k = said(*app);
        if (std::getenv("ROKET_CUES_FRAMES"))
            std::fprintf(
                stderr,
                "  %.2f y %.3f x %.3f end %d ladder %d arrow %d ring %d green %d grey %d scale %.2f\n",
                f * kStep, l.climber.y, l.climber.x, l.atEnd, l.onLadder, k.arrow, k.ring, k.green, k.grey,
                k.ringScale);
        if (ref.frame(*app, l, k, f) && trace)
            std::fprintf(stderr, "cues %s %llu: press at %.2f s on %s\n", course.c_str(),
                         static_cast<unsigned long long>(seed), f * kStep,
                         k.arrow   ? "the arrow"
                         : k.green ? "green"
                                   : "nothing said");
        app->step(kStep);
    }
    out.seconds = f * kStep;
    return out;
}

}  // namespace roket::fairness

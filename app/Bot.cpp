#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/Application.h"
#include "camera/YeniKameraTakip.h"
#include "climber/ClimbStep.h"
#include "climber/ClimberRules.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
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

constexpr float kDt = Clock::kPhysicsStep;
// Box2D keeps two solid shapes this far apart (a polygon skin on each).
constexpr float kContactSkin = 0.015f;
// How close a meteor may pass before the bot looks for another moment.
constexpr float kSafeClearance = 0.04f;
// Steps the bot looks ahead for the next natural press, and how long it follows a jump.
constexpr int kLookAhead = 420;
constexpr int kJumpHorizon = 130;
constexpr int kSettleSteps = 25;
// How far inside the camera's frame and above the line that ends the run the bot keeps the climber.
constexpr float kFrameMargin = 0.03f;
constexpr float kSinkMargin = 0.1f;

bool isGameOver(Engine& e) {
    SceneObject* over = e.scene().find("CanvasKaybettin");
    return over && over->activeSelf() && e.timeScale() == 0.0f;
}

void tapButton(Application& app, const char* name) {
    SceneObject* o = app.engine().scene().find(name);
    if (!o || !o->activeInScene()) return;
    if (auto* e = o->get<UiElement>()) app.tap(e->screenRect(app.engine().screenSize()).centre());
}

// What the bot reads of the climber's controller: the current one and the earlier one
// ("--course earlier") carry the same fields under the same names.
struct ControllerFields {
    LayerMask WhatIsLadder, WhatIsLadderBitis;
    float ortaNokta, merdivenTirmanmaHizi, speed, ziplamaGucu, distance;
    std::int32_t ziplamaSayaci;
    bool ziplayabilmeDurumu;
    std::int32_t b;
};

template <class Controller>
ControllerFields fieldsOf(const Controller& c) {
    return {c.WhatIsLadder, c.WhatIsLadderBitis, c.ortaNokta,     c.merdivenTirmanmaHizi, c.speed,
            c.ziplamaGucu,  c.distance,          c.ziplamaSayaci, c.ziplayabilmeDurumu,   c.b};
}

std::optional<ControllerFields> controllerOf(const SceneObject& climber) {
    if (auto* current = climber.get<FizikAlgoritma3>()) return fieldsOf(*current);
    if (auto* earlier = climber.get<OyununFizigi>()) return fieldsOf(*earlier);
    return std::nullopt;
}

}  // namespace

bool Bot::rayHits(const std::vector<Box>& boxes, float x, float y, float length) {
    for (const Box& b : boxes)
        if (x >= b.left && x <= b.right && y <= b.top && y + length >= b.bottom) return true;
    return false;
}

void Bot::step(const World& w, Climber& c, int press) {
    // The rays were cast where the climber stands (by the engine itself for the present state).
    climber::ClimbInputs in;
    in.right = press > 0;
    in.left = press < 0;
    in.onLadder = c.onLadder;
    in.atLadderEnd = c.atEnd;
    const climber::ClimbResult rule =
        climber::climbStep({c.x, {c.vx, c.vy}, c.jumpCount, c.jumpRequested, c.request}, in,
                           {w.middle, w.runSpeed, w.climbSpeed, w.jump});
    c.vx = rule.next.velocity.x;
    c.vy = rule.next.velocity.y;
    c.jumpCount = rule.next.jumpCount;
    c.jumpRequested = rule.next.jumpArmed;
    c.request = rule.next.request;
    const float gravityScale = rule.gravityScale;
    const float force = rule.force;
    c.vy += (w.gravity.y * gravityScale + force / w.mass) * kDt;
    c.vx += w.gravity.x * gravityScale * kDt;
    c.x += c.vx * kDt;
    c.y += c.vy * kDt;
    for (const Box& h : w.hulls) {
        const float hw = w.bodyHalf.x + kContactSkin, hh = w.bodyHalf.y + kContactSkin;
        const float penLeft = (c.x + hw) - h.left, penRight = h.right - (c.x - hw);
        const float penBottom = (c.y + hh) - h.bottom, penTop = h.top - (c.y - hh);
        if (penLeft <= 0 || penRight <= 0 || penBottom <= 0 || penTop <= 0) continue;
        const float penX = std::min(penLeft, penRight), penY = std::min(penBottom, penTop);
        if (penX < penY) {
            c.x = penLeft < penRight ? h.left - hw : h.right + hw;
            c.vx = 0.0f;
        } else {
            c.y = penTop < penBottom ? h.top + hh : h.bottom - hh;
            c.vy = 0.0f;
        }
    }
    c.onLadder = rayHits(w.ladders, c.x, c.y, w.ray);
    c.atEnd = rayHits(w.ends, c.x, c.y, w.ray);
}

float Bot::meteorClearance(const World& w, const Climber& c, int stepIndex) const {
    float least = 1e9f;
    for (std::size_t i = 0; i < w.meteors.size(); ++i) {
        const auto& path = meteorPaths_[i];
        const Vec2 p = path[std::min<std::size_t>(static_cast<std::size_t>(stepIndex), path.size() - 1)];
        const float dx = std::max(std::fabs(p.x - c.x) - w.triggerHalf.x, 0.0f);
        const float dy = std::max(std::fabs(p.y - c.y) - w.triggerHalf.y, 0.0f);
        least = std::min(least, std::sqrt(dx * dx + dy * dy) - w.meteors[i].radius);
    }
    return least;
}

Bot::Outcome Bot::simulate(const World& w, Climber c, int startStep, const std::vector<int>& pressesAt,
                           int dir, int horizon) const {
    Outcome out;
    const bool startedLeft = c.x < w.middle;
    int landedAt = -1;
    for (int i = startStep; i < startStep + horizon; ++i) {
        const bool press = std::find(pressesAt.begin(), pressesAt.end(), i) != pressesAt.end();
        step(w, c, press ? dir : 0);
        out.clearance = std::min(out.clearance, meteorClearance(w, c, i + 1));
        if (c.x < w.cameraX - OyunYoneticisi::kFrameHalfWidth + kFrameMargin ||
            c.x > w.cameraX + OyunYoneticisi::kFrameHalfWidth - kFrameMargin || c.y < w.lowest)
            return out;
        const bool otherSide = startedLeft ? c.x > w.middle : c.x < w.middle;
        if (landedAt < 0 && c.onLadder && otherSide) landedAt = i;  // caught: it climbs from the next step
        if (landedAt >= 0 && i - landedAt >= kSettleSteps) {
            out.lands = true;
            out.steps = i;
            return out;
        }
    }
    return out;
}

bool Bot::readWorld(Engine& engine, World& w, Climber& c) const {
    Scene& scene = engine.scene();
    if (scene.name() != "Oyun") return false;
    SceneObject* climber = scene.find("Karakter");
    SceneObject* camera = scene.find("Kamera");
    if (!climber || !camera) return false;
    const std::optional<ControllerFields> controller = controllerOf(*climber);
    auto* body = climber->get<PhysicsBody>();
    if (!controller || !body) return false;

    auto boxOf = [](const SceneObject& o, const Collider& col) {
        const Vec3 p = o.position();
        const Vec3 s = o.worldScale();
        const Vec2 centre{p.x + col.offset().x * s.x, p.y + col.offset().y * s.y};
        const float hw = std::fabs(col.size().x * s.x) * 0.5f, hh = std::fabs(col.size().y * s.y) * 0.5f;
        return Box{centre.x - hw, centre.x + hw, centre.y - hh, centre.y + hh};
    };
    for (SceneObject* o : scene.objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        if (o->compareTag("DusecekMetero")) {
            auto* mb = o->get<PhysicsBody>();
            auto* mc = o->get<Collider>();
            if (!mb || !mc) continue;
            const Vec3 p = o->position();
            const Vec3 s = o->worldScale();
            w.meteors.push_back({{p.x, p.y},
                                 mb->velocity(),
                                 mb->pendingForce(),
                                 mb->gravityScale(),
                                 mb->mass(),
                                 {mc->offset().x * s.x, mc->offset().y * s.y},
                                 mc->size().x * std::max(std::fabs(s.x), std::fabs(s.y))});
            continue;
        }
        auto* col = o->get<Collider>();
        if (!col || o == climber) continue;
        const LayerMask bit = layerBit(col->layer());
        if (bit & controller->WhatIsLadder)
            w.ladders.push_back(boxOf(*o, *col));
        else if (bit & controller->WhatIsLadderBitis)
            w.ends.push_back(boxOf(*o, *col));
        else if (!col->isTrigger() && !o->get<PhysicsBody>())
            w.hulls.push_back(boxOf(*o, *col));
    }
    const Vec3 s = climber->worldScale();
    for (const auto& comp : climber->components()) {
        auto* col = dynamic_cast<Collider*>(comp.get());
        if (!col) continue;
        const Vec2 half{std::fabs(col->size().x * s.x) * 0.5f, std::fabs(col->size().y * s.y) * 0.5f};
        if (col->isTrigger())
            w.triggerHalf = half;
        else
            w.bodyHalf = half;
    }
    w.gravity = scene.physics().gravity();
    w.middle = controller->ortaNokta;
    w.climbSpeed = YeniKameraTakip::speed + controller->merdivenTirmanmaHizi;
    w.runSpeed = controller->speed;
    w.jump = controller->ziplamaGucu;
    w.mass = body->mass();
    w.ray = controller->distance;
    const Vec3 k = camera->position();
    w.cameraX = k.x;
    // The camera never comes down, so the line below which the run ends only rises.
    w.lowest = k.y - OyunYoneticisi::kSinkLimit + kSinkMargin;

    const Vec3 p = climber->position();
    const Vec2 v = body->velocity();
    c = Climber{p.x, p.y, v.x, v.y, controller->ziplamaSayaci, controller->ziplayabilmeDurumu, controller->b};
    // The controller's own ray casts decide the next step, so ask the physics exactly as it does.
    const PhysicsWorld& physics = scene.physics();
    c.onLadder = physics.rayCast({c.x, c.y}, {0.0f, 1.0f}, w.ray, controller->WhatIsLadder);
    c.atEnd = physics.rayCast({c.x, c.y}, {0.0f, 1.0f}, w.ray, controller->WhatIsLadderBitis);
    return true;
}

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
        lastPlannedStep_ = lastPressStep_ = -1;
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

    World w;
    Climber now{};
    if (!readWorld(engine, w, now)) return;
    const int dir = now.x < w.middle ? 1 : -1;
    // In the air after a jump a press would only spoil the flight.
    if (!now.onLadder && !now.atEnd && now.jumpCount != 1) return;

    // The climber's way if nothing is pressed, and the first moment a press makes a real jump:
    // at the ladder's end, or in the air with the jump still allowed.
    std::vector<Climber> base;
    base.reserve(kLookAhead + 1);
    base.push_back(now);
    int natural = -1;
    {
        Climber c = now;
        for (int i = 0; i < kLookAhead; ++i) {
            const bool ready = c.atEnd || (!c.onLadder && c.jumpCount == 1);
            if (ready) {
                natural = i;
                break;
            }
            step(w, c, 0);
            base.push_back(c);
            if (c.y < w.lowest - 2.0f) break;
        }
    }
    if (natural < 0) return;  // in the air after a jump, or falling without one: nothing helps

    // Where each meteor will be, step by step, as far as any plan looks.
    const int span = natural + 32 + kJumpHorizon + 2;
    meteorPaths_.assign(w.meteors.size(), {});
    for (std::size_t i = 0; i < w.meteors.size(); ++i) {
        const Falling& m = w.meteors[i];
        auto& path = meteorPaths_[i];
        path.reserve(static_cast<std::size_t>(span));
        Vec2 p = m.position, v = m.velocity;
        path.push_back(p + m.offset);
        for (int s = 0; s < span; ++s) {
            const Vec2 f = s == 0 ? m.pending : Vec2{};
            v = v + (w.gravity * m.gravityScale + f * (1.0f / m.mass)) * kDt;
            p = p + v * kDt;
            path.push_back(p + m.offset);
        }
    }

    // Extend the base way to cover the later press moments.
    {
        Climber c = base.back();
        while (static_cast<int>(base.size()) <= natural + 32) {
            step(w, c, 0);
            base.push_back(c);
        }
    }

    struct Plan {
        std::vector<int> presses;
        Outcome outcome;
    };
    std::vector<Plan> tried;
    tried.reserve(32);  // plans are referred to while more are tried
    auto tryPlan = [&](std::vector<int> presses) -> const Plan& {
        const int first = presses.front();
        Outcome o = simulate(w, base[static_cast<std::size_t>(first)], first, presses, dir, kJumpHorizon);
        // Meteors met on the way to the press count too.
        for (int i = 1; i <= first; ++i) o.clearance = std::min(o.clearance, meteorClearance(w, base[i], i));
        tried.push_back({std::move(presses), o});
        return tried.back();
    };

    const Plan* chosen = nullptr;
    for (int d = 0; d <= 30 && !chosen; d += 2) {
        const Plan& p = tryPlan({natural + d});
        if (p.outcome.lands && p.outcome.clearance >= kSafeClearance) chosen = &p;
        if (d == 0) ++stats_.jumpsPlanned;
    }
    if (!chosen && natural > 0 && now.onLadder && !now.atEnd) {
        // Run off the ladder now and jump in the air.
        for (int second : {6, 10, 14, 18, 24}) {
            const Plan& p = tryPlan({0, second});
            if (p.outcome.lands && p.outcome.clearance >= kSafeClearance) {
                chosen = &p;
                break;
            }
        }
    }
    if (!chosen) {
        // Nothing is clear: the plan that lands and passes farthest from the meteors.
        for (const Plan& p : tried)
            if (p.outcome.lands && (!chosen || p.outcome.clearance > chosen->outcome.clearance)) chosen = &p;
        if (!chosen) chosen = &tried.front();
    }
    if (chosen->presses.front() != 0) return;
    if (chosen != &tried.front()) ++stats_.dodges;

    if (lastPressStep_ == steps) return;
    const Key key = dir > 0 ? Key::Right : Key::Left;
    engine.input().feedKey(key, true);
    app.releaseKeyNextFrame(key);
    lastPressStep_ = steps;
    ++stats_.presses;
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

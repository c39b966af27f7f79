/*
 * Predicts the climber's path by copying the scene into plain boxes and falling circles and
 * stepping a copy of the climber through them. read() fills the world and the present state,
 * foreseeMeteors() works out the meteors' paths, and simulate() and leavesNextEnd() try presses
 * against both. Step numbers count from the moment of read(), which keeps climber and meteors on
 * one clock. A new read() drops the paths, and until they are foreseen again a clearance comes out
 * as 1e9, as if no meteor were there.
 */
#include "CrossingForecast.h"

#include <algorithm>
#include <cmath>

#include "climber/ClimberBody.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket::climber {

namespace {

constexpr float kDt = Clock::kPhysicsStep;
// Box2D keeps two solid shapes this far apart (a polygon skin on each).
constexpr float kContactSkin = 0.015f;

}  // namespace

// Tests a vertical ray from (x, y) up to y + length; touching an edge counts, and so does starting
// inside a box. With a box from 2 to 3 in height, a ray of 0.6 from 1.5 reaches 2.1 and hits,
// while one from 3.1 starts above it and misses.
bool CrossingForecast::rayHits(const std::vector<Box>& boxes, float x, float y, float length) {
    for (const Box& b : boxes)
        if (x >= b.left && x <= b.right && y <= b.top && y + length >= b.bottom) return true;
    return false;
}

void CrossingForecast::step(const World& w, Climber& c, int press) {
    // The rays were cast where the climber stands (by the engine itself for the present state).
    ClimbInputs in;
    in.right = press > 0;
    in.left = press < 0;
    in.onLadder = c.onLadder;
    in.atLadderEnd = c.atEnd;
    const ClimbResult rule =
        climbStep({c.x, {c.vx, c.vy}, c.jumpCount, c.ziplayabilmeDurumu, c.request}, in, w.tuning);
    // setsVelocity needs no test here: the rule starts from a copy of the state, so a velocity it
    // did not set comes back unchanged.
    c.vx = rule.next.velocity.x;
    c.vy = rule.next.velocity.y;
    c.jumpCount = rule.next.jumpCount;
    c.ziplayabilmeDurumu = rule.next.ziplayabilmeDurumu;
    c.request = rule.next.request;
    // Velocity is advanced first and the new velocity then moves the position. The jump force acts
    // for this one step, so it adds force / mass * kDt to the speed.
    c.vy += (w.gravity.y * rule.gravityScale + rule.force / w.mass) * kDt;
    c.vx += w.gravity.x * rule.gravityScale * kDt;
    c.x += c.vx * kDt;
    c.y += c.vy * kDt;
    // An overlap is undone along the axis where it is shallower, and the speed on that axis is
    // dropped. With hw = 0.1, a climber at x 0.95 and a hull whose left side is at 1, penLeft is
    // 0.05; if the vertical overlap is 0.3, x goes back to 0.9 and vx to 0, while vy is kept.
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
    // The rays are taken at the new place and used by the next call, so a climber passed in must
    // already carry flags that fit its position.
    c.onLadder = rayHits(w.ladders, c.x, c.y, w.ray);
    c.atEnd = rayHits(w.ends, c.x, c.y, w.ray);
}

void CrossingForecast::foreseeMeteors(int steps) {
    // Each path gets steps + 1 entries: entry 0 is the present place and entry s the place after s
    // steps, both at the collider's centre.
    meteorPaths_.assign(world_.meteors.size(), {});
    for (std::size_t i = 0; i < world_.meteors.size(); ++i) {
        const Falling& m = world_.meteors[i];
        auto& path = meteorPaths_[i];
        path.reserve(static_cast<std::size_t>(steps) + 1);
        Vec2 p = m.position, v = m.velocity;
        path.push_back(p + m.offset);
        for (int s = 0; s < steps; ++s) {
            // The force already waiting on the body acts in the first step alone; after that the
            // meteor falls by gravity.
            const Vec2 f = s == 0 ? m.pending : Vec2{};
            v = v + (world_.gravity * m.gravityScale + f * (1.0f / m.mass)) * kDt;
            p = p + v * kDt;
            path.push_back(p + m.offset);
        }
    }
}

// Measures from the climber's trigger box to the meteor's circle, and goes negative once they
// overlap. With half sizes of 0.1 and a meteor 0.4 across and 0.5 up, dx is 0.3 and dy 0.4, so the
// distance is 0.5 and a radius of 0.03 leaves 0.47. A step past the end of a path uses its last
// entry.
float CrossingForecast::meteorClearance(const Climber& c, int stepIndex) const {
    float least = 1e9f;
    for (std::size_t i = 0; i < meteorPaths_.size(); ++i) {
        const auto& path = meteorPaths_[i];
        if (path.empty()) continue;
        const Vec2 p = path[std::min<std::size_t>(static_cast<std::size_t>(stepIndex), path.size() - 1)];
        const float dx = std::max(std::fabs(p.x - c.x) - world_.triggerHalf.x, 0.0f);
        const float dy = std::max(std::fabs(p.y - c.y) - world_.triggerHalf.y, 0.0f);
        least = std::min(least, std::sqrt(dx * dx + dy * dy) - world_.meteors[i].radius);
    }
    return least;
}

CrossingForecast::Outcome CrossingForecast::simulate(Climber c, int startStep,
                                                     const std::vector<int>& pressesAt, int dir,
                                                     int horizon) const {
    Outcome out;
    const World& w = world_;
    const bool startedLeft = c.x < w.tuning.middle;
    int landedAt = -1;
    for (int i = startStep; i < startStep + horizon; ++i) {
        const bool press = std::find(pressesAt.begin(), pressesAt.end(), i) != pressesAt.end();
        step(w, c, press ? dir : 0);
        // After step i the climber stands at time i + 1, so the meteors are read there too.
        out.clearance = std::min(out.clearance, meteorClearance(c, i + 1));
        if (c.x < w.cameraX - OyunYoneticisi::kFrameHalfWidth + kFrameMargin ||
            c.x > w.cameraX + OyunYoneticisi::kFrameHalfWidth - kFrameMargin || c.y < w.lowest)
            return out;
        const bool otherSide = startedLeft ? c.x > w.tuning.middle : c.x < w.tuning.middle;
        if (landedAt < 0 && c.onLadder && otherSide) landedAt = i;  // caught: it climbs from the next step
        // The landing is reported once it has settled: first caught at step 40, it returns with
        // steps = 65. With the default horizon from step 0, a catch later than step 104 runs out
        // of steps and does not count.
        if (landedAt >= 0 && i - landedAt >= kSettleSteps) {
            out.lands = true;
            out.steps = i;
            return out;
        }
    }
    return out;
}

bool CrossingForecast::leavesNextEnd(Climber c, int startStep, const std::vector<int>& pressesAt, int dir,
                                     float margin, int every) const {
    const World& w = world_;
    const bool startedLeft = c.x < w.tuning.middle;
    int i = startStep, landed = -1;
    // First stage: follow the jump, the landing and the climb until the climber can jump again,
    // giving up as soon as a meteor comes within the margin or the climber sinks too low.
    for (; i < startStep + kJumpHorizon + kToNextEnd; ++i) {
        const bool press = std::find(pressesAt.begin(), pressesAt.end(), i) != pressesAt.end();
        step(w, c, press ? dir : 0);
        if (meteorClearance(c, i + 1) < margin || c.y < w.lowest) return false;
        const bool across = startedLeft ? c.x > w.tuning.middle : c.x < w.tuning.middle;
        if (landed < 0 && c.onLadder && across) landed = i;
        if (landed >= 0 && i - landed >= kSettleSteps && readyToJump(c)) break;
    }
    if (landed < 0) return false;
    if (!readyToJump(c)) return true;  // no next end within reach: the landing is what counts
    const int at = i + 1;
    const int back = -dir;
    // next[e] is the climber at step at + e if it does not press. The list stops growing after the
    // first entry that can no longer jump, and the loop below leaves the last entry out.
    std::vector<Climber> next{c};
    for (int e = 0; e < kEndMoments && readyToJump(next.back()); ++e) {
        Climber n = next.back();
        step(w, n, 0);
        next.push_back(n);
    }
    float onTheWay = 1e9f;
    for (int e = 0; e + 1 < static_cast<int>(next.size()); e += every) {
        // Covers the moments skipped since the last one tried, so a wider stride misses no close
        // pass: with every = 2, e = 4 checks entries 3 and 4. Entry 0 was already checked in the
        // first stage.
        for (int j = std::max(1, e - every + 1); j <= e; ++j)
            onTheWay = std::min(onTheWay, meteorClearance(next[static_cast<std::size_t>(j)], at + j));
        if (onTheWay < margin) return false;
        const Outcome o = simulate(next[static_cast<std::size_t>(e)], at + e, {at + e}, back);
        if (o.lands && o.clearance >= margin) return true;
    }
    return false;
}

bool CrossingForecast::read(Scene& scene) {
    // Cleared before the checks, so a failed read leaves no obstacles from an earlier scene.
    world_ = World{};
    meteorPaths_.clear();
    if (scene.name() != "Oyun") return false;
    SceneObject* climber = scene.find("Karakter");
    SceneObject* camera = scene.find("Kamera");
    if (!climber || !camera) return false;
    const auto* controller = climber->get<ClimberBody>();
    auto* body = climber->get<PhysicsBody>();
    if (!controller || !body) return false;

    World& w = world_;
    auto boxOf = [](const SceneObject& o, const Collider& col) {
        const Vec3 p = o.position();
        const Vec3 s = o.worldScale();
        const Vec2 centre{p.x + col.offset().x * s.x, p.y + col.offset().y * s.y};
        // A mirrored object has a negative scale, so the half sizes take its absolute value while
        // the offset above keeps the sign and flips with it.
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
            // Meteors are kept out of the sorting below, or they could be taken for standing
            // obstacles.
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
    // The two kinds of collider serve different tests: the trigger's half size is measured against
    // meteors, the solid one's against hulls.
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
    // The climb speed holds the camera's speed at this moment, and the forecast keeps it for all
    // its steps.
    w.tuning = controller->tuning();
    w.mass = body->mass();
    w.ray = controller->distance;
    const Vec3 k = camera->position();
    w.cameraX = k.x;
    // The camera never comes down, so the line below which the run ends only rises.
    w.lowest = k.y - OyunYoneticisi::kSinkLimit + kSinkMargin;

    const Vec3 p = climber->position();
    const Vec2 v = body->velocity();
    now_ =
        Climber{p.x, p.y, v.x, v.y, controller->ziplamaSayaci, controller->ziplayabilmeDurumu, controller->b};
    // The controller's own ray casts decide the next step, so ask the physics exactly as it does.
    const LadderRays rays = controller->raysAt(scene.physics(), {now_.x, now_.y});
    now_.onLadder = rays.onLadder;
    now_.atEnd = rays.atLadderEnd;
    return true;
}

}  // namespace roket::climber

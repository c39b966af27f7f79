#pragma once
// The climber's next few seconds, foreseen from what the scene shows: where the ladders, their
// ends, the hulls and the meteors are and how they move, stepped with the same climb rule the
// controllers apply (climbStep) and the physics' free fall and hull contacts. The built-in player
// plans its presses with it, and the game's own cue (when a tap lives) is worked out with it, so
// what the cue says and what the bot does cannot drift apart.
//
// A forecast only reads the scene; it never moves, presses or changes anything.
#include <cstdint>
#include <vector>

#include "climber/ClimbStep.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace roket {
class Scene;
}

namespace roket::climber {

class CrossingForecast {
public:
    struct Box {
        float left, right, bottom, top;
    };
    struct Falling {
        Vec2 position;
        Vec2 velocity;
        Vec2 pending;  // force still to act in the first step
        float gravityScale;
        float mass;
        Vec2 offset;
        float radius;
    };
    struct World {
        std::vector<Box> ladders, ends, hulls;
        std::vector<Falling> meteors;
        Vec2 gravity;
        ClimbTuning tuning;  // the controller's, as it stands
        float mass = 1.0f;
        float ray = 0.0f;
        Vec2 bodyHalf, triggerHalf;
        float cameraX = 0.2f;
        float lowest = 0.0f;  // below this the run would end
    };
    struct Climber {
        float x, y, vx, vy;
        std::int32_t jumpCount;
        bool ziplayabilmeDurumu;
        std::int32_t request;  // the buttons' pending direction
        bool onLadder = false;
        bool atEnd = false;
    };
    struct Outcome {
        bool lands = false;
        float clearance = 1e9f;  // least distance to a meteor beyond contact
        int steps = 0;
    };

    // Steps a forecast follows a jump for, and how long the climber must hold the next ladder to
    // count as landed.
    static constexpr int kJumpHorizon = 130;
    static constexpr int kSettleSteps = 25;
    // How far inside the camera's frame and above the line that ends the run a landing must stay.
    static constexpr float kFrameMargin = 0.03f;
    static constexpr float kSinkMargin = 0.1f;

    // Reads the game scene as it stands: false when it is not a run's scene (no climber, camera
    // or controller).
    bool read(Scene& scene);

    const World& world() const { return world_; }
    World& world() { return world_; }
    const Climber& now() const { return now_; }
    // The way across: +1 right, -1 left.
    int direction() const { return now_.x < world_.tuning.middle ? 1 : -1; }

    // One physics step of the climber as the controller and the physics do it. `press` is -1, 0
    // (none) or +1.
    static void step(const World& w, Climber& c, int press);
    static bool rayHits(const std::vector<Box>& boxes, float x, float y, float length);

    // Each meteor's place, step by step, for `steps` steps from now.
    void foreseeMeteors(int steps);
    // The least distance from the climber's trigger to a meteor at step `stepIndex` from now.
    float meteorClearance(const Climber& c, int stepIndex) const;
    // The climber from `c` (at step `startStep` from now), pressing toward `dir` at the steps in
    // `pressesAt`: whether it lands on the other side's ladder and how near the meteors pass.
    Outcome simulate(Climber c, int startStep, const std::vector<int>& pressesAt, int dir,
                     int horizon = kJumpHorizon) const;

    // Whether a press now makes a jump: at the ladder's end, or in the drop just after it while a
    // jump is still allowed.
    static bool readyToJump(const Climber& c) { return c.atEnd || (!c.onLadder && c.jumpCount == 1); }
    // Steps from a landing to the next end's first moment, at the most, and how many of that end's
    // moments are looked at.
    static constexpr int kToNextEnd = 320;
    static constexpr int kEndMoments = 45;
    // Two jumps ahead: the climber from `c` (at step `startStep` from now) pressing toward `dir` at
    // `pressesAt` lands across clear of the meteors by `margin`, climbs on to the next end and
    // finds a moment there (every `every` steps of it) whose jump back lands clear too. True too
    // when no next end comes within reach. The meteors must be foreseen for
    // `startStep + kJumpHorizon + kToNextEnd + kEndMoments + kJumpHorizon` steps.
    bool leavesNextEnd(Climber c, int startStep, const std::vector<int>& pressesAt, int dir, float margin,
                       int every = 2) const;

private:
    World world_;
    Climber now_{};
    std::vector<std::vector<Vec2>> meteorPaths_;
};

}  // namespace roket::climber

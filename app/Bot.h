#pragma once
// The built-in player (--bot). It plays the game scene with a person's inputs only: one arrow-key
// press at a time, at most one per physics step (and a tap on the menu's play button).
//
// It looks at the scene as a person looks at the screen: where the climber, the ladders, the hulls
// and the meteors are and how they move. Before each physics step it predicts the next few
// seconds for a few press moments (at the ladder's end, a little later, or an early run-off with a
// second press in the air) and presses when the earliest of them lands on the next ladder clear of
// every meteor.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace roket {

class Application;
class Engine;

class Bot {
public:
    // What the bot predicts, and the numbers it keeps for the dump.
    struct Stats {
        long long presses = 0;
        long long jumpsPlanned = 0;
        long long dodges = 0;  // presses moved away from the natural moment because of a meteor
        float heightReached = 0.0f;
    };

    explicit Bot(bool restartAtGameOver = false) : restartAtGameOver_(restartAtGameOver) {}

    // Runs before each frame: decides, and feeds at most one press.
    void beforeFrame(Application& app);
    bool finished() const { return finished_; }
    const Stats& stats() const { return stats_; }
    int runsEnded() const { return runsEnded_; }
    // Prints "height reached: N" once (at game over, or when the run is cut short).
    void report(bool dumping);

private:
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
        float middle = 0.0f;
        float climbSpeed = 0.0f;
        float runSpeed = 0.0f;
        float jump = 0.0f;
        float mass = 1.0f;
        float ray = 0.0f;
        Vec2 bodyHalf, triggerHalf;
        float cameraX = 0.2f;
        float lowest = 0.0f;  // below this the run would end
    };
    struct Climber {
        float x, y, vx, vy;
        std::int32_t jumpCount;
        bool jumpRequested;
        std::int32_t request;  // the buttons' pending direction
        bool onLadder = false;
        bool atEnd = false;
    };
    struct Outcome {
        bool lands = false;
        float clearance = 1e9f;  // least distance to a meteor beyond contact
        int steps = 0;
    };

    void playGame(Application& app);
    bool readWorld(Engine& engine, World& w, Climber& c) const;
    static bool rayHits(const std::vector<Box>& boxes, float x, float y, float length);
    // One physics step of the climber as the controller and the physics do it. `press` is -1, 0
    // (none) or +1.
    static void step(const World& w, Climber& c, int press);
    float meteorClearance(const World& w, const Climber& c, int stepIndex) const;
    Outcome simulate(const World& w, Climber c, int startStep, const std::vector<int>& pressesAt, int dir,
                     int horizon) const;

    bool restartAtGameOver_;
    bool finished_ = false;
    bool reported_ = false;
    int runsEnded_ = 0;
    bool sawGameOver_ = false;
    long long lastPlannedStep_ = -1;
    long long lastPressStep_ = -1;
    long long lastMenuTap_ = -1000;
    float startY_ = 0.0f;
    bool haveStart_ = false;
    Stats stats_;
    // Meteor prediction tables, reused between plans.
    mutable std::vector<std::vector<Vec2>> meteorPaths_;
};

// Adds the bot to the application's frame hooks and its figures to the dump ("bot").
void installBot(Application& app, bool restartAtGameOver = false);

}  // namespace roket

#pragma once
// The built-in player (--bot). It plays the game scene with a person's inputs only: one arrow-key
// press at a time, at most one per physics step (and a tap on the menu's play button).
//
// It looks at the scene as a person looks at the screen: where the climber, the ladders, the hulls
// and the meteors are and how they move (climber/CrossingForecast.h). Before each physics step it
// predicts the next few seconds for a few press moments (at the ladder's end, a little later, or an early
// run-off with a second press in the air) and presses when the earliest of them lands on the next ladder
// clear of every meteor and leaves a clear moment at the end after that one (two jumps ahead; failing
// that, the earliest that lands clear). A run-off's press in the air comes when it was planned for.

#include <map>
#include <utility>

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
    void playGame(Application& app);
    void press(Application& app, int dir);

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
    // Plans already foreseen two jumps ahead: by their first press's physics step (and the run-off's
    // second press), while the same meteors are about and no press has come.
    std::map<std::pair<long long, int>, bool> ahead_;
    int aheadSignature_ = -1;
    // A run-off's press in the air, kept to when it was planned (physics step; -1: none).
    long long committedPress_ = -1;
    int committedDir_ = 0;
};

// Adds the bot to the application's frame hooks and its figures to the dump ("bot").
void installBot(Application& app, bool restartAtGameOver = false);

}  // namespace roket

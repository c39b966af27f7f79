#pragma once
// The ghost of a kept run: its record played again by an engine of its own (headless, on a store in
// memory, with the game's class-wide values swapped in around its frames), a little ahead of the
// run it races, noting the climber's place after each of its physics steps.
//
// The record stays a few KB (the presses are the path): the places are worked out as the race
// goes, a frame or two of the ghost's game for each frame of the player's, so nothing stalls. The
// ghost's engine touches nothing of the player's: its own scene, store, random source and log.
//
//   Ghost ghost(record);          // the best run's, a shared link's, the day's best
//   ghost.playTo(step + 2);       // before the player's frame: its run has reached `step`
//   if (auto at = ghost.placeAt(step)) ...;   // where its climber stood at that moment
#include <memory>
#include <optional>
#include <vector>

#include "app/Replay.h"
#include "platform/core/Math.h"

namespace roket {

class Ghost {
public:
    explicit Ghost(replay::Record record);
    ~Ghost();
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    const replay::Record& record() const { return record_; }
    // Plays the record on until its run has made `step` physics steps (from its scene's start) or
    // ended, at most `maxFrames` of its frames in this call (the rest in the next calls).
    void playTo(long long step, int maxFrames = 8);
    // Where the climber stood after `step` physics steps (between two steps, between their places);
    // none where the ghost has not got yet or after its run ended.
    std::optional<Vec2> placeAt(double step) const;
    // The physics steps whose places are known.
    long long stepsKnown() const { return static_cast<long long>(places_.size()) - 1; }
    // The whole record has been played (its run ended).
    bool ended() const { return ended_; }

private:
    struct Run;
    void begin();
    void frame();

    replay::Record record_;
    std::unique_ptr<Run> run_;
    std::vector<Vec2> places_;  // after 0, 1, 2 ... steps
    bool ended_ = false;
};

}  // namespace roket

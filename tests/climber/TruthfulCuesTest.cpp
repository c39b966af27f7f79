// What the screen says at a ladder's end is true: forked at every frame where the guide's arrow
// shows or the meteor countdown's ring is green (go), a run that presses in that frame lives; at
// every frame where the ring is red (wait), a run that waits for the next go lives. Here the first
// meteors of a seed on both courses, with the guide and after it; `make fairness` sweeps seeds 1
// to 20 for two minutes.
#include <gtest/gtest.h>

#include <cstdio>

#include "fairness/Fairness.h"

namespace roket {
namespace {

TEST(TruthfulCues, NothingSaysGoWhereAPressKillsOrWaitWhereWaitingKillsAtTheFirstMeteors) {
    for (const char* course : {"current", "earlier"}) {
        for (const bool guide : {true, false}) {
            const fairness::CueCheck c = fairness::checkCues(2, course, 40.0, guide, 2);
            std::printf("%s, %s: %d frames said go, %d said wait, %zu finds, the reference lived %.1f s\n",
                        course, guide ? "the guide up" : "after the guide", c.goFrames, c.waitFrames,
                        c.finds.size(), c.seconds);
            for (const fairness::CueFind& f : c.finds)
                ADD_FAILURE() << course << (guide ? " with the guide" : "") << ": at " << f.at
                              << " s the screen said " << (f.go ? "go" : "wait")
                              << " and doing it ended the run (" << f.cause << ")";
            EXPECT_GT(c.goFrames, 0);
            EXPECT_GT(c.waitFrames, 0) << "a meteor's end with a wait on it";
            EXPECT_GE(c.seconds, 40.0) << "the player who does what the screen says lives";
        }
    }
}

}  // namespace
}  // namespace roket

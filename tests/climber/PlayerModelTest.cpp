// The player models of `make fairness` play as a skilled person who reads the screen: they learn
// the climber's drawn path and plan each press around the rocks they see coming. Here: their
// learnt path keeps step with the game's (so a change to the climber's moves that the models
// would misread shows up), and the expert comes through the meteors of the first minutes on a few
// seeds of both courses. The bench plays seeds 1 to 20, three times each, to 10 minutes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fairness/Fairness.h"

namespace roket {
namespace {

const fairness::Model& modelNamed(const std::string& name) {
    for (const fairness::Model& m : fairness::models())
        if (m.name == name) return m;
    return fairness::models().front();
}

TEST(PlayerModel, TheExpertReadsThePathAndLivesThroughTheFirstMinutesOnBothCourses) {
    struct Case {
        const char* course;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{"current", 1}, Case{"current", 2}, Case{"current", 3}, Case{"earlier", 1},
                          Case{"earlier", 2}, Case{"earlier", 3}}) {
        const fairness::RunResult r = fairness::playModel(modelNamed("expert"), c.seed, c.course, 150.0);
        std::printf(
            "%s seed %llu: expert %.1f s (%s), %d meteors passed, path reckoned to %.3f s at the worst\n",
            c.course, static_cast<unsigned long long>(c.seed), r.seconds, r.cause.c_str(), r.meteorsPassed,
            r.worstEndMiss);
        // A meteor comes every 20 s or so: some seven of them in the first two and a half minutes.
        EXPECT_EQ(r.cause, "none") << c.course << " seed " << c.seed << " died at " << r.seconds << " s";
        EXPECT_GE(r.meteorsPassed, 6) << c.course << " seed " << c.seed;
        // The next end comes within a few frames of when the learnt moves put it; a misread catch
        // or flight is off by a tenth of a second or more.
        EXPECT_LT(r.worstEndMiss, 0.07) << c.course << " seed " << c.seed;
    }
}

}  // namespace
}  // namespace roket

// The course differs from seed to seed: the five rockets' ladders end at different heights and
// each rocket's template is drawn at random, so the built-in player reaches its ladders' ends at
// other moments on every seed; and a falling rock shows in the view long enough to read before it
// crosses the climber's height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fairness/Fairness.h"

namespace roket {
namespace {

TEST(CourseVariety, TheEndsComeAtOtherMomentsOnEachSeedAndEachRockShowsForASecondBeforeItCrosses) {
    for (const char* course : {"current", "earlier"}) {
        std::vector<std::vector<double>> ends;
        double leastLead = 1e9;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const fairness::BotCourse c = fairness::recordBotCourse(seed, course, 50.0);
            EXPECT_FALSE(c.died) << course << " seed " << seed;
            ASSERT_GE(c.endOnsets.size(), 8u) << course << " seed " << seed;
            ends.push_back(c.endOnsets);
            ASSERT_FALSE(c.meteorsLevel.empty());
            for (std::size_t i = 0; i < c.meteorsLevel.size() && i < c.rocksInView.size(); ++i)
                if (c.meteorsLevel[i] > 0.0 && c.rocksInView[i] > 0.0)
                    leastLead = std::min(leastLead, c.meteorsLevel[i] - c.rocksInView[i]);
        }
        for (std::size_t a = 0; a < ends.size(); ++a)
            for (std::size_t b = a + 1; b < ends.size(); ++b) {
                double most = 0.0;
                for (std::size_t i = 0; i < 8; ++i) most = std::max(most, std::fabs(ends[a][i] - ends[b][i]));
                std::printf("%s seeds %zu and %zu: ends up to %.2f s apart in the first eight\n", course,
                            a + 1, b + 1, most);
                EXPECT_GT(most, 0.2) << course << ": seeds " << a + 1 << " and " << b + 1
                                     << " keep one rhythm";
            }
        std::printf("%s: a rock shows %.2f s before it crosses, at the least\n", course, leastLead);
        EXPECT_GE(leastLead, 0.6) << course;
    }
}

}  // namespace
}  // namespace roket

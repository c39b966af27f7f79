// The meteors are fair to a person: for each of a run's first five meteors, the press that sends
// the climber across before the meteor comes level is swept frame by frame on the headless game,
// and the span of press moments the climber survives must leave room for a human's timing. The
// bench (`make fairness`) measures seeds 1 to 20 on both courses; here a few seeds, loose bounds,
// and the real figures printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/CourseValues.h"
#include "fairness/Fairness.h"

namespace roket {
namespace {

TEST(DodgeWindow, EveryEarlyMeteorLeavesAHumanWindowOnBothCourses) {
    struct Case {
        const char* course;
        std::uint64_t seed;
    };
    std::vector<double> all;
    for (const Case& c : {Case{"current", 1}, Case{"current", 5}, Case{"earlier", 2}}) {
        const std::vector<fairness::DodgeWindow> windows = fairness::measureDodgeWindows(c.seed, c.course, 5);
        ASSERT_EQ(windows.size(), 5u) << c.course << " seed " << c.seed << ": five meteors swept";
        for (const fairness::DodgeWindow& w : windows) {
            std::printf("%s seed %llu meteor %d at %.1f s: dodge window %.2f s of %d press moments\n",
                        c.course, static_cast<unsigned long long>(c.seed), w.meteor, w.atTime, w.seconds,
                        w.candidates);
            EXPECT_GE(w.seconds, oyun::kLeastDodgeWindow)
                << c.course << " seed " << c.seed << " meteor " << w.meteor;
            all.push_back(w.seconds);
        }
    }
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    std::printf("dodge window: median %.2f s, least %.2f s\n", median, all.front());
    EXPECT_GE(median, 0.3);
}

}  // namespace
}  // namespace roket

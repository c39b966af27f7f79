// The pixel budget's scale: bounded by the budget, lowered by late presents, raised by a calm,
// and settling instead of flickering where the device can only just keep up.
#include <gtest/gtest.h>

#include <optional>

#include "app/Options.h"
#include "platform/draw/RenderScale.h"

namespace roket {
namespace {

constexpr double kDisplay = 1.0 / 60.0;

// Feeds `n` presents; `late` decides per present whether it misses a display interval.
template <typename Late>
void present(RenderScale& s, int n, Late late) {
    for (int i = 0; i < n; ++i) s.observe(late(i) ? 2.0 * kDisplay : kDisplay, kDisplay);
}

TEST(RenderScale, TheCeilingKeepsTheWorldWithinTheBudgetAndNeverAboveTheScreen) {
    EXPECT_FLOAT_EQ(RenderScale::ceilingFor(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(RenderScale::ceilingFor(1.5f), 1.0f);
    EXPECT_NEAR(RenderScale::ceilingFor(2.625f) * 2.625f, RenderScale::kBudgetPixelsPerPoint, 1e-5);
    EXPECT_NEAR(RenderScale::ceilingFor(3.0f), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(RenderScale::ceilingFor(0.0f), 1.0f);
    RenderScale s;
    s.setCeiling(RenderScale::ceilingFor(2.625f));
    EXPECT_NEAR(s.scale(), 1.5f / 2.625f, 1e-6);
}

TEST(RenderScale, LateFramesLowerTheScaleStepByStepToItsFloorAndACalmRaisesItBackToTheCeiling) {
    RenderScale s;
    s.setCeiling(0.8f);
    present(s, RenderScale::kWindow - 1, [](int) { return true; });
    EXPECT_FLOAT_EQ(s.scale(), 0.8f) << "judged only once a window is complete";
    present(s, 1, [](int) { return true; });
    EXPECT_FLOAT_EQ(s.scale(), 0.8f * RenderScale::kSteps[1]);
    present(s, 100 * RenderScale::kWindow, [](int) { return true; });
    EXPECT_EQ(s.step(), RenderScale::kStepCount - 1);
    EXPECT_FLOAT_EQ(s.scale(), 0.8f * RenderScale::kSteps[RenderScale::kStepCount - 1]);
    // A few late frames in a window (a hiccup) lower nothing; they hold a raise off.
    present(s, RenderScale::kWindow, [](int i) { return i < RenderScale::kLateToLower - 1; });
    EXPECT_EQ(s.step(), RenderScale::kStepCount - 1);
    present(s, 1000 * RenderScale::kWindow, [](int) { return false; });
    EXPECT_EQ(s.step(), 0);
    EXPECT_FLOAT_EQ(s.scale(), 0.8f);
}

TEST(RenderScale, AtTheEdgeOfWhatTheDeviceFillsTheScaleSettlesInsteadOfFlickering) {
    // Frames run late whenever the scale is above 0.7: each raise past it is undone, and waits
    // ever longer before it is tried again.
    RenderScale s;
    int aboveWindows = 0;
    for (int w = 0; w < 2000; ++w) {  // 1000 s at 60 Hz
        const bool tooMuch = s.scale() > 0.7f;
        aboveWindows += tooMuch;
        present(s, RenderScale::kWindow, [&](int) { return tooMuch; });
    }
    EXPECT_LE(s.scale(), 0.7f);
    std::printf("render scale: %d changes in 1000 s at the edge, %d windows over it\n", s.changes(),
                aboveWindows);
    EXPECT_LE(s.changes(), 40);
    EXPECT_LE(aboveWindows, 40);
}

TEST(RenderScale, AFixedScaleIgnoresFrameTimesAndLongGapsCountForNothing) {
    RenderScale s;
    s.setFixed(0.6f);
    present(s, 50 * RenderScale::kWindow, [](int) { return true; });
    EXPECT_FLOAT_EQ(s.scale(), 0.6f);
    EXPECT_EQ(s.changes(), 0);
    RenderScale away;
    for (int i = 0; i < 10 * RenderScale::kWindow; ++i) away.observe(2.0, kDisplay);  // sent away, loading
    EXPECT_EQ(away.step(), 0);
}

TEST(RenderScale, TheSettingIsAutoOrAScaleFromAQuarterToOne) {
    struct Case {
        const char* text;
        bool ok;
        std::optional<float> fixed;
    };
    const Case cases[] = {
        {"auto", true, std::nullopt}, {"", true, std::nullopt}, {"0.5", true, 0.5f}, {"1", true, 1.0f},
        {"0.25", true, 0.25f},        {"0.2", false, {}},       {"1.5", false, {}},  {"nan", false, {}},
        {"0.5x", false, {}},          {"half", false, {}}};
    for (const Case& c : cases) {
        std::optional<float> fixed = 0.9f;
        EXPECT_EQ(RenderScale::parseSetting(c.text, fixed), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(fixed, c.fixed) << c.text;
        }
    }
    Options o;
    EXPECT_FALSE(applySettingsText("render_scale = 0.5\n", "s.toml", o));
    EXPECT_EQ(o.renderScale.substr(0, 3), "0.5");
    EXPECT_FALSE(applySettingsText("render_scale = \"auto\"\n", "s.toml", o));
    EXPECT_EQ(o.renderScale, "auto");
    const auto bad = applySettingsText("render_scale = 3\n", "s.toml", o);
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->message.find("s.toml:1: render_scale"), std::string::npos) << bad->message;
    const char* argv[] = {"roket", "--render-scale", "0.1"};
    EXPECT_TRUE(parseCommandLine(3, argv, o));
}

}  // namespace
}  // namespace roket

// Sharing a run from the game-over screen: the button is there only where the device can share,
// and a press hands the share sheet the line "Roket'te 123.45 m tırmandım" with the run's height
// as the screen shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Share.h"
#include "platform/interface/Ui.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct FakeShare : ShareTarget {
    bool can = true;
    std::vector<std::string> shared;
    std::vector<std::string> fragments;
    bool available() const override { return can; }
    void share(const std::string& text, const std::string& fragment) override {
        shared.push_back(text);
        fragments.push_back(fragment);
    }
};

void fallOut(GameRun& run) {
    run.frames(2);  // the screens are hidden at the run's start
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
    run.untilGameOverScreen();  // after the beat, the screen answers presses
    run.frames(20);
}

}  // namespace

TEST(Share, WithoutAShareSheetTheGameOverOffersNone) {
    for (bool withTarget : {false, true}) {
        FakeShare unable;
        unable.can = false;
        GameRun run;
        if (withTarget) run.engine().setShare(&unable);
        fallOut(run);
        EXPECT_FALSE(run.object("PaylasButonu")->activeInScene());
        run.command("press PaylasButonu");
        run.frames(3);
        EXPECT_TRUE(unable.shared.empty());
        EXPECT_TRUE(run.dump()["shares"].empty());
    }
}

TEST(Share, APressSharesTheRunsHeightInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* before;
        const char* after;
    };
    for (const Case c : {Case{"tr", "Roket'te ", " m tırmandım"}, Case{"en", "I climbed ", " m in Roket"}}) {
        FakeShare sheet;
        GameRun run({.language = c.language});
        run.engine().setShare(&sheet);
        run.frames(2);
        EXPECT_FALSE(run.object("PaylasButonu")->activeInScene()) << "only on the game-over screen";
        fallOut(run);
        ASSERT_TRUE(run.object("PaylasButonu")->activeInScene()) << c.language;
        const std::string height = run.object("KaybettinSkor")->get<TextLabel>()->text;
        run.command("press PaylasButonu");
        run.frames(3);
        ASSERT_EQ(sheet.shared.size(), 1u) << c.language;
        EXPECT_EQ(sheet.shared[0], c.before + height + c.after);
        EXPECT_EQ(run.dump()["shares"], Json::array({sheet.shared[0]}));
    }
}

// The panel's art is stretched to the panel: its frame (a border and an inner line, rounded at the
// corners) takes the same share of the art's 400 x 400 on every shape. The button stands inside
// the inner line, corners included, not on the frame.
TEST(Share, TheButtonStandsInsideThePanelsFrame) {
    struct Shape {
        int w, h;
    };
    for (const Shape shape : {Shape{450, 800}, Shape{1082, 2402}, Shape{800, 450}, Shape{2402, 1082},
                              Shape{1024, 768}, Shape{1950, 900}})
        for (const int coins : {0, 2}) {  // without the offer and with it, the panel shorter and taller
            FakeShare sheet;
            GameRun run({.screenWidth = shape.w, .screenHeight = shape.h});
            run.engine().setShare(&sheet);
            run.frames(2);
            for (int i = 0; i < coins; ++i) {
                const Vec3 at = run.object("Karakter")->position();
                run.scene().instantiate(*run.scene().findTemplate("Coin"), {at.x, at.y});
                run.frames(3);
            }
            fallOut(run);
            ASSERT_TRUE(run.object("PaylasButonu")->activeInScene());
            const Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
            const Rect p = run.object("KaybettinPanel")->get<UiElement>()->screenRect(screen);
            const Rect b = run.object("PaylasButonu")->get<UiElement>()->screenRect(screen);
            const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h) + ", " +
                                      std::to_string(coins) + " coins";
            // The inner line runs 16 to 20 of 400 in from the edge, rounded with a radius of 26.
            const float sx = p.width / 400.0f, sy = p.height / 400.0f;
            const float left = p.x + 20.0f * sx, right = p.x + p.width - 20.0f * sx;
            const float bottom = p.y + 20.0f * sy, top = p.y + p.height - 20.0f * sy;
            EXPECT_TRUE(b.x >= left && b.x + b.width <= right && b.y >= bottom && b.y + b.height <= top)
                << where << ": " << b.x << "," << b.y << " " << b.width << "x" << b.height << " in " << p.x
                << "," << p.y << " " << p.width << "x" << p.height;
            // Each corner of the button inside the rounding of the panel's corner nearest to it.
            const float rx = 22.0f * sx, ry = 22.0f * sy;
            for (const Vec2 corner : {Vec2{b.x, b.y}, Vec2{b.x + b.width, b.y}, Vec2{b.x, b.y + b.height},
                                      Vec2{b.x + b.width, b.y + b.height}}) {
                const float cx = corner.x < p.x + p.width * 0.5f ? left + rx : right - rx;
                const float cy = corner.y < p.y + p.height * 0.5f ? bottom + ry : top - ry;
                const bool outsideTheBend = (corner.x < left + rx || corner.x > right - rx) &&
                                            (corner.y < bottom + ry || corner.y > top - ry);
                const float dx = (corner.x - cx) / rx, dy = (corner.y - cy) / ry;
                EXPECT_TRUE(!outsideTheBend || dx * dx + dy * dy <= 1.0f)
                    << where << ": a corner on the rounding";
            }
        }
}

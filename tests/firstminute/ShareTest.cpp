// Sharing a run from the game-over screen: the button is there only where the device can share,
// and a press hands the share sheet the line "Roket'te 123.45 m tırmandım" with the run's height
// as the screen shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/services/Share.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

struct FakeShare : ShareTarget {
    bool can = true;
    std::vector<std::string> shared;
    bool available() const override { return can; }
    void share(const std::string& text) override { shared.push_back(text); }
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

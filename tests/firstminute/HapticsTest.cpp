// The device vibrates on a jump that catches, a coin group picked up to its last coin, the meteor
// warning and the end of a run, each once and in the frame it happens, and never while the
// vibration switch of the settings is off. The dump's `haptics` lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

std::vector<std::string> vibrations(GameRun& run) {
    std::vector<std::string> out;
    const Json dump = run.dump();
    for (const auto& v : dump["haptics"]) {
        EXPECT_GT(v["ms"].get<int>(), 0);
        EXPECT_LE(v["ms"].get<int>(), 300) << "a vibration should be short";
        out.push_back(v["what"].get<std::string>());
    }
    return out;
}

int count(const std::vector<std::string>& v, const std::string& what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}

bool shown(GameRun& run, const char* name) { return run.object(name)->activeInScene(); }

bool landed(GameRun& run) {
    for (const PlayedEffect& e : run.engine().effects())
        if (e.clip == "sounds/land") return true;
    return false;
}

// Presses where the first-run guide points until a jump catches the next ladder (its sound plays
// whatever the vibration switch says).
void catchOneLadder(GameRun& run) {
    bool was = false;
    for (int i = 0; i < 3000 && !landed(run); ++i) {
        const bool right = shown(run, "RehberSagOk"), left = shown(run, "RehberSolOk");
        if ((right || left) && !was) run.command(right ? "press SagButonu" : "press SolButonu");
        was = right || left;
        run.frames(1);
    }
}

// A column of coins at one x, `from` to `from + (n-1) * 0.1` above the climber.
void coinColumn(GameRun& run, int n, float from, float dx = 0.0f) {
    const Vec3 p = run.object("Karakter")->position();
    for (int i = 0; i < n; ++i)
        run.scene().instantiate(*run.scene().findTemplate("Coin"),
                                {p.x + dx, p.y + from + 0.1f * static_cast<float>(i)});
}

void fallOut(GameRun& run) {
    run.frames(2);  // the screens are hidden at the run's start
    for (int i = 0; i < 900 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
    run.frames(2);
}

struct Action {
    const char* what;
    std::function<void(GameRun&)> act;
    const char* expected;
};

const std::vector<Action> kActions = {
    {"a jump that catches", catchOneLadder, "land"},
    {"a coin group picked up to its last coin",
     [](GameRun& r) {
         r.frames(10);
         coinColumn(r, 3, -0.1f);
         r.frames(30);
     },
     "coinGroup"},
    {"the meteor warning",
     [](GameRun& r) {
         r.command("set-position meteorOlusturmaNoktasi 0 14.9");
         r.frames(3);
     },
     "warning"},
    {"the end of a run", fallOut, "gameover"},
};

}  // namespace

TEST(Haptics, EachMomentVibratesOnceWhenItHappens) {
    for (const Action& a : kActions) {
        GameRun run;
        run.frames(2);
        EXPECT_EQ(count(vibrations(run), a.expected), 0) << a.what;
        a.act(run);
        EXPECT_EQ(count(vibrations(run), a.expected), 1) << a.what << ": " << run.dump()["haptics"].dump();
        run.frames(10);
        EXPECT_EQ(count(vibrations(run), a.expected), 1) << "repeated, " << a.what;
    }
}

TEST(Haptics, AGroupWithACoinLeftBehindIsNotComplete) {
    GameRun run;
    run.frames(10);
    coinColumn(run, 3, -0.1f);
    // One more of the same column, below the climber: never picked up while the rest are.
    coinColumn(run, 1, -0.4f);
    run.frames(30);
    EXPECT_EQ(count(vibrations(run), "coinGroup"), 0) << run.dump()["effects"].dump();
    // A single coin on its own is no group.
    coinColumn(run, 1, 0.0f, 0.02f);
    run.frames(5);
    EXPECT_EQ(count(vibrations(run), "coinGroup"), 0);
}

TEST(Haptics, TheSwitchOfTheSettingsSilencesThemAndAWipeTurnsItBackOn) {
    {
        GameRun menu({.scene = "Giris"});
        menu.frames(2);
        menu.command("press AyarlarButonu");
        menu.frames(3);
        Toggle* vibration = menu.object("AnaMenuTitresim")->get<Toggle>();
        EXPECT_TRUE(vibration->isOn());
        EXPECT_EQ(vibration->caption, "TİTREŞİM");
        menu.command("press AnaMenuTitresim");
        menu.frames(3);
        EXPECT_FALSE(vibration->isOn());
        EXPECT_EQ(menu.store().getInt("TitresimDurum"), 1);
        menu.command("call AnaMenu.verileriSifirla");
        menu.frames(2);
        EXPECT_TRUE(vibration->isOn());
        EXPECT_EQ(menu.store().getInt("TitresimDurum"), 0);
    }
    for (const Action& a : kActions) {
        GameRun run;
        run.store().setInt("TitresimDurum", 1);
        run.frames(2);
        a.act(run);
        EXPECT_TRUE(vibrations(run).empty()) << a.what;
    }
}

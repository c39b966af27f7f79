// Rules that hold quietly: the guide leaves the pause and game-over screens alone, and one meteor
// warning is one warning sound. (The follow camera's lead is pinned in tests/camera.)
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

bool shown(GameRun& run, const char* name) { return run.object(name)->activeInScene(); }

TEST(PinnedRules, TheGuideHidesOnThePauseAndGameOverScreens) {
    GameRun run({.scene = "Oyun"});
    run.frames(5);
    ASSERT_TRUE(shown(run, "IlkOyunRehberi")) << "a first run shows the guide";
    run.command("press DurdurButonu");
    run.frames(2);
    ASSERT_TRUE(shown(run, "CanvasDurdurma"));
    EXPECT_FALSE(shown(run, "IlkOyunRehberi")) << "over the pause panel";
    run.command("press DevamButonu");
    run.frames(2);
    EXPECT_TRUE(shown(run, "IlkOyunRehberi"));
    run.command("set-int oyunBitti 1");
    run.frames(2);
    ASSERT_TRUE(shown(run, "CanvasKaybettin"));
    EXPECT_FALSE(shown(run, "IlkOyunRehberi")) << "over the game-over panel";
}

int warningSounds(GameRun& run) {
    int n = 0;
    for (const PlayedEffect& e : run.engine().effects()) n += e.clip == "sounds/warning" ? 1 : 0;
    return n;
}

TEST(PinnedRules, OneMeteorWarningPlaysOneWarningSound) {
    GameRun run({.scene = "Oyun"});
    run.frames(3);
    const int before = warningSounds(run);
    // Lifts the climber (and the camera with it) just past the meteor's next mark: the first lift
    // drops a meteor and raises its warning, the next one takes the warning down.
    auto lift = [&] {
        const float y = run.object("meteorOlusturmaNoktasi")->position().y + 0.05f;
        SceneObject* climber = run.object("Karakter");
        climber->setPosition({climber->position().x, y, climber->position().z});
        SceneObject* camera = run.object("Kamera");
        camera->setPosition({camera->position().x, y, camera->position().z});
        run.frames(1);
    };
    for (int warning = 0; warning < 2; ++warning) {
        lift();
        ASSERT_TRUE(shown(run, "MeteorUyari")) << warning;
        run.frames(10);  // up for a fifth of a second (the lifted climber, off its ladder, falls)
        lift();
        run.frames(1);
        ASSERT_FALSE(shown(run, "MeteorUyari")) << warning;
    }
    EXPECT_EQ(warningSounds(run) - before, 2);
}

}  // namespace

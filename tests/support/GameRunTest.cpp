// The in-process run the scenario suites share.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "tests/support/GameRun.h"

using roket::testing::GameRun;
using roket::testing::MissingObject;

TEST(GameRun, LooksUpAnObjectOfTheSceneByName) {
    GameRun run;
    // object() throws when the name is absent, so its result needs no null check.
    EXPECT_EQ(run.object("Karakter")->name(), "Karakter");
}

TEST(GameRun, ALookupOfAMissingObjectFailsWithItsNameAndTheScene) {
    GameRun run({.scene = "Giris"});
    try {
        run.object("Karakter");
        // Reached only if the lookup did not throw. The catch is written out so that the message
        // itself can be checked.
        FAIL() << "the menu scene has no climber";
    } catch (const MissingObject& e) {
        EXPECT_NE(std::string(e.what()).find("'Karakter'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Giris'"), std::string::npos) << e.what();
    }
}

// Class-wide values: every value a script class declares goes back to its value at launch with
// the fresh-launch reset, and the dump lists the declared values.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/Scenes.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Scene.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

TEST(ClassWide, EveryDeclaredValueMovedAwayComesBackWithTheFreshLaunchReset) {
    testing::GameRun run;
    run.frames(5);
    const SceneObject& anyObject = *run.scene().objects().front();
    int declared = 0;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) {
            ++declared;
            e.disturb(run.engine(), anyObject);
            EXPECT_FALSE(e.atLaunch()) << list->className() << "." << e.field << " did not move";
        }
    EXPECT_GE(declared, 30);
    resetClassWideValues();
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            EXPECT_TRUE(e.atLaunch())
                << list->className() << "." << e.field << " kept its value across a reset";
}

TEST(ClassWide, EveryValueKeptComesBackAfterAnotherEnginesRunChangedIt) {
    // The ghost's engine runs between the player's frames with values of its own.
    testing::GameRun run;
    run.frames(5);
    const SceneObject& anyObject = *run.scene().objects().front();
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) e.disturb(run.engine(), anyObject);
    const auto moved = classWideValues();
    const std::function<void()> putBack = keepClassWideValues();
    resetClassWideValues();
    putBack();
    EXPECT_EQ(classWideValues(), moved);
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            EXPECT_FALSE(e.atLaunch()) << list->className() << "." << e.field << " was not put back";
}

TEST(ClassWide, TheDumpListsEveryDumpedValueOnceAndInTheDeclaredOrder) {
    std::vector<std::string> expected;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            if (e.dumped) expected.push_back(list->className() + "." + e.field);
    std::vector<std::string> listed;
    for (const auto& [key, value] : classWideValues()) listed.push_back(key);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(listed.front(), "AnaMenu.AnaMenuyeDonBasildi");
    EXPECT_EQ(listed.back(), "IlkOyunRehberi.yakalananZiplama");
}

TEST(ClassWide, AValueDeclaredTwiceIsRefusedWithItsName) {
    std::int32_t a = 0;
    try {
        ClassWideList("Sinif").value("a", a, 0).value("a", a, 1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Sinif.a"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace roket

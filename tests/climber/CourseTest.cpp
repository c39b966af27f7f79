// The rocket course: the first six rockets, the replacement table, one replacement per step,
// mirroring and the template draw; on the real game scene and on the small rig.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "climber/FizikAlgoritma3.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/climber/ClimbRig.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::ClimbRig;
using roket::testing::GameRun;

namespace {

// The two column positions. Line them up with what the controller writes: one case compares a
// rocket's x to kRightX with ==, so a rounded constant would count every right-hand rocket as a
// left one.
constexpr float kLeftX = -0.325f;
constexpr float kRightX = 0.7369f;

// A rocket destroyed during a step can still be listed by the scene, so pending ones are left out;
// otherwise a replacement would briefly count as seven. The length is tested before the characters
// are indexed.
bool isRocket(const SceneObject* o) {
    const std::string& t = o->templateName();
    return !o->destroyPending() && t.size() == 2 && t[0] == 'R' && t[1] >= '1' && t[1] <= '5';
}

// Keeps the scene's own object order, which the draw test relies on when it takes the last entry
// as the newest rocket. The pointers are borrowed and hold only while the scene keeps those
// objects.
std::vector<SceneObject*> rockets(Scene& scene) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene.objects())
        if (isRocket(o)) out.push_back(o);
    return out;
}

// Rockets stand 1.35 apart, so the 0.001 tolerance absorbs rounding without ever matching a
// neighbour. Null means that no live rocket is at that height.
SceneObject* rocketAt(Scene& scene, float y) {
    for (SceneObject* o : rockets(scene))
        if (std::fabs(o->position().y - y) < 1e-3f) return o;
    return nullptr;
}

struct GameCourse : ::testing::Test {
    GameRun run;
    FizikAlgoritma3* controller = nullptr;
    SceneObject* climber = nullptr;
    SceneObject* line = nullptr;
    void SetUp() override {
        // One frame has to run before the lookups, so the cases start from a course that is
        // already laid out.
        run.frames(1);
        climber = run.object("Karakter");
        controller = climber->get<FizikAlgoritma3>();
        line = run.object("olusturmaCizgi");
    }
    // Puts the climber at a height, in the middle of the frame, and runs one physics step.
    void climberAt(float y) {
        // The x of 0.2 lies between the two columns, about half a unit from either, so the height
        // alone decides what happens.
        climber->setPosition({0.2f, y, 0.0f});
        run.frames(1);
    }
};

TEST_F(GameCourse, StartsWithSixRocketsAlternatingEvery135AndTheLineAtTheFourth) {
    const std::vector<SceneObject*> r = rockets(run.scene());
    ASSERT_EQ(r.size(), 6u);
    const ObjectHandle* handles[] = {&FizikAlgoritma3::destroyClonea, &FizikAlgoritma3::destroyCloneb,
                                     &FizikAlgoritma3::destroyClonec, &FizikAlgoritma3::destroyCloned,
                                     &FizikAlgoritma3::destroyClonee, &FizikAlgoritma3::destroyClonef};
    // Each height is the one before plus 1.35: 15.396 + 5 * 1.35 = 22.146 for the sixth. The line
    // starts level with the fourth, 15.396 + 3 * 1.35 = 19.446.
    const float heights[] = {15.396f, 16.746f, 18.096f, 19.446f, 20.796f, 22.146f};
    for (int i = 0; i < 6; ++i) {
        SceneObject* o = handles[i]->get();
        ASSERT_NE(o, nullptr) << i;
        EXPECT_NEAR(o->position().y, heights[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(o->position().x, i % 2 == 0 ? kLeftX : kRightX) << i;
        EXPECT_FLOAT_EQ(o->position().z, 0.0f) << i;
        EXPECT_FLOAT_EQ(o->rotation(), 0.0f) << i;
    }
    EXPECT_NEAR(line->position().y, 19.446f, 1e-4f);
}

TEST_F(GameCourse, RocketsCarryTheirTemplateNameInTheDump) {
    int named = 0;
    // Held in a local so that the loop's references into the document stay valid until it ends.
    const Json dump = run.dump();
    for (const auto& o : dump["objects"]) {
        if (o["template"].is_null()) continue;
        const std::string t = o["template"].get<std::string>();
        if (t.size() == 2 && t[0] == 'R') {
            EXPECT_GE(t[1], '1');
            EXPECT_LE(t[1], '5');
            EXPECT_EQ(o["name"].get<std::string>(), t);
            ++named;
        }
    }
    EXPECT_EQ(named, 6);
}

// Six slots spaced 1.35 apart make a cycle of 8.1, so the rocket removed at 15.396 comes back at
// 23.496 in the same slot. The line itself rises by only 1.35 a pass. The seventh row returns to
// the first slot and removes the rocket that the first row placed.
TEST_F(GameCourse, EachPassOfTheLineReplacesTheLowestRocketOneCycleHigher) {
    struct Row {
        int replacement;
        float above;
        const ObjectHandle* slot;
        float removed;
        float placed;
        bool right;
        float lineAfter;
    };
    const std::vector<Row> table = {
        {1, 19.446f, &FizikAlgoritma3::destroyClonea, 15.396f, 23.496f, false, 20.796f},
        {2, 20.796f, &FizikAlgoritma3::destroyCloneb, 16.746f, 24.846f, true, 22.146f},
        {3, 22.146f, &FizikAlgoritma3::destroyClonec, 18.096f, 26.196f, false, 23.496f},
        {4, 23.496f, &FizikAlgoritma3::destroyCloned, 19.446f, 27.546f, true, 24.846f},
        {5, 24.846f, &FizikAlgoritma3::destroyClonee, 20.796f, 28.896f, false, 26.196f},
        {6, 26.196f, &FizikAlgoritma3::destroyClonef, 22.146f, 30.246f, true, 27.546f},
        {7, 27.546f, &FizikAlgoritma3::destroyClonea, 23.496f, 31.596f, false, 28.896f},
    };
    for (const Row& row : table) {
        ASSERT_NEAR(line->position().y, row.above, 1e-3f) << row.replacement;
        ASSERT_NE(rocketAt(run.scene(), row.removed), nullptr) << row.replacement;
        // Uses the line's real height, not the table's: the line gathers rounding error, and a
        // table value a hair above it would already count as passing.
        climberAt(line->position().y);  // exactly level with the line: nothing
        EXPECT_NEAR(line->position().y, row.above, 1e-3f) << row.replacement;
        // The 0.01 is ten times the tolerance allowed on the line's height, so this is above the
        // line despite rounding.
        climberAt(row.above + 0.01f);
        EXPECT_EQ(rocketAt(run.scene(), row.removed), nullptr) << row.replacement;
        // The handle must already lead to the new rocket in the step that removed the old one.
        SceneObject* placed = row.slot->get();
        ASSERT_NE(placed, nullptr) << row.replacement;
        EXPECT_NEAR(placed->position().y, row.placed, 1e-3f) << row.replacement;
        EXPECT_FLOAT_EQ(placed->position().x, row.right ? kRightX : kLeftX) << row.replacement;
        EXPECT_EQ(placed->localScale().x < 0.0f, row.right) << row.replacement;
        EXPECT_NEAR(line->position().y, row.lineAfter, 1e-3f) << row.replacement;
        EXPECT_FLOAT_EQ(line->position().z, 0.0f) << row.replacement;
        EXPECT_EQ(rockets(run.scene()).size(), 6u) << row.replacement;
    }
    // The course counter wraps after six: it reads 1 after the sixth replacement and 2 after this
    // seventh. The two side counters read 2 at both moments, so they are not running totals.
    EXPECT_EQ(controller->olusturmaCizgiSayaci, 2);
    EXPECT_EQ(controller->roketSoldakiSayac, 2);
    EXPECT_EQ(controller->roketSagdakiSayac, 2);
}

TEST_F(GameCourse, AClimberFarAboveIsCaughtUpOneReplacementPerStep) {
    for (int k = 1; k <= 8; ++k) {
        // The climber is put back each time, so it stays above the line for all eight steps; the
        // line ends at 19.446 + 8 * 1.35 = 30.246.
        climberAt(60.0f);
        EXPECT_NEAR(line->position().y, 19.446f + 1.35f * static_cast<float>(k), 1e-3f) << k;
        EXPECT_EQ(rockets(run.scene()).size(), 6u) << k;
        if (k == 6) {
            EXPECT_EQ(controller->olusturmaCizgiSayaci, 1);
            EXPECT_EQ(controller->roketSoldakiSayac, 2);
            EXPECT_EQ(controller->roketSagdakiSayac, 2);
        }
    }
}

TEST_F(GameCourse, ASlotWhoseRocketIsAlreadyGoneIsRefilledAsUsual) {
    run.scene().destroy(FizikAlgoritma3::destroyClonea.get());
    // Lets the removal take effect while the climber is still below the line, so the slot is seen
    // empty before the pass refills it.
    run.frames(1);
    ASSERT_EQ(FizikAlgoritma3::destroyClonea.get(), nullptr);
    climberAt(19.5f);
    ASSERT_NE(FizikAlgoritma3::destroyClonea.get(), nullptr);
    EXPECT_NEAR(FizikAlgoritma3::destroyClonea.get()->position().y, 23.496f, 1e-3f);
}

struct RigCourse : ::testing::Test, ClimbRig {
    void SetUp() override { step(); }
};

TEST_F(RigCourse, RightColumnCopiesAreMirroredToTheCourseSizeAndLeftOnesKeepTheTemplates) {
    // The rig's templates have their own scale of 0.5.
    for (int k = 0; k < 12; ++k) {
        place(0.0f, 100.0f);
        step();
    }
    int left = 0, right = 0;
    for (SceneObject* o : rockets(engine.scene())) {
        const Vec3 s = o->localScale();
        if (o->position().x == kRightX) {
            ++right;
            // The right column gets a fixed size in place of the template's 0.5, with x negative
            // to mirror it; the left column keeps 0.5.
            EXPECT_FLOAT_EQ(s.x, -0.3798615f);
            EXPECT_FLOAT_EQ(s.y, 0.3798615f);
            EXPECT_FLOAT_EQ(s.z, 0.3798615f);
        } else {
            ++left;
            EXPECT_FLOAT_EQ(o->position().x, kLeftX);
            EXPECT_FLOAT_EQ(s.x, 0.5f);
            EXPECT_FLOAT_EQ(s.y, 0.5f);
        }
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
}

TEST_F(RigCourse, TheFiveTemplatesAreDrawnAboutEquallyAndNothingElse) {
    std::map<std::string, int> counts;
    for (int k = 0; k < 1000; ++k) {
        // A thousand replacements raise the line by 1350, so a height of 10000 keeps the climber
        // above it throughout.
        place(0.0f, 10000.0f);
        step();
        SceneObject* newest = rockets(engine.scene()).back();
        ++counts[newest->templateName()];
        // All six draw fields are checked after every step, including those of slots the step did
        // not refill.
        for (int n : {controller->randomRoketOlustura, controller->randomRoketOlusturb,
                      controller->randomRoketOlusturc, controller->randomRoketOlusturd,
                      controller->randomRoketOlusture, controller->randomRoketOlusturf}) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 5);
        }
    }
    ASSERT_EQ(counts.size(), 5u);
    for (const auto& [name, count] : counts) {
        // An even draw gives 200 of each. The standard deviation is about 13, so a margin of 50
        // tolerates chance but not a skewed draw.
        EXPECT_GT(count, 150) << name;
        EXPECT_LT(count, 250) << name;
    }
}

TEST_F(RigCourse, ACourseCounterOutsideOneToSixStopsTheCourse) {
    // Seven matches no slot, so the step must leave both the line and the counter as they are,
    // even with the climber far above.
    controller->olusturmaCizgiSayaci = 7;
    const float y = line->position().y;
    place(0.0f, 100.0f);
    step();
    EXPECT_FLOAT_EQ(line->position().y, y);
    EXPECT_EQ(controller->olusturmaCizgiSayaci, 7);
}

TEST(CourseAcrossLoads, TheNewSceneOverwritesEveryHandleWithItsOwnRockets) {
    GameRun run;
    run.frames(1);
    // The handles are class-wide and outlive the scene, so the old identity is saved as a number
    // before the reload overwrites them.
    const std::uint64_t before = FizikAlgoritma3::destroyClonea.id();
    run.command("call OyunYoneticisi.YenidenBaslat");
    // The first frame ends with the new scene being created; the second lets it run.
    run.frames(2);
    const ObjectHandle* handles[] = {&FizikAlgoritma3::destroyClonea, &FizikAlgoritma3::destroyCloneb,
                                     &FizikAlgoritma3::destroyClonec, &FizikAlgoritma3::destroyCloned,
                                     &FizikAlgoritma3::destroyClonee, &FizikAlgoritma3::destroyClonef};
    for (const ObjectHandle* h : handles) EXPECT_NE(h->get(), nullptr);
    EXPECT_NE(FizikAlgoritma3::destroyClonea.id(), before);
    EXPECT_EQ(rockets(run.scene()).size(), 6u);
}

}  // namespace

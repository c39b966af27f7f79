// The earlier course ("--course earlier"): the earlier climber controller with its placement of
// two grid rows at a time, and the four opening rockets of the two lowest rows. Run on the real
// game scene, and the opening rockets also on a scene of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "camera/YeniKameraTakip.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "course/IlkDortRandom.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// The x of the two columns and the scale of a rocket. The right column uses -kSize on x, which
// mirrors it.
constexpr float kLeftX = -0.325f;
constexpr float kRightX = 0.7369f;
constexpr float kSize = 0.3798615f;

struct Rocket {
    std::string templateName;
    float x, y, sx, sy;
};

// Accepts exactly R1 to R5. The length is checked first, which keeps the two index reads in range
// and refuses names such as R10.
bool isRocketTemplate(const std::string& name) {
    return name.size() == 2 && name[0] == 'R' && name[1] >= '1' && name[1] <= '5';
}

// The rockets standing, lowest first (left before right at one height).
std::vector<Rocket> rocketsOf(Scene& scene) {
    std::vector<Rocket> out;
    for (SceneObject* o : scene.objects()) {
        // Destroyed objects can still be listed for a while, so they are left out by their pending
        // mark.
        if (o->destroyPending() || !isRocketTemplate(o->templateName())) continue;
        const Vec3 p = o->position();
        const Vec3 s = o->localScale();
        out.push_back({o->templateName(), p.x, p.y, s.x, s.y});
    }
    // Height alone gives a definite order for grid rockets: a right one stands 1.35, half a row,
    // above its left neighbour. The tests therefore read the result as left, right, left, right,
    // going up.
    std::sort(out.begin(), out.end(), [](const Rocket& a, const Rocket& b) { return a.y < b.y; });
    return out;
}

struct EarlierCourse : ::testing::Test {
    GameRun run{{.course = "earlier"}};
    // Dereferences without a check, so it needs a climber that carries the earlier controller, as
    // the first test establishes.
    OyununFizigi& controller() { return *run.object("Karakter")->get<OyununFizigi>(); }
    float spawnPointY() { return run.object("olusturmaNoktasi")->position().y; }
};

TEST_F(EarlierCourse, TheClimberCarriesTheEarlierControllerAndNotTheCurrentOne) {
    SceneObject* climber = run.object("Karakter");
    ASSERT_NE(climber, nullptr);
    EXPECT_NE(climber->get<OyununFizigi>(), nullptr);
    EXPECT_EQ(climber->get<FizikAlgoritma3>(), nullptr);
    EXPECT_EQ(run.find("olusturmaCizgi"), nullptr);
    EXPECT_EQ(controller().ortaNokta, 0.2f);
    EXPECT_EQ(spawnPointY(), 17.421f);
    // The dump lists class-wide values under "Class.member". Read before any frame, they are the
    // values at launch, and an empty handle appears as null.
    const Json cw = run.dump()["classWide"];
    EXPECT_EQ(cw["OyununFizigi.uzaklikY"], 2.7f);
    EXPECT_EQ(cw["OyununFizigi.soldakiYNoktasi"], 15.396f);
    EXPECT_EQ(cw["OyununFizigi.e"], 0);
    EXPECT_TRUE(cw["OyununFizigi.clone"].is_null());
}

TEST_F(EarlierCourse, TheOpeningRocketsFillRowsZeroAndOneInTheFirstFrameAndNeverAgain) {
    EXPECT_TRUE(rocketsOf(run.scene()).empty());
    run.frames(1);
    const std::vector<Rocket> r = rocketsOf(run.scene());
    ASSERT_EQ(r.size(), 4u);
    // The template names stay empty because they are drawn at random; they are compared with the
    // script's own draws below. The heights are 15.396 and 15.396 + 2.7, with the right rockets
    // 1.35 higher.
    const std::array<Rocket, 4> expected{{{"", kLeftX, 15.396f, kSize, kSize},
                                          {"", kRightX, 16.746f, -kSize, kSize},
                                          {"", kLeftX, 18.096f, kSize, kSize},
                                          {"", kRightX, 19.446f, -kSize, kSize}}};
    auto& opening = *run.object("IlkDortRandom")->get<IlkDortRandom>();
    // Listed as lower left, lower right, upper left, upper right, the same order as the sorted
    // rockets. A 3 in the second place means that the lower right rocket came from R3.
    const std::array<int, 4> draws{opening.RandomDeger, opening.RandomDegerb, opening.RandomDegerc,
                                   opening.RandomDegerd};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].templateName, "R" + std::to_string(draws[i])) << i;
        EXPECT_FLOAT_EQ(r[i].x, expected[i].x) << i;
        EXPECT_NEAR(r[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(r[i].sx, expected[i].sx) << i;
        EXPECT_FLOAT_EQ(r[i].sy, expected[i].sy) << i;
    }
    EXPECT_EQ(opening.a, 1);
    run.frames(20);
    EXPECT_EQ(rocketsOf(run.scene()).size(), 4u);
}

// Index 0 is the lower of the two rows placed together, index 1 the upper. spawnAfter is the
// height of the spawn point once the placement is done.
struct Placement {
    int number;
    float left[2], right[2];
    float spawnAfter;
};

// Rows 0 and 1 are taken by the opening rockets, so the first placement starts at row 2: 15.396 +
// 2 * 2.7 = 20.796. Two rows are 5.4 high, which moves the spawn point from 17.421 to 22.821, and
// so on for each line of the table.
TEST_F(EarlierCourse, EachPlacementPutsTheNextTwoRowsAndRaisesTheSpawnPointFivePointFour) {
    run.frames(1);
    // The camera holds still, so that no rocket leaves the view (and is cleaned up) while counting.
    run.object("Kamera")->get<YeniKameraTakip>()->startLimmit = 1e9f;
    // Far above every trigger line: one placement per physics step, not more.
    run.command("set-position Karakter 0.2 100");
    const Placement table[] = {{1, {20.796f, 23.496f}, {22.146f, 24.846f}, 22.821f},
                               {2, {26.196f, 28.896f}, {27.546f, 30.246f}, 28.221f},
                               {3, {31.596f, 34.296f}, {32.946f, 35.646f}, 33.621f}};
    for (const Placement& p : table) {
        run.frames(1);
        const std::vector<Rocket> r = rocketsOf(run.scene());
        ASSERT_EQ(r.size(), 4u + 4u * p.number) << p.number;
        // New rockets stand above all the earlier ones, so the last four of the sorted list are
        // this placement. The size assertion before it keeps the index from running below zero.
        const Rocket* row = &r[r.size() - 4];
        EXPECT_FLOAT_EQ(row[0].x, kLeftX);
        EXPECT_NEAR(row[0].y, p.left[0], 1e-4f) << p.number;
        EXPECT_FLOAT_EQ(row[1].x, kRightX);
        EXPECT_NEAR(row[1].y, p.right[0], 1e-4f) << p.number;
        EXPECT_FLOAT_EQ(row[1].sx, -kSize);
        EXPECT_NEAR(row[2].y, p.left[1], 1e-4f) << p.number;
        EXPECT_NEAR(row[3].y, p.right[1], 1e-4f) << p.number;
        EXPECT_FLOAT_EQ(row[3].sx, -kSize);
        EXPECT_NEAR(spawnPointY(), p.spawnAfter, 1e-4f) << p.number;
        EXPECT_EQ(run.object("olusturmaNoktasi")->position().x, 0.0f);
        // The handle holds the lower row's left rocket of the last placement.
        SceneObject* clone = OyununFizigi::clone.get();
        ASSERT_NE(clone, nullptr);
        EXPECT_NEAR(clone->position().y, p.left[0], 1e-4f);
        EXPECT_EQ(clone->position().x, kLeftX);
    }
    // The opening and three placements have filled rows 0 to 7, which leaves 8 and 9 as the next
    // pair.
    EXPECT_EQ(controller().roketIlkSayac, 8);
    EXPECT_EQ(controller().roketIkinciSayac, 9);
}

// Being at the same height must not count as having passed the spawn point.
TEST_F(EarlierCourse, AClimberLevelWithTheSpawnPointPlacesNothing) {
    run.frames(1);
    SceneObject* climber = run.object("Karakter");
    // Held exactly level for the step: the body is put back before every frame.
    for (int i = 0; i < 5; ++i) {
        climber->setPosition({0.45f, 17.421f, 0.0f});
        // The velocity is cleared too, as the speed gained in one step would otherwise carry the
        // body off the line in the next.
        climber->get<PhysicsBody>()->setVelocity({0.0f, 0.0f});
        run.frames(1);
    }
    EXPECT_EQ(rocketsOf(run.scene()).size(), 4u);
    EXPECT_EQ(spawnPointY(), 17.421f);
}

TEST_F(EarlierCourse, TheSpaceKeyRemovesTheLastPlacedLowerLeftRocketAndNothingBeforeThere) {
    run.frames(1);
    run.command("key space");
    run.frames(2);
    EXPECT_EQ(rocketsOf(run.scene()).size(), 4u);  // no placement yet: nothing to remove

    // 20 lies above the spawn point at 17.421 but below 22.821, where the first placement moves
    // it, so exactly one placement follows: 4 + 4 = 8 rockets.
    run.command("set-position Karakter 0.45 20");
    run.frames(1);
    ASSERT_EQ(rocketsOf(run.scene()).size(), 8u);
    SceneObject* clone = OyununFizigi::clone.get();
    ASSERT_NE(clone, nullptr);
    // The dump shows a filled handle as the name of its object.
    EXPECT_EQ(run.dump()["classWide"]["OyununFizigi.clone"], clone->name());
    run.command("key space");
    run.frames(1);
    EXPECT_EQ(OyununFizigi::clone.get(), nullptr);
    const std::vector<Rocket> r = rocketsOf(run.scene());
    ASSERT_EQ(r.size(), 7u);
    // 20.796 is the left place of row 2, the lower row of that placement. The count alone would
    // not show which of the eight was removed.
    for (const Rocket& rocket : r) EXPECT_FALSE(rocket.x == kLeftX && std::abs(rocket.y - 20.796f) < 1e-3f);
    EXPECT_TRUE(run.dump()["classWide"]["OyununFizigi.clone"].is_null());
    // A second press has nothing left to remove.
    run.command("key space");
    run.frames(2);
    EXPECT_EQ(rocketsOf(run.scene()).size(), 7u);
}

TEST_F(EarlierCourse, TheDirectionButtonsDriveTheEarlierController) {
    run.frames(1);
    run.command("press SagButonu");
    run.frames(3);
    EXPECT_EQ(controller().b, 0);  // the climber was on a ladder: the request jumped at once
    EXPECT_GE(controller().ziplamaSayaci, 2);
    // Called by name, past the button, so both ways of reaching the controller are covered.
    run.command("call OyununFizigi.SolaGitme");
    run.frames(1);
    EXPECT_EQ(controller().b, 2);  // left of the middle line a left request waits
}

// `stored` is the character number in the store, `raised` the animator parameter expected to be 1
// for it.
struct CharacterCase {
    int stored;
    const char* raised;  // nullptr: none
};

// 0 leads to the same parameter as 1, and 1 to 15 have one each. 16 and -1 lie just outside and
// raise none, yet must not stop the climb.
TEST_F(EarlierCourse, ClimbingRaisesTheChosenCharactersParameter) {
    const CharacterCase cases[] = {{0, "K1"},   {1, "K1"},     {7, "K7"},
                                   {15, "K15"}, {16, nullptr}, {-1, nullptr}};
    for (const CharacterCase& c : cases) {
        GameRun r{{.course = "earlier"}};
        // Written before this run's first frame, so the whole climb happens with the chosen
        // number.
        r.store().setInt("secilenKarakterNo", c.stored);
        r.frames(10);
        const auto& params = r.object("Karakter")->get<Animator>()->parameters();
        // Goes through all parameters, so that a second one raised by mistake fails as well.
        for (const auto& [name, value] : params)
            EXPECT_EQ(value, c.raised && name == c.raised ? 1.0f : 0.0f) << c.stored << " " << name;
        // The climb goes on either way.
        EXPECT_GT(r.object("Karakter")->position().y, 15.05f) << c.stored;
    }
}

TEST_F(EarlierCourse, CoinsAddOneEachAndAMeteorStoresTheGameOverFlag) {
    run.store().setInt("coinDegeri", 41);
    run.frames(1);
    SceneObject* climber = run.object("Karakter");
    const Template* coin = run.scene().findTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    const Vec3 at = climber->position();
    // All three coins appear right on the climber and are collected within one frame: 41 + 3 = 44.
    for (int i = 0; i < 3; ++i) run.scene().instantiate(*coin, {at.x, at.y});
    run.frames(1);
    EXPECT_EQ(run.store().getInt("coinDegeri"), 44);
    EXPECT_EQ(run.store().getInt("oyunBitti"), 0);
    const Template* meteor = run.scene().findTemplate("meteor");
    ASSERT_NE(meteor, nullptr);
    // The position is read again, because the climber has moved on since `at` was taken.
    run.scene().instantiate(*meteor, {climber->position().x, climber->position().y + 0.1f});
    run.frames(1);
    EXPECT_EQ(run.store().getInt("oyunBitti"), 1);
    // The meteor must leave the coins alone.
    EXPECT_EQ(run.store().getInt("coinDegeri"), 44);
}

TEST(EarlierCourseBot, TheBuiltInPlayerClimbsAHundredUnits) {
    GameRun run{{.course = "earlier"}};
    installBot(run.app());
    // Gives up after 30000 frames, ten minutes at 50 frames a second. The loop also ends when the
    // bot reports that it has finished, so the check below decides whether the height was really
    // reached.
    for (int i = 0; i < 30000 && YuksekSkor::skor < 100.0f && !run.app().botFinished; ++i) run.frames(1);
    EXPECT_GE(YuksekSkor::skor, 100.0f);
}

// The opening rockets on a scene of their own, with templates of another size.

struct OpeningRockets : ::testing::Test {
    // The engine is built from the store and the log, so they have to be declared before it:
    // members are constructed in this order and destroyed in reverse.
    Log log;
    Store store;
    Engine engine{store, log};
    IlkDortRandom* opening = nullptr;
    void SetUp() override {
        // Class-wide values outlive a single test; without the reset, what another test left in
        // them would carry over.
        OyununFizigi::classWide().reset();
        // The builder runs at each load of scene 0, so `opening` afterwards points to the newest
        // script and must not be used before the first load.
        engine.registerScene(0, "Oyun", [this](Scene& s) {
            for (int n = 1; n <= 5; ++n)
                s.addTemplate({"R" + std::to_string(n), [](SceneObject& root) {
                                   // Deliberately unlike kSize, so that a scale kept from the
                                   // template can be told from one that the script has set.
                                   root.setLocalScale({0.5f, 0.5f, 0.5f});
                                   root.add<SpriteRenderer>("rockets/R1", 1.0f, 3.0f);
                               }});
            opening = &s.create("IlkDortRandom").add<IlkDortRandom>();
            opening->R1 = s.findTemplate("R1");
            opening->R2 = s.findTemplate("R2");
            opening->R3 = s.findTemplate("R3");
            opening->R4 = s.findTemplate("R4");
            opening->R5 = s.findTemplate("R5");
        });
    }
};

TEST_F(OpeningRockets, RightOnesGetTheFixedMirroredSizeLeftOnesKeepTheTemplatesEvenAtTimeScaleZero) {
    engine.loadSceneNow(0);
    // With game time standing still, the rockets must appear all the same: placing them depends on
    // the frame, not on time passing.
    engine.setTimeScale(0.0f);
    engine.frame(0.02);
    const std::vector<Rocket> r = rocketsOf(engine.scene());
    ASSERT_EQ(r.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2 == 1;
        EXPECT_FLOAT_EQ(r[i].sx, right ? -kSize : 0.5f) << i;
        EXPECT_FLOAT_EQ(r[i].sy, right ? kSize : 0.5f) << i;
    }
}

TEST_F(OpeningRockets, EveryLoadDrawsAFreshSetFromAllFiveTemplates) {
    // seen[i][n] counts how often place i drew template n; column 0 stays unused because the draws
    // start at 1. With 200 even draws from five templates the mean is 40 and the standard
    // deviation about 5.7, so the limit of 15 lies more than four deviations below it and chance
    // hardly ever trips it.
    std::array<std::array<int, 6>, 4> seen{};
    for (int load = 0; load < 200; ++load) {
        engine.loadSceneNow(0);
        engine.frame(0.02);
        ASSERT_EQ(rocketsOf(engine.scene()).size(), 4u);
        const std::array<int, 4> draws{opening->RandomDeger, opening->RandomDegerb, opening->RandomDegerc,
                                       opening->RandomDegerd};
        for (int i = 0; i < 4; ++i) {
            // Asserted rather than expected, because the draw is used as an index right after: a
            // value outside the row would write past the array.
            ASSERT_GE(draws[i], 1);
            ASSERT_LE(draws[i], 5);
            ++seen[i][draws[i]];
        }
    }
    // Each of the four places draws every template now and then (about 40 times in 200).
    for (int i = 0; i < 4; ++i)
        for (int n = 1; n <= 5; ++n) EXPECT_GT(seen[i][n], 15) << i << " R" << n;
}

}  // namespace

TEST_F(EarlierCourse, RocketsThatTheViewHasLeftBelowAreRemoved) {
    run.frames(2);
    ASSERT_EQ(rocketsOf(run.scene()).size(), 4u);
    // The camera rises past all four (each is seen), then far above them: none is seen again.
    run.object("Kamera")->get<YeniKameraTakip>()->startLimmit = 1e9f;
    // 18 lies amid the four heights, 15.396 to 19.446. The count after this stop shows that
    // rockets in view stay; the jump to 200 is what removes them.
    run.object("Kamera")->setPosition({0.2f, 18.0f, -10.0f});
    run.frames(2);
    ASSERT_EQ(rocketsOf(run.scene()).size(), 4u);
    run.object("Kamera")->setPosition({0.2f, 200.0f, -10.0f});
    run.frames(2);
    EXPECT_TRUE(rocketsOf(run.scene()).empty());
}

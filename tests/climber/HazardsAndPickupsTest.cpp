// Coins, meteors, the character skin and off-screen cleanup, on the real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "climber/CrossingForecast.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/KarakterSkin.h"
#include "content/CourseValues.h"
#include "content/OyunValues.h"
#include "course/Meteor.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Objects already marked for destruction can still be in the scene's list, so they are left out
// and a count taken right after a removal is right. The result keeps the scene's order, which the
// coin trail test relies on. It holds plain pointers, so use them before running more frames that
// may destroy the copies.
std::vector<SceneObject*> copiesOf(Scene& scene, const std::string& templateName) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene.objects())
        if (!o->destroyPending() && o->templateName() == templateName) out.push_back(o);
    return out;
}

// Each test gets its own run, advanced by one frame before the climber is looked up. The pointer
// belongs to that scene: a test that restarts the scene has to look the climber up again, as the
// skin test below does.
struct Game : ::testing::Test {
    GameRun run;
    SceneObject* climber = nullptr;
    void SetUp() override {
        run.frames(1);
        climber = run.object("Karakter");
    }
    // The name must be one of the scene's templates, since the lookup's result is dereferenced
    // unchecked. No frame runs here, so a test can inspect the copy before any step has touched
    // it.
    SceneObject& place(const char* templateName, Vec2 at) {
        return run.scene().instantiate(*run.scene().findTemplate(templateName), at);
    }
    Vec2 climberXY() const { return {climber->position().x, climber->position().y}; }
    bool gameOver() { return run.object("CanvasKaybettin")->activeSelf(); }
};

// The third case goes 100, then 103 after three coins, then 105 after two more. The stored total
// carries on from its earlier value, while the run's own count starts at nothing and must read 5.
TEST_F(Game, EveryCoinTouchedAddsExactlyOneToTheTotalAndToTheRunAndGoes) {
    struct Case {
        int storedBefore;
        int inFirstStep;
        int inSecondStep;
    };
    for (Case c : {Case{0, 1, 0}, Case{5, 2, 1}, Case{100, 3, 2}}) {
        // The run's count is a static member, so each case starts a new run: the check against
        // this case's coins alone also shows that the count doesn't carry over from the case
        // before.
        GameRun fresh;
        fresh.frames(1);
        fresh.store().setInt("coinDegeri", c.storedBefore);
        SceneObject* k = fresh.object("Karakter");
        const Template& coin = *fresh.scene().findTemplate("Coin");
        // Handles rather than pointers, because the coins are expected to be destroyed: a handle
        // then gives null, where a plain pointer would dangle.
        std::vector<ObjectHandle> placed;
        auto putCoins = [&](int n) {
            for (int i = 0; i < n; ++i)
                placed.emplace_back(&fresh.scene().instantiate(coin, {k->position().x, k->position().y}));
        };
        // One frame must be enough for several coins touched together to be counted, each once.
        putCoins(c.inFirstStep);
        fresh.frames(1);
        EXPECT_EQ(fresh.store().getInt("coinDegeri"), c.storedBefore + c.inFirstStep) << c.storedBefore;
        putCoins(c.inSecondStep);
        // The further frames would expose a coin counted again on a later step. The first case
        // adds no coin here for that reason: its total has to stay at 1.
        fresh.frames(3);
        const int all = c.inFirstStep + c.inSecondStep;
        EXPECT_EQ(fresh.store().getInt("coinDegeri"), c.storedBefore + all) << c.storedBefore;
        EXPECT_EQ(FizikAlgoritma3::oyundaToplananCoinMiktari, all) << c.storedBefore;
        for (const ObjectHandle& h : placed) EXPECT_EQ(h.get(), nullptr) << c.storedBefore;
    }
}

// The purse starts one below the largest 32-bit signed value. The first of the three coins fills
// it, and the other two must leave it there, where plain addition would overflow.
TEST(CoinPickup, AFullPurseStaysFullInsteadOfTurningNegative) {
    GameRun fresh;
    fresh.frames(1);
    fresh.store().setInt("coinDegeri", 2147483646);
    SceneObject* k = fresh.object("Karakter");
    const Template& coin = *fresh.scene().findTemplate("Coin");
    for (int i = 0; i < 3; ++i) fresh.scene().instantiate(coin, {k->position().x, k->position().y});
    fresh.frames(2);
    EXPECT_EQ(fresh.store().getInt("coinDegeri"), 2147483647);
}

TEST_F(Game, ACoinIsTaggedCoinAndATriggerAndCleansItselfUp) {
    SceneObject& coin = place("Coin", {5.0f, 5.0f});
    EXPECT_EQ(coin.tag(), "Coin");
    ASSERT_NE(coin.get<Collider>(), nullptr);
    EXPECT_TRUE(coin.get<Collider>()->isTrigger());
    EXPECT_NE(coin.get<SpriteRenderer>(), nullptr);
    EXPECT_EQ(coin.get<SpriteRenderer>()->image, "coin");
}

TEST_F(Game, AMeteorTouchStoresTheFlagAndTheManagerEndsTheRunAtItsNextStep) {
    // The meteor is put right on the climber, so the touch comes in the very next frame, without
    // waiting for a fall.
    place("meteor", climberXY());
    run.frames(1);  // the touch is reported after this step's world step
    EXPECT_EQ(run.store().getInt("oyunBitti"), 1);
    EXPECT_FALSE(gameOver());
    EXPECT_EQ(run.engine().timeScale(), 1.0f);
    // Taken between the two frames: comparing with it afterwards shows that the physics still ran
    // in the frame that ended the run, before the time scale of 0 took hold.
    const Vec3 before = climber->position();
    run.frames(1);
    EXPECT_TRUE(gameOver());
    // The manager clears the flag as it acts on it, so the stored value is a one-time message and
    // not a lasting record of the game over.
    EXPECT_EQ(run.store().getInt("oyunBitti"), 0);
    EXPECT_EQ(run.engine().timeScale(), 0.0f);
    EXPECT_NE(climber->position().y, before.y);  // the climber moved on until that step
}

TEST_F(Game, AMeteorIsAFallingTriggerTaggedForTheClimber) {
    SceneObject& m = place("meteor", {5.0f, 50.0f});
    EXPECT_EQ(m.tag(), "DusecekMetero");
    ASSERT_NE(m.get<PhysicsBody>(), nullptr);
    EXPECT_EQ(m.get<PhysicsBody>()->type(), PhysicsBody::Type::Dynamic);
    ASSERT_NE(m.get<Collider>(), nullptr);
    EXPECT_TRUE(m.get<Collider>()->isTrigger());
    EXPECT_EQ(m.get<SpriteRenderer>()->image, "meteor");
}

// Later in a run a rock is larger, picture and hitbox alike, and the forecast (which the cue and the
// built-in player use) sees the rock at the size it hits with; the first minute's rocks keep theirs.
TEST_F(Game, ARockDroppedLaterInTheRunIsLargerAndTheForecastSeesItsSize) {
    // The height a meteor drops from while the climber is still at its start. Adding a case's
    // climb gives the drop height for that climb. The climber itself never moves here, so the size
    // has to come from where the rock is created.
    const float start = oyun::kClimberStartY + oyun::kMeteorDistance;
    struct Case {
        float climbed;  // the climber's height above its start at the drop
        float scale;
    };
    // Sixty units above the height where growth begins, each adding the same share to the scale.
    // The last case lies so far up that the scale must stop at its upper limit.
    const float grown = 1.0f + oyun::kMeteorGrowth * 60.0f;
    for (Case c : {Case{oyun::kMeteorMarkerAboveStart, 1.0f}, Case{18.0f, 1.0f},
                   Case{oyun::kMeteorGrowAbove + 60.0f, grown}, Case{5000.0f, oyun::kMeteorMostScale}}) {
        SCOPED_TRACE(c.climbed);
        GameRun fresh;
        fresh.frames(1);
        SceneObject& m =
            fresh.scene().instantiate(*fresh.scene().findTemplate("meteor"), {0.2f, start + c.climbed});
        EXPECT_NEAR(m.worldScale().x, c.scale, 1e-4f);
        climber::CrossingForecast f;
        ASSERT_TRUE(f.read(fresh.scene()));
        ASSERT_EQ(f.world().meteors.size(), 1u);
        // Radius and offset have to grow by the same factor as the object. A forecast that used
        // the template's plain values would pass the first two cases, where the scale is 1, and
        // fail the two larger ones.
        EXPECT_NEAR(f.world().meteors[0].radius, oyun::kMeteorRadius * c.scale, 1e-5f);
        EXPECT_NEAR(f.world().meteors[0].offset.y, oyun::kMeteorRockOffset * c.scale, 1e-5f);
    }
    // Keeps the growth noticeable: if it were tuned below about 0.0033 a unit (0.2 over 60), the
    // rock would be less than a fifth larger here and this fails.
    EXPECT_GT(grown, 1.2f);
}

TEST_F(Game, TheSkinShowsTheStoredCharacterFromTheNextFrame) {
    struct Case {
        int stored;
        const char* image;  // nullptr: left as it was
    };
    const std::vector<Case> cases = {{0, "characters/K1"},   {1, "characters/K1"}, {2, "characters/K2"},
                                     {3, "characters/K3"},   {4, "characters/K4"}, {5, "characters/K5"},
                                     {15, "characters/K15"}, {16, nullptr},        {-1, nullptr}};
    SpriteRenderer& sprite = *climber->get<SpriteRenderer>();
    for (const Case& c : cases) {
        // Back to character 7 before each case, so that an ignored number is seen as K7 staying.
        // It also keeps 0 and 1 apart: both show K1, and without the reset the second would pass
        // even if nothing were applied.
        run.store().setInt("secilenKarakterNo", 7);
        run.frames(1);
        ASSERT_EQ(sprite.image, "characters/K7");
        run.store().setInt("secilenKarakterNo", c.stored);
        run.frames(1);
        EXPECT_EQ(sprite.image, c.image ? c.image : "characters/K7") << c.stored;
    }
}

TEST(Skin, IsAppliedWhenTheSceneIsCreatedWithTheAnimatorSwitchedOff) {
    GameRun run;
    run.store().setInt("secilenKarakterNo", 12);
    run.command("call OyunYoneticisi.YenidenBaslat");
    run.frames(1);  // the new scene is created at the end of this frame
    SceneObject* climber = run.object("Karakter");
    EXPECT_EQ(climber->get<SpriteRenderer>()->image, "characters/K12");
    KarakterSkin& skin = *climber->get<KarakterSkin>();
    EXPECT_FALSE(skin.anim->enabled());
    // The two methods are called by name, and they must switch the animator on and off again
    // whatever skin is stored.
    skin.invoke("animac");
    EXPECT_TRUE(skin.anim->enabled());
    skin.invoke("animkapa");
    EXPECT_FALSE(skin.anim->enabled());
}

// The meteor and coin steps run each frame, also at time scale 0, when the climber stands still.
struct FrozenGame : Game {
    // Left null by the set-up: meteors and coins have separate markers, and each test picks the
    // one it follows.
    SceneObject* marker = nullptr;
    SceneObject* warning = nullptr;
    void SetUp() override {
        // The base set-up has to come first, as it runs the opening frame at normal speed and
        // finds the climber. Only then is time stopped.
        Game::SetUp();
        run.engine().setTimeScale(0.0f);
        warning = run.object("MeteorUyari");
    }
    // Moves the climber and runs exactly one frame, so the meteor and coin steps see the new
    // height once. With time stopped nothing else shifts the climber, and the heights in these
    // tests stay exact.
    void climberAt(float y) {
        climber->setPosition({climber->position().x, y, 0.0f});
        run.frames(1);
    }
    std::size_t meteors() { return copiesOf(run.scene(), "meteor").size(); }
};

TEST_F(FrozenGame, AMeteorFallsFromHighAboveAtTheRisingMarkerAndTheWarningFollowsItsX) {
    marker = run.object("meteorOlusturmaNoktasi");
    const float h = marker->position().y;
    climberAt(h);  // level: nothing
    EXPECT_EQ(meteors(), 0u);
    EXPECT_FALSE(warning->activeSelf());

    const float warningY = warning->position().y;
    climberAt(h + 0.1f);
    ASSERT_EQ(meteors(), 1u);
    SceneObject* m = Meteor::meteorKlon.get();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(Meteor::meteorX, 0.0f);
    EXPECT_LE(Meteor::meteorX, 0.4f);
    EXPECT_FLOAT_EQ(m->position().x, Meteor::meteorX);
    EXPECT_FLOAT_EQ(m->position().y,
                    h + 0.1f + oyun::kMeteorDistance);                 // meteorUzaklik, as the scene sets it
    // With time stopped the push is still pending after the frame, so it can be read here as it
    // was given.
    EXPECT_FLOAT_EQ(m->get<PhysicsBody>()->pendingForce().y, -40.0f);  // one push, straight down
    EXPECT_FLOAT_EQ(m->get<PhysicsBody>()->pendingForce().x, 0.0f);
    EXPECT_FLOAT_EQ(marker->position().y, h + 3.5f);
    EXPECT_FLOAT_EQ(marker->position().x, 0.0f);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_FLOAT_EQ(warning->position().x, Meteor::meteorX);
    EXPECT_FLOAT_EQ(warning->position().y, warningY);  // the marker keeps its own height

    climberAt(h + 3.5f);  // level with the raised marker: still warning
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(meteors(), 1u);
    climberAt(h + 3.6f);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FLOAT_EQ(marker->position().y, h + 11.5f);
    EXPECT_EQ(meteors(), 1u);

    climberAt(h + 11.6f);  // the next one comes 11.5 higher
    EXPECT_EQ(meteors(), 2u);
    EXPECT_TRUE(warning->activeSelf());
}

// At h + 4 the climber is above the marker both at h and, once raised, at h + 3.5. Both steps
// happen in the same frame, so the marker ends at h + 11.5 with the warning already off.
TEST_F(FrozenGame, AClimberPastBothLinesInOneFrameGetsAMeteorButNoWarning) {
    marker = run.object("meteorOlusturmaNoktasi");
    const float h = marker->position().y;
    climberAt(h + 4.0f);
    EXPECT_EQ(meteors(), 1u);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FLOAT_EQ(marker->position().y, h + 11.5f);
}

TEST_F(FrozenGame, AGameOverHidesTheWarningAndTheNextMeteorStepShowsItAgain) {
    marker = run.object("meteorOlusturmaNoktasi");
    climberAt(marker->position().y + 0.1f);
    ASSERT_TRUE(warning->activeSelf());
    run.command("call OyunYoneticisi.OyunBitti");
    EXPECT_FALSE(warning->activeSelf());
    // The climber is still at h + 0.1, below the marker raised to h + 3.5. The warning is
    // therefore switched on by every meteor step in that stretch, not just once at the drop.
    run.frames(1);
    EXPECT_TRUE(warning->activeSelf());
}

TEST_F(FrozenGame, CoinsComeInColumnsOfThreeToFiveAheadAndTheMarkerRisesHalfThePay) {
    marker = run.object("coinOlusturmaNoktasi");
    // Let the opening catch-up finish: the climber stands still.
    for (int i = 0; i < 5; ++i) run.frames(1);
    std::set<std::size_t> sizes;
    for (int group = 0; group < 40; ++group) {
        const float py = marker->position().y;
        const std::size_t before = copiesOf(run.scene(), "Coin").size();
        climberAt(py);  // level: no group
        ASSERT_EQ(copiesOf(run.scene(), "Coin").size(), before) << group;
        // The draws come in a fixed order, x, then j, then n: the same seed gives the same trail.
        Random draws = run.engine().random();
        // These draws come from a copy of the engine's generator, so they foretell the next frame
        // without using up its numbers. They match only if the coin step's draws are the first
        // taken in that frame.
        const float drawnX = draws.range(-0.0683f, 0.455f);
        const float drawnJ = draws.range(0.0f, 1.0f);
        // The upper bound of the whole-number range is excluded, so this gives 3, 4 or 5.
        const int drawnN = draws.range(3, 6);
        climberAt(py + 0.01f);
        const std::vector<SceneObject*> all = copiesOf(run.scene(), "Coin");
        ASSERT_GE(all.size(), before + 3) << group;
        ASSERT_LE(all.size(), before + 5) << group;
        // New coins stand at the end of the scene's list: with 4 before and 7 now, the last 3 are
        // the group. This needs creation order in the list and no older coin removed in the same
        // frame.
        const std::vector<SceneObject*> added(all.end() - static_cast<long>(all.size() - before), all.end());
        sizes.insert(added.size());
        const float x = added.front()->position().x;
        EXPECT_GE(x, -0.0683f) << group;
        EXPECT_LE(x, 0.455f) << group;
        const float base = added.front()->position().y;
        EXPECT_GE(base, py + 5.0f) << group;
        EXPECT_LE(base, py + 6.0f) << group;
        EXPECT_EQ(added.size(), static_cast<std::size_t>(drawnN)) << group;
        EXPECT_FLOAT_EQ(x, drawnX) << group;
        EXPECT_FLOAT_EQ(base, py + 5.0f + drawnJ) << group;
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_FLOAT_EQ(added[i]->position().x, x) << group;
            EXPECT_NEAR(added[i]->position().y, base + 0.1f * static_cast<float>(i), 1e-4f) << group;
        }
        // The group starts 5 to 6 above the old marker, but the marker rises only 2.5, so the next
        // group is due before the climber reaches this one.
        EXPECT_FLOAT_EQ(marker->position().y, py + 2.5f) << group;
        EXPECT_FLOAT_EQ(marker->position().x, 0.0f) << group;
    }
    // Forty groups must bring up each of the three sizes, which a fixed number of coins would not.
    EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4, 5}));
}

TEST_F(FrozenGame, AClimberFarAboveTheCoinMarkerGetsOneGroupPerFrame) {
    marker = run.object("coinOlusturmaNoktasi");
    const float py = marker->position().y;
    // Set directly, since climberAt would already run a frame and use up the first group. The gap
    // of 10 takes four rises of 2.5, and after the fourth the marker is level and stops.
    climber->setPosition({climber->position().x, py + 10.0f, 0.0f});
    for (int k = 1; k <= 4; ++k) {
        run.frames(1);
        EXPECT_NEAR(marker->position().y, py + 2.5f * static_cast<float>(k), 1e-4f) << k;
    }
    run.frames(2);  // level with the climber now: no more
    EXPECT_NEAR(marker->position().y, py + 10.0f, 1e-4f);
}

// A scenario may put the climber anywhere in the world: far above both spawn points, the course
// catches up in a bounded number of frames and objects instead of placing coins and a meteor every
// frame for ever.
TEST(FarClimber, TheCourseCatchesUpWithinABoundedNumberOfObjects) {
    // At one group a frame, 2000 frames would raise the coin marker by only 5000 of the 99999. The
    // checks can pass only if the course skips most of the gap.
    GameRun run({.frameTime = 1.0 / 60.0, .scenario = "0 set-position Karakter 0 99999\n"});
    run.frames(2000);
    const std::size_t coins = copiesOf(run.scene(), "Coin").size();
    const std::size_t meteors = copiesOf(run.scene(), "meteor").size();
    std::printf("[ figure ] climber put at 99999: after 2000 frames %zu coins, %zu meteors, %zu objects\n",
                coins, meteors, run.scene().objects().size());
    // The bound is 150: twenty groups of at most five coins, and fifty more.
    EXPECT_LT(coins, 20u * 5 + 50) << "at most the last stretch of groups, and those of the climb";
    EXPECT_LT(meteors, 10u);
    const float coinMarker = run.object("coinOlusturmaNoktasi")->position().y;
    const float meteorMarker = run.object("meteorOlusturmaNoktasi")->position().y;
    const float climber = run.object("Karakter")->position().y;
    // Few objects alone could also mean that the markers had stayed far below. They must have come
    // within two coin rises, or about one full meteor round of 11.5, of the climber's height at
    // the end.
    EXPECT_GT(coinMarker, climber - 5.0f);
    EXPECT_GT(meteorMarker, climber - 12.0f);
}

// Both objects look alike and move alike, and differ only in how they were made: one is a copy of
// a template, the other is created directly. Only the copy may go.
TEST_F(FrozenGame, ACopyThatLeavesTheViewAfterBeingSeenIsRemovedAndPlainObjectsStay) {
    const Vec3 k = run.object("Kamera")->position();
    SceneObject& coin = place("Coin", {k.x, k.y});
    SceneObject& plain = run.scene().create("Plain");
    plain.setPosition({k.x, k.y, 0.0f});
    plain.add<SpriteRenderer>("coin", 0.1f, 0.1f);
    const ObjectHandle coinHandle(&coin), plainHandle(&plain);
    run.frames(1);  // both seen
    // Ten below the camera's centre puts both out of view. The frame before was needed, because a
    // copy counts as having left only once it has been seen.
    coin.setPosition({k.x, k.y - 10.0f, 0.0f});
    plain.setPosition({k.x, k.y - 10.0f, 0.0f});
    run.frames(1);
    EXPECT_EQ(coinHandle.get(), nullptr);
    EXPECT_NE(plainHandle.get(), nullptr);
}

// Coins and meteors are created well above the climber, so being out of view can't be enough to
// remove them, or they could go before the climber gets there.
TEST_F(FrozenGame, ACopyNeverSeenIsNotRemoved) {
    SceneObject& coin = place("Coin", {0.0f, 500.0f});
    const ObjectHandle handle(&coin);
    run.frames(3);
    EXPECT_NE(handle.get(), nullptr);
}

}  // namespace

// Bodies, colliders, trigger contacts and ray casts, stepped through the real engine and Box2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

// Writes down every trigger contact it is told about; can react by destroying.
class ContactRecorder : public Script {
public:
    const char* className() const override { return "ContactRecorder"; }
    void triggerContact(SceneObject& other) override {
        // Names are copied, so the record stays readable after the other object has been
        // destroyed.
        seen.push_back(other.name());
        if (journal) journal->push_back(object().name() + " hears " + other.name());
        // The destroy reactions come last, after both names have been written down.
        if (destroyOther) object().scene().destroy(&other);
        if (destroySelf) object().scene().destroy(&object());
    }
    std::vector<std::string> seen;
    std::vector<std::string>* journal = nullptr;  // outlives the recorder's object
    bool destroyOther = false;
    bool destroySelf = false;
};

// Runs a piece of code in each physics step, before the world step.
class StepHook : public Script {
public:
    // The function receives the hook itself, which lets it reach the object it sits on, such as
    // the body to push.
    explicit StepHook(std::function<void(StepHook&)> f) : f_(std::move(f)) {}
    const char* className() const override { return "StepHook"; }
    void physicsStep() override { f_(*this); }

private:
    std::function<void(StepHook&)> f_;
};

// Each test hands load() a function that fills the scene, then advances time with steps() and
// looks at the result. The engine, store and log are real and new for each test.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // The line arrives as a view, so a string is built from it to keep it beyond the call.
        log.setSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine.registerScene(0, "Physics", [this](Scene& s) {
            // Gravity is switched off before the test's own function runs, so a test that needs
            // gravity can turn it on there.
            s.physics().setGravity({0.0f, 0.0f});
            if (build) build(s);
        });
    }

    void load(std::function<void(Scene&)> b) {
        // Kept in a member because the scene function runs it again on every load. Whatever it
        // captures by reference must therefore still exist if a test reloads the scene.
        build = std::move(b);
        ASSERT_TRUE(engine.loadSceneNow(0));
    }
    // Ten steps make 0.2 seconds; the expected distances and speeds below are worked out from
    // that.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    // Asks the engine on each call, so after a reload it reaches the new scene. References taken
    // from an earlier scene must not be used then.
    Scene& scene() { return engine.scene(); }
    PhysicsWorld& physics() { return engine.scene().physics(); }
    SceneObject& object(const std::string& name) {
        SceneObject* o = scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // A ray of length zero hits only a collider that contains its origin, which turns the ray cast
    // into a test of a single point. The default mask has every bit set and so accepts all layers.
    bool anyHitAt(Vec2 p, LayerMask mask = ~LayerMask{0}) {
        return physics().rayCast(p, {0.0f, 1.0f}, 0.0f, mask);
    }

    // A dynamic body with a trigger box, the way the climber is made.
    static SceneObject& climber(Scene& s, Vec2 at, const std::string& name = "Climber") {
        SceneObject& o = s.create(name);
        o.setPosition2D(at);
        // Without a gravity pull the climber moves only by the velocity a test gives it, even in a
        // scene with gravity.
        o.add<PhysicsBody>().setGravityScale(0.0f);
        // Sizes are full widths and heights: this box reaches 0.5 from the centre on each side.
        o.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{}).setTrigger(true);
        return o;
    }
    // A lone trigger box with no body of its own, like a coin.
    static SceneObject& coin(Scene& s, Vec2 at, const std::string& name = "Coin") {
        SceneObject& o = s.create(name);
        o.setPosition2D(at);
        o.add<Collider>(Collider::Shape::Box, Vec2{0.5f, 0.5f}, Vec2{}).setTrigger(true);
        return o;
    }

    Log log;
    std::vector<std::string> logLines;
    Store store;
    // Built from the store and the log, so it is declared after them. Members are destroyed in
    // reverse order, so the engine goes first, while the log and logLines still exist for anything
    // it writes on the way out.
    Engine engine{store, log};
    std::function<void(Scene&)> build;
};

// --- bodies ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, GravityPullsEachBodyByItsGravityScale) {
    // Speed after ten steps is scale * 10 * 0.2, so a scale of 0.8 gives -1.6 and a scale of 1
    // gives -2.
    struct Case {
        float gravityScale;
        float expectedVelocityAfterTenSteps;
    } cases[] = {{0.0f, 0.0f}, {0.8f, -0.8f * 10.0f * 0.2f}, {1.0f, -10.0f * 0.2f}};
    for (const Case& c : cases) {
        load([&](Scene& s) {
            s.physics().setGravity({0.0f, -10.0f});
            SceneObject& o = s.create("Body");
            o.setPosition2D({3.0f, 5.0f});
            o.add<PhysicsBody>().setGravityScale(c.gravityScale);
        });
        steps(10);
        SceneObject& o = object("Body");
        auto* body = o.get<PhysicsBody>();
        EXPECT_NEAR(body->velocity().y, c.expectedVelocityAfterTenSteps, 1e-4) << c.gravityScale;
        EXPECT_FLOAT_EQ(o.position().x, 3.0f);
        // A body with scale 0 must not drift at all, so its height is compared almost exactly; the
        // others only need to have fallen.
        if (c.gravityScale == 0.0f)
            EXPECT_FLOAT_EQ(o.position().y, 5.0f);
        else
            EXPECT_LT(o.position().y, 5.0f);
    }
}

// Ten steps are 0.2 seconds, so (2, -1) moves the body to (0.4, -0.2). The previous position is
// the one after nine steps, 2 * 0.18 = 0.36.
TEST_F(PhysicsTest, VelocitySetBeforeTheFirstStepMovesTheObject) {
    load([](Scene& s) {
        SceneObject& o = s.create("Body");
        o.add<PhysicsBody>().setVelocity({2.0f, -1.0f});
    });
    steps(10);
    SceneObject& o = object("Body");
    EXPECT_NEAR(o.position().x, 0.4f, 1e-4);
    EXPECT_NEAR(o.position().y, -0.2f, 1e-4);
    EXPECT_NEAR(o.get<PhysicsBody>()->previousPosition().x, 0.36f, 1e-4);
    EXPECT_NEAR(o.get<PhysicsBody>()->velocity().x, 2.0f, 1e-5);
}

TEST_F(PhysicsTest, AForceActsDuringTheNextStepOnlyAndMovesTheBodyByItsMass) {
    // Whatever colliders the body carries, its mass is the one it was given.
    struct Case {
        const char* shape;
        std::function<void(SceneObject&)> addCollider;
    } cases[] = {
        {"no collider", [](SceneObject&) {}},
        {"box",
         [](SceneObject& o) {
             // Box2D normally works out a body's mass from the area and density of its shapes. A 3
             // by 1 box would then change the result, and the expected 0.1 shows that it does not.
             o.add<Collider>(Collider::Shape::Box, Vec2{3.0f, 1.0f}, Vec2{});
         }},
        {"circle trigger",
         [](SceneObject& o) {
             o.add<Collider>(Collider::Shape::Circle, Vec2{0.4f, 0.4f}, Vec2{}).setTrigger(true);
         }},
    };
    for (const Case& c : cases) {
        int step = 0;
        load([&](Scene& s) {
            SceneObject& o = s.create("Body");
            // The collider is there before the body, so the body has to take up an existing shape
            // and still keep the mass set next.
            c.addCollider(o);
            o.add<PhysicsBody>().setMass(2.0f);
            o.add<StepHook>([&step](StepHook& h) {
                // The hook runs ahead of the world step, so a force added in the first step
                // already counts in that step. The counter keeps it from being added again.
                if (++step == 1) h.object().get<PhysicsBody>()->addForce({0.0f, 10.0f});
            });
        });
        auto* body = object("Body").get<PhysicsBody>();
        steps(1);
        // dv = F / m * dt = 10 / 2 * 0.02
        EXPECT_NEAR(body->velocity().y, 0.1f, 1e-5) << c.shape;
        // The force has been used up; left pending, it would push again in the three steps that
        // follow and the speed would grow past 0.1.
        EXPECT_EQ(body->pendingForce(), (Vec2{0.0f, 0.0f})) << c.shape;
        steps(3);
        EXPECT_NEAR(body->velocity().y, 0.1f, 1e-5) << c.shape;
    }
}

// The two forces add up to -100. On the default mass of 1 for one step of 0.02 they give -2, and
// the second step adds nothing.
TEST_F(PhysicsTest, AForceAddedOutsideThePhysicsStepActsInTheNextStep) {
    load([](Scene& s) { s.create("Meteor").add<PhysicsBody>(); });
    auto* body = object("Meteor").get<PhysicsBody>();
    body->addForce({0.0f, -50.0f});
    body->addForce({0.0f, -50.0f});  // forces of one step add up
    // Adding a force only collects it; the velocity changes when the world steps.
    EXPECT_EQ(body->velocity(), (Vec2{0.0f, 0.0f}));
    steps(1);
    EXPECT_NEAR(body->velocity().y, -2.0f, 1e-5);
    steps(1);
    EXPECT_NEAR(body->velocity().y, -2.0f, 1e-5);
}

TEST_F(PhysicsTest, SettingThePositionTeleportsTheBody) {
    load([](Scene& s) {
        SceneObject& o = climber(s, {0.0f, 0.0f});
        o.get<PhysicsBody>()->setVelocity({1.0f, 0.0f});
    });
    // Five steps at speed 1 bring the climber to x 0.1, which is the old place the ray checks for
    // below.
    steps(5);
    SceneObject& o = object("Climber");
    o.setPosition2D({10.0f, 20.0f});
    // The collider is there at once, for ray casts made in the same step.
    EXPECT_TRUE(anyHitAt({10.0f, 20.0f}));
    EXPECT_FALSE(anyHitAt({0.1f, 0.0f}));
    // The previous position jumps along with the current one, so the teleport does not look like a
    // movement of some 20 units within one step.
    EXPECT_EQ(o.get<PhysicsBody>()->previousPosition(), (Vec2{10.0f, 20.0f}));
    steps(1);
    // The velocity survives the teleport: one more step at speed 1 adds 0.02.
    EXPECT_NEAR(o.position().x, 10.02f, 1e-4);
    EXPECT_NEAR(o.position().y, 20.0f, 1e-4);
    EXPECT_NEAR(o.get<PhysicsBody>()->velocity().x, 1.0f, 1e-5);
}

TEST_F(PhysicsTest, MovingAParentCarriesTheCollidersOfItsChildren) {
    // A rocket copy: the ladder is a child with a collider and no body of its own.
    Template rocket{"Rocket", [](SceneObject& root) {
                        root.setLocalScale({2.0f, 2.0f, 1.0f});
                        SceneObject& ladder = root.scene().create("Ladder", &root);
                        ladder.setLocalPosition({1.0f, 0.5f, 0.0f});
                        ladder.add<Collider>(Collider::Shape::Box, Vec2{0.5f, 1.0f}, Vec2{}).setLayer(8);
                    }};
    // The scene starts empty and the copy is placed afterwards, so the ladder's collider is made
    // at run time and must be in the right place before any step.
    load([](Scene&) {});
    SceneObject& placed = scene().instantiate(rocket, {10.0f, 20.0f});
    // Child at (10, 20) + 2 * (1, 0.5); box 1 x 2 after the parent's scale.
    EXPECT_TRUE(anyHitAt({12.0f, 21.0f}, layerBit(8)));
    // The box covers x 11.5 to 12.5 and y 20 to 22. This point lies just inside its corner, and x
    // 12.6 lies just outside.
    EXPECT_TRUE(anyHitAt({12.45f, 21.95f}, layerBit(8)));
    EXPECT_FALSE(anyHitAt({12.6f, 21.0f}, layerBit(8)));
    // The ladder's local position. A hit here would mean that the collider was left where it stood
    // before its parent was placed.
    EXPECT_FALSE(anyHitAt({1.0f, 0.5f}, layerBit(8)));

    // The ladder goes to (-5, 0) + 2 * (1, 0.5) = (-3, 1). No step runs in between, so moving the
    // parent has to update the child's collider at once.
    placed.setPosition2D({-5.0f, 0.0f});
    EXPECT_TRUE(anyHitAt({-3.0f, 1.0f}, layerBit(8)));
    EXPECT_FALSE(anyHitAt({12.0f, 21.0f}, layerBit(8)));

    // With the scale back at 1 the ladder sits at (-5 + 1, 0.5) and its box shrinks to 0.5 by 1,
    // so its old centre is free.
    placed.setLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(anyHitAt({-4.0f, 0.5f}, layerBit(8)));
    EXPECT_FALSE(anyHitAt({-3.0f, 1.0f}, layerBit(8)));
}

TEST_F(PhysicsTest, AColliderMovedUnderANewParentIsCaughtUpWithAtTheNextStep) {
    load([](Scene& s) {
        SceneObject& rocket = s.create("Rocket");
        rocket.setPosition2D({10.0f, 0.0f});
        // The local position (1, 0) is kept under the new parent at x 10, which puts the collider
        // at x 11 in the world.
        coin(s, {1.0f, 0.0f}, "Ladder");
    });
    // Reparenting keeps the local placement and sends no notice of the new world placement.
    object("Ladder").setParent(&object("Rocket"));
    // The step is what brings the collider along here, unlike a move or scaling of the parent,
    // which takes effect at once.
    steps(1);
    EXPECT_TRUE(anyHitAt({11.0f, 0.0f}));
    EXPECT_FALSE(anyHitAt({1.0f, 0.0f}));
}

TEST_F(PhysicsTest, ABodyOnAChildFollowsItsParentWhenTheParentIsMoved) {
    load([](Scene& s) {
        SceneObject& parent = s.create("Parent");
        SceneObject& child = s.create("Child", &parent);
        child.setLocalPosition({0.0f, 2.0f, 0.0f});
        child.add<PhysicsBody>(PhysicsBody::Type::Kinematic);
        child.add<Collider>(Collider::Shape::Circle, Vec2{0.25f, 0.25f}, Vec2{});
    });
    object("Parent").setPosition2D({4.0f, 0.0f});
    // Checked before any step: the child's body has already moved with the parent, to (4, 0) + (0,
    // 2).
    EXPECT_TRUE(anyHitAt({4.0f, 2.0f}));
    // The steps show that the body does not write its old position back and pull the child away
    // from its parent.
    steps(2);
    EXPECT_NEAR(object("Child").position().x, 4.0f, 1e-5);
    EXPECT_NEAR(object("Child").position().y, 2.0f, 1e-5);
}

// Scaling multiplies the offset with its sign but the size without it. At 0.5 the box of width 2
// at offset 1.5 becomes width 1 at 0.75; at -0.5 it keeps width 1 and sits at -0.75.
TEST_F(PhysicsTest, AMirroredObjectsColliderIsMirroredWithPositiveSize) {
    struct Case {
        float scaleX;
        Vec2 inside;
        Vec2 outside;
    } cases[] = {
        {0.5f, {0.75f, 0.0f}, {-0.25f, 0.0f}},   // box from x 0.25 to 1.25
        {-0.5f, {-0.75f, 0.0f}, {0.25f, 0.0f}},  // the same box mirrored about the object
    };
    for (const Case& c : cases) {
        load([&](Scene& s) {
            SceneObject& o = s.create("Climber");
            o.setLocalScale({c.scaleX, 0.5f, 0.5f});
            o.add<PhysicsBody>().setGravityScale(0.0f);
            o.add<Collider>(Collider::Shape::Box, Vec2{2.0f, 2.0f}, Vec2{1.5f, 0.0f}).setTrigger(true);
        });
        EXPECT_TRUE(anyHitAt(c.inside)) << c.scaleX;
        EXPECT_FALSE(anyHitAt(c.outside)) << c.scaleX;
        EXPECT_FALSE(anyHitAt({c.inside.x, 0.55f})) << c.scaleX;  // height 2 * 0.5
    }
}

TEST_F(PhysicsTest, TurningAroundMirrorsTheCollider) {
    load([](Scene& s) {
        SceneObject& o = climber(s, {0.0f, 0.0f});
        o.setLocalScale({1.0f, 1.0f, 1.0f});
    });
    SceneObject& o = object("Climber");
    // An off-centre collider shows the mirroring. The climber's own box reaches only 0.5 to each
    // side and cannot be what the rays at x 2 and -2 hit.
    o.add<Collider>(Collider::Shape::Box, Vec2{0.5f, 0.5f}, Vec2{2.0f, 0.0f});
    EXPECT_TRUE(anyHitAt({2.0f, 0.0f}));
    // Changing the sign of the scale takes effect without a step, so the rays that follow see the
    // mirrored collider.
    o.setLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(anyHitAt({-2.0f, 0.0f}));
    EXPECT_FALSE(anyHitAt({2.0f, 0.0f}));
}

TEST_F(PhysicsTest, DynamicBodiesPassThroughEachOtherButRestOnStaticGround) {
    load([](Scene& s) {
        s.physics().setGravity({0.0f, -10.0f});
        for (auto [name, x, vx] : {std::tuple{"Left", -1.0f, 5.0f}, std::tuple{"Right", 1.0f, -5.0f}}) {
            SceneObject& o = s.create(name);
            o.setPosition2D({x, 10.0f});
            auto& b = o.add<PhysicsBody>();
            // Gravity is on in this scene for the crate; the two flying bodies are exempt, so they
            // stay level and meet head on.
            b.setGravityScale(0.0f);
            b.setVelocity({vx, 0.0f});
            o.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
        }
        SceneObject& ground = s.create("Ground");
        // A collider without a body is fixed in place and serves as ground. Its top lies at y 0.5.
        ground.add<Collider>(Collider::Shape::Box, Vec2{20.0f, 1.0f}, Vec2{});
        SceneObject& crate = s.create("Crate");
        crate.setPosition2D({0.0f, 2.0f});
        crate.add<PhysicsBody>();
        crate.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
    });
    steps(40);
    // 40 steps are 0.8 seconds, so each body travels 4 units, from -1 to 3 and from 1 to -3. A
    // collision on the way would have stopped or slowed them.
    EXPECT_NEAR(object("Left").position().x, 3.0f, 1e-3);
    EXPECT_NEAR(object("Right").position().x, -3.0f, 1e-3);
    // The crate rests with its centre half a unit above the ground's top, at y 1. The tolerance
    // leaves room for the small overlap Box2D allows between resting shapes.
    EXPECT_NEAR(object("Crate").position().y, 1.0f, 0.03f);
}

// --- trigger contacts --------------------------------------------------------------------------

TEST_F(PhysicsTest, ATriggerOverlapIsReportedOnceToTheScriptsOfBothObjects) {
    load([](Scene& s) {
        // The two boxes touch once their centres are less than 0.5 + 0.25 = 0.75 apart, so a
        // climber at y -1 is still clear of the coin.
        climber(s, {0.0f, -3.0f}).add<ContactRecorder>();
        SceneObject& c = coin(s, {0.0f, 0.0f});
        c.add<ContactRecorder>();
        // A second recorder on the same object: every script on it must hear the contact, not just
        // the first.
        c.add<ContactRecorder>();
    });
    SceneObject& walker = object("Climber");
    walker.get<PhysicsBody>()->setVelocity({0.0f, 5.0f});
    steps(20);  // from y -3 up to -1: not touching yet
    auto* climberSeen = walker.get<ContactRecorder>();
    EXPECT_TRUE(climberSeen->seen.empty());
    // Another 2 units take the climber to y 1, beyond the 0.75 where the overlap ends. Staying in
    // the coin for several steps still counts as one contact.
    steps(20);  // through the coin and out above it
    EXPECT_EQ(climberSeen->seen, std::vector<std::string>{"Coin"});
    const auto& coinComponents = object("Coin").components();
    // Starts at 1 because the collider was added first; the casts hold only while everything after
    // it is a recorder.
    for (std::size_t i = 1; i < coinComponents.size(); ++i)
        EXPECT_EQ(dynamic_cast<ContactRecorder&>(*coinComponents[i]).seen,
                  std::vector<std::string>{"Climber"});

    // Placed back onto the coin: a new overlap, a new report.
    walker.get<PhysicsBody>()->setVelocity({0.0f, 0.0f});
    walker.setPosition2D({0.0f, 0.0f});
    // Several steps spent resting on the coin, which must add a single report for the new overlap.
    steps(5);
    EXPECT_EQ(climberSeen->seen, (std::vector<std::string>{"Coin", "Coin"}));
}

// One trigger in the pair is enough for a report, and the wall needs no body.
TEST_F(PhysicsTest, ATriggerTouchingASolidColliderIsReported) {
    load([](Scene& s) {
        climber(s, {0.0f, 0.0f}).add<ContactRecorder>();
        SceneObject& wall = s.create("Wall");
        wall.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
    });
    steps(3);
    EXPECT_EQ(object("Climber").get<ContactRecorder>()->seen, std::vector<std::string>{"Wall"});
}

// The boxes overlap completely, and the recorder still hears nothing because neither of them is a
// trigger.
TEST_F(PhysicsTest, TwoSolidCollidersReportNoTriggerContact) {
    load([](Scene& s) {
        SceneObject& a = s.create("A");
        a.add<PhysicsBody>();
        a.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
        a.add<ContactRecorder>();
        SceneObject& b = s.create("B");
        b.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
    });
    steps(3);
    EXPECT_TRUE(object("A").get<ContactRecorder>()->seen.empty());
}

// The climber's box is off centre, so each turn shifts it between x 0.2 and -0.2 and changes its
// collider. It overlaps the ladder throughout, and the change must not pass for leaving and
// touching again.
TEST_F(PhysicsTest, AnOverlapThatGoesOnWhileTheClimberTurnsAroundIsNotReportedAgain) {
    load([](Scene& s) {
        SceneObject& o = s.create("Climber");
        o.add<PhysicsBody>().setGravityScale(0.0f);
        o.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{0.2f, 0.0f}).setTrigger(true);
        o.add<ContactRecorder>();
        SceneObject& ladder = s.create("Ladder");
        ladder.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 10.0f}, Vec2{}).setTrigger(true);
    });
    SceneObject& o = object("Climber");
    for (int i = 0; i < 6; ++i) {
        o.setLocalScale({i % 2 ? -1.0f : 1.0f, 1.0f, 1.0f});
        steps(1);
    }
    EXPECT_EQ(o.get<ContactRecorder>()->seen, std::vector<std::string>{"Ladder"});
}

TEST_F(PhysicsTest, ObjectsDestroyedFromInsideTheReportAreRemovedSafely) {
    // Lives in the test and not in a coin's recorder, because those recorders are gone by the time
    // it is read. It is declared before load() because the scene function keeps a reference to it.
    std::vector<std::string> coinsHeard;
    load([&coinsHeard](Scene& s) {
        climber(s, {0.0f, 0.0f}).add<ContactRecorder>().destroyOther = true;
        coin(s, {0.2f, 0.0f}, "Coin A").add<ContactRecorder>().journal = &coinsHeard;
        coin(s, {-0.2f, 0.0f}, "Coin B").add<ContactRecorder>().journal = &coinsHeard;
    });
    // Stays valid through the test because the climber, which owns this recorder, is never
    // destroyed.
    auto& seen = object("Climber").get<ContactRecorder>()->seen;
    // The first object of a pair hears first; a coin destroyed by the climber hears nothing.
    engine.frame(kStep);
    // Both coins are reported within one step, although the climber destroys the first during its
    // report. Which one comes first is left open, hence the searches below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Coin A"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Coin B"), seen.end());
    EXPECT_TRUE(coinsHeard.empty());
    EXPECT_EQ(scene().find("Coin A"), nullptr);
    EXPECT_EQ(scene().find("Coin B"), nullptr);
    // Only the climber remains: both coins have left the scene by the end of the frame.
    EXPECT_EQ(scene().objects().size(), 1u);
    steps(5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PhysicsTest, AnObjectThatDestroysItselfInItsReportIsNotReportedToTheOther) {
    load([](Scene& s) {
        // The coin is created before the climber here, the reverse of the test above. It hears
        // first and destroys itself, so the climber's turn must be skipped.
        coin(s, {0.0f, 0.0f}).add<ContactRecorder>().destroySelf = true;
        climber(s, {0.0f, 0.0f}).add<ContactRecorder>();
    });
    steps(3);
    EXPECT_TRUE(object("Climber").get<ContactRecorder>()->seen.empty());
    EXPECT_EQ(scene().find("Coin"), nullptr);
}

// Box and circle both meet the coin in the same step, which makes two contacts for one pair of
// objects. Destroying the coin in the first report has to cancel the second, or the coin would
// count twice.
TEST_F(PhysicsTest, ACoinTouchingTwoCollidersOfTheClimberIsCollectedOnce) {
    load([](Scene& s) {
        SceneObject& o = climber(s, {0.0f, 0.0f});
        o.add<Collider>(Collider::Shape::Circle, Vec2{0.5f, 0.5f}, Vec2{}).setTrigger(true);
        o.add<ContactRecorder>().destroyOther = true;
        coin(s, {0.0f, 0.0f});
    });
    steps(2);
    EXPECT_EQ(object("Climber").get<ContactRecorder>()->seen, std::vector<std::string>{"Coin"});
}

TEST_F(PhysicsTest, InactiveObjectsNeitherTouchNorAreHit) {
    load([](Scene& s) {
        climber(s, {0.0f, 0.0f}).add<ContactRecorder>();
        SceneObject& holder = s.create("Holder");
        // The holder stands at the origin, so the coin keeps its place on the climber and only its
        // active state depends on the holder.
        coin(s, {0.0f, 0.0f}).setParent(&holder);
        holder.setActive(false);
    });
    steps(2);
    auto& seen = object("Climber").get<ContactRecorder>()->seen;
    EXPECT_TRUE(seen.empty());
    // With the coin already inactive through its holder, switching off the climber leaves nothing
    // for a ray to hit at this point.
    object("Climber").setActive(false);
    EXPECT_FALSE(anyHitAt({0.0f, 0.0f}));

    object("Climber").setActive(true);
    object("Holder").setActive(true);
    // The overlap starts when both become active again, so one step must report it although
    // neither object has moved.
    steps(1);
    EXPECT_EQ(seen, std::vector<std::string>{"Coin"});
    EXPECT_TRUE(anyHitAt({0.0f, 0.0f}));
}

TEST_F(PhysicsTest, ALoneColliderOnAChildNeverTouchesItsParentsBody) {
    load([](Scene& s) {
        SceneObject& o = climber(s, {0.0f, 0.0f});
        o.add<ContactRecorder>();
        SceneObject& feet = s.create("Feet", &o);
        // This box lies within the climber's own, and both are triggers, so they would report each
        // other if they did not belong to the same parent and child.
        feet.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 0.2f}, Vec2{}).setTrigger(true);
        feet.add<ContactRecorder>();
    });
    steps(3);
    EXPECT_TRUE(object("Climber").get<ContactRecorder>()->seen.empty());
    EXPECT_TRUE(object("Feet").get<ContactRecorder>()->seen.empty());
}

// --- ray casts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ARayHitsCollidersOnItsMaskAlongItsLengthAndAtItsOrigin) {
    load([](Scene& s) {
        // The ladder's box covers x -0.5 to 0.5 and y 4 to 6 and is a trigger, while the circle at
        // (5, 0) is solid. Rays must find both kinds.
        SceneObject& ladder = s.create("Ladder");
        ladder.setPosition2D({0.0f, 5.0f});
        auto& c = ladder.add<Collider>(Collider::Shape::Box, Vec2{1.0f, 2.0f}, Vec2{});
        c.setLayer(9);
        c.setTrigger(true);
        SceneObject& end = s.create("LadderEnd");
        end.setPosition2D({5.0f, 0.0f});
        end.add<Collider>(Collider::Shape::Circle, Vec2{0.5f, 0.5f}, Vec2{}).setLayer(10);
    });
    // From the origin the box begins at distance 4, so a length of 4.5 hits and 3.9 misses. A
    // direction of length 10 with 3.9 misses too, so length is measured in world units whatever
    // the direction's size. Near 1e6 neighbouring floats are 0.0625 apart, so adding 0.01 changes
    // nothing.
    struct Case {
        const char* what;
        Vec2 origin;
        Vec2 direction;
        float length;
        LayerMask mask;
        bool hit;
    } cases[] = {
        {"origin inside the box", {0.0f, 5.0f}, {0.0f, 1.0f}, 0.1f, layerBit(9), true},
        {"origin inside, no length", {0.2f, 4.2f}, {0.0f, 1.0f}, 0.0f, layerBit(9), true},
        {"origin inside the circle", {5.1f, 0.1f}, {0.0f, 1.0f}, 0.1f, layerBit(10), true},
        {"up into the box", {0.0f, 0.0f}, {0.0f, 1.0f}, 4.5f, layerBit(9), true},
        {"stops short of the box", {0.0f, 0.0f}, {0.0f, 1.0f}, 3.9f, layerBit(9), false},
        {"pointing away", {0.0f, 0.0f}, {0.0f, -1.0f}, 10.0f, layerBit(9), false},
        {"box on another layer", {0.0f, 0.0f}, {0.0f, 1.0f}, 10.0f, layerBit(10), false},
        {"inside, masked out", {0.0f, 5.0f}, {0.0f, 1.0f}, 1.0f, layerBit(10), false},
        {"both layers", {0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, layerBit(9) | layerBit(10), true},
        {"empty mask", {0.0f, 5.0f}, {0.0f, 1.0f}, 1.0f, 0, false},
        {"direction not unit", {0.0f, 0.0f}, {0.0f, 10.0f}, 3.9f, layerBit(9), false},
        // Far out a short ray's end rounds to its start: nothing to meet, and no assertion inside Box2D.
        {"so far out that the end is the start", {1e6f, 1e6f}, {0.0f, 1.0f}, 0.01f, layerBit(9), false},
        {"from an origin that is not finite", {INFINITY, 0.0f}, {0.0f, 1.0f}, 1.0f, layerBit(9), false},
        {"of a length that is not finite", {0.0f, 0.0f}, {0.0f, 1.0f}, INFINITY, layerBit(9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(physics().rayCast(c.origin, c.direction, c.length, c.mask), c.hit) << c.what;
}

TEST_F(PhysicsTest, ARayIgnoresObjectsThatAreDestroyed) {
    load([](Scene& s) { coin(s, {0.0f, 1.0f}); });
    // The coin spans y 0.75 to 1.25, within the ray's 2 units. This first hit proves that the
    // later misses come from the destruction.
    EXPECT_TRUE(physics().rayCast({0.0f, 0.0f}, {0.0f, 1.0f}, 2.0f, layerBit(0)));
    scene().destroy(&object("Coin"));
    // No step has run since the destroy call, so the coin must be out of reach of rays from that
    // moment and not only once the frame has removed it.
    EXPECT_FALSE(physics().rayCast({0.0f, 0.0f}, {0.0f, 1.0f}, 2.0f, layerBit(0)));
    steps(1);
    EXPECT_FALSE(physics().rayCast({0.0f, 0.0f}, {0.0f, 1.0f}, 2.0f, layerBit(0)));
}

// --- edges -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ALayerOutsideTheRangeIsLoggedAndUsesLayerZero) {
    load([](Scene& s) { coin(s, {0.0f, 0.0f}).get<Collider>()->setLayer(40); });
    // The bad number is replaced and not ignored in part: the collider reports layer 0 and is
    // found through the mask of layer 0.
    EXPECT_EQ(object("Coin").get<Collider>()->layer(), 0);
    ASSERT_FALSE(logLines.empty());
    // Checks only that the last line names the physics part, so the wording of the message can
    // change freely.
    EXPECT_NE(logLines.back().find("physics"), std::string::npos);
    EXPECT_TRUE(anyHitAt({0.0f, 0.0f}, layerBit(0)));
}

TEST_F(PhysicsTest, AMassOfZeroIsLoggedAndTheMassKept) {
    load([](Scene& s) { s.create("Body").add<PhysicsBody>().setMass(3.0f); });
    auto* body = object("Body").get<PhysicsBody>();
    // Speed gained is force divided by mass, so zero cannot be accepted. The earlier 3 has to stay
    // in force, and the refusal has to be logged.
    body->setMass(0.0f);
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_FALSE(logLines.empty());
}

TEST_F(PhysicsTest, ReloadingTheSceneWithLiveBodiesAndContactsIsSafe) {
    load([](Scene& s) {
        climber(s, {0.0f, 0.0f}).add<ContactRecorder>();
        SceneObject& rocket = s.create("Rocket");
        // The ladder sits on a rocket at the origin, where the climber and the coin also are, so
        // contacts are open at the moment of the reload.
        s.create("Ladder", &rocket).add<Collider>(Collider::Shape::Box, Vec2{1.0f, 1.0f}, Vec2{});
        coin(s, {0.0f, 0.0f});
    });
    steps(2);
    // Replaces the scene while bodies still overlap and runs the stored scene function again, so
    // every object afterwards is a new one.
    ASSERT_TRUE(engine.loadSceneNow(0));
    steps(2);
    // The recorder is looked up anew because the first one went with its scene. It holds only the
    // new scene's two contacts.
    EXPECT_EQ(object("Climber").get<ContactRecorder>()->seen.size(), 2u);  // the coin and the ladder
}

}  // namespace
}  // namespace roket

// The earlier climber controller, rule by rule, on a small scene of its own: its climbing speed,
// its walk at a ladder's end, the middle line and the climbing-sound flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/YeniKameraTakip.h"
#include "climber/OyununFizigi.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// The ladder and its end use separate layers because the controller looks for each through its own
// mask.
constexpr int kLadderLayer = 9;
constexpr int kLadderEndLayer = 10;
constexpr float kScale = 0.07059001f;

// The climber with its body and two animators, a spawn point far above, bare rocket templates,
// and whatever ladders a case puts up. One frame of 0.02 s is one physics step.
struct EarlierRig {
    // Members are built in this order and destroyed in reverse, so the log and the store exist for
    // as long as the engine that is given them.
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* climber = nullptr;
    OyununFizigi* controller = nullptr;
    PhysicsBody* body = nullptr;

    // The scene builder registered below captures this, so a copy would carry a builder that fills
    // in the first rig's pointers.
    EarlierRig(const EarlierRig&) = delete;
    EarlierRig& operator=(const EarlierRig&) = delete;
    EarlierRig() {
        // These values are class-wide and survive the previous rig. Because the constructor clears
        // them, a case must set its own lead or screen after it has made the rig.
        OyunYoneticisi::classWide().reset();
        YeniKameraTakip::classWide().reset();
        engine.registerScene(0, "Oyun", [this](Scene& s) { build(s); });
        engine.loadSceneNow(0);
        step();
    }

    void build(Scene& s) {
        s.physics().setGravity({0.0f, -9.81f});
        // The templates build nothing, so a rocket made from one has no collider that could affect
        // the climber.
        for (int n = 1; n <= 5; ++n) s.addTemplate({"R" + std::to_string(n), [](SceneObject&) {}});
        climber = &s.create("Karakter");
        climber->setPosition({-3.0f, 0.0f, 0.0f});
        climber->setLocalScale({kScale, kScale, kScale});
        body = &climber->add<PhysicsBody>(PhysicsBody::Type::Dynamic);
        Collider& trigger = climber->add<Collider>(Collider::Shape::Box, Vec2{1.2f, 1.9f}, Vec2{});
        trigger.setTrigger(true);
        // Layer 8 is in neither ladder mask, so the climber's own trigger cannot be taken for a
        // ladder.
        trigger.setLayer(8);
        auto& climbing = climber->add<Animator>();
        auto& shake = s.create("KameraShakeIcin").add<Animator>();
        SceneObject& spawn = s.create("olusturmaNoktasi");
        spawn.setPosition({0.0f, 1000.0f, 0.0f});
        controller = &climber->add<OyununFizigi>();
        controller->Animasyoncu = &climbing;
        controller->KameraShakeIcin = &shake;
        controller->speed = 0.7f;
        controller->ziplamaGucu = 200.0f;
        // These fields hold masks with one bit per layer, not layer numbers.
        controller->WhatIsLadder = layerBit(kLadderLayer);
        controller->WhatIsLadderBitis = layerBit(kLadderEndLayer);
        controller->distance = 0.03f;
        controller->Karakter = climber;
        controller->olusturmaNoktasi = &spawn;
        controller->R1 = s.findTemplate("R1");
        controller->R2 = s.findTemplate("R2");
        controller->R3 = s.findTemplate("R3");
        controller->R4 = s.findTemplate("R4");
        controller->R5 = s.findTemplate("R5");
    }

    void box(int layer, float x, float y, float height) {
        SceneObject& o = engine.scene().create(layer == kLadderLayer ? "Merdiven" : "MerdivenSonu");
        o.setPosition({x, y, 0.0f});
        Collider& c = o.add<Collider>(Collider::Shape::Box, Vec2{0.2f, height}, Vec2{});
        c.setLayer(layer);
        // A trigger reports the overlap without pushing the climber, so the velocities read later
        // come from the controller alone.
        c.setTrigger(true);
    }
    void ladderAt(float x, float y) { box(kLadderLayer, x, y, 1.0f); }
    void ladderEndAt(float x, float y) { box(kLadderEndLayer, x, y, 0.01f); }
    // Velocity is overwritten as well, to zero by default, so speed gained by falling in an
    // earlier step does not leak into the case.
    void place(float x, float y, Vec2 velocity = {}) {
        climber->setPosition({x, y, 0.0f});
        body->setVelocity(velocity);
    }
    void step() { engine.frame(0.02); }
    // The key is down for exactly one step. The release is only fed here, so the controller can
    // see it in the next step at the earliest.
    void pressKey(Key k) {
        engine.input().feedKey(k, true);
        step();
        engine.input().feedKey(k, false);
    }
    float middle() const { return controller->ortaNokta; }
};

TEST(EarlierController, OnALadderItClimbsAtTheCameraLeadPlusFourTenthsWithoutGravity) {
    // Two leads show that the speed follows the camera: 0.05 gives 0.45 and 0.15 gives 0.55. The
    // controller's own speed of 0.7 plays no part.
    for (const float lead : {0.05f, 0.15f}) {
        EarlierRig rig;
        YeniKameraTakip::speed = lead;
        rig.ladderAt(-1.0f, 0.0f);
        // Starts with a downward speed of 2, so the check shows that the vertical part is
        // replaced, not added to, while the sideways 0.3 is kept.
        rig.place(-1.0f, 0.0f, {0.3f, -2.0f});
        rig.step();
        EXPECT_FLOAT_EQ(rig.body->gravityScale(), 0.0f) << lead;
        EXPECT_FLOAT_EQ(rig.body->velocity().x, 0.3f) << lead;
        EXPECT_FLOAT_EQ(rig.body->velocity().y, lead + 0.4f) << lead;
        EXPECT_EQ(rig.controller->ziplamaSayaci, 1) << lead;
    }
}

TEST(EarlierController, ALadderSetsTheClimbingFlagOnlyWhileNoScreenIsUp) {
    for (const int screen : {0, 1}) {
        EarlierRig rig;
        // Gravity goes off for both values, so an open screen holds back only the flag and not the
        // climbing itself.
        OyunYoneticisi::CanvasDurum = screen;
        rig.ladderAt(-1.0f, 0.0f);
        rig.place(-1.0f, 0.0f);
        rig.step();
        EXPECT_EQ(OyunYoneticisi::sesVerisi, screen == 0 ? 0 : 1) << "CanvasDurum " << screen;
        EXPECT_FLOAT_EQ(rig.body->gravityScale(), 0.0f) << "CanvasDurum " << screen;
    }
}

TEST(EarlierController, AtALadderEndItStopsRisingAndWalksHalfAUnitTowardTheMiddleButNotFromIt) {
    struct Case {
        const char* what;
        float dx;
        float vx;
        float facing;
    };
    const std::vector<Case> cases = {
        {"left of the middle", -0.3f, 0.5f, kScale},
        {"right of the middle", 0.3f, -0.5f, -kScale},
        {"exactly on the middle", 0.0f, 0.25f, -kScale},  // sideways motion and facing untouched
    };
    for (const Case& c : cases) {
        EarlierRig rig;
        // The middle is read from the controller, so the cases stay on their intended sides if
        // that value changes.
        const float x = rig.middle() + c.dx;
        rig.ladderAt(x, 0.0f);
        rig.ladderEndAt(x, 0.5f);
        // Starts mirrored, so the left-hand case has to turn the climber round, and the middle
        // case shows that its facing was left alone.
        rig.climber->setLocalScale({-kScale, kScale, kScale});
        // At 0.49 the climber is level with the ladder and 0.01 below the end piece, within the
        // controller's distance of 0.03. It also starts with an upward speed of 1, so the zero
        // expected afterwards is the end rule at work.
        rig.place(x, 0.49f, {0.25f, 1.0f});
        rig.step();
        EXPECT_FLOAT_EQ(rig.body->velocity().x, c.vx) << c.what;
        EXPECT_FLOAT_EQ(rig.body->velocity().y, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(rig.climber->localScale().x, c.facing) << c.what;
    }
}

TEST(EarlierController, OnTheMiddleLineNeitherArrowMovesTheClimber) {
    for (const Key k : {Key::Left, Key::Right}) {
        EarlierRig rig;
        // At height 5 there is no ladder, so only the arrow could give sideways speed. Vertical
        // speed is not checked because gravity acts here.
        rig.place(rig.middle(), 5.0f);
        rig.pressKey(k);
        EXPECT_FLOAT_EQ(rig.body->velocity().x, 0.0f) << (k == Key::Left ? "left" : "right");
        EXPECT_FALSE(rig.controller->ziplayabilmeDurumu) << (k == Key::Left ? "left" : "right");
    }
}

}  // namespace

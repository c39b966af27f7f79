/*
 * Builds a real engine with one scene and runs the chosen controller in it, so a test sees the
 * controller's effect on the body, the animators and the class-wide state. Construction registers
 * the scene and loads it, and the load calls build(), which fills the pointers. Tests then put up
 * ladders, place the climber and step. The controller's own start-up work waits for the first
 * step, so a test can still change its fields before that.
 */
#pragma once
// A small scene for a climber's controller alone (the current one, FizikAlgoritma3, or the earlier
// one, OyununFizigi): the climber with its body, trigger and two animators, a spawn line (the
// earlier controller's far above), five bare rocket templates (no colliders, own scale 0.5), and
// whatever ladders and ladder ends a test puts up. One frame of 0.02 s is one physics step.
#include <type_traits>

#include "camera/YeniKameraTakip.h"
#include "climber/FizikAlgoritma3.h"
#include "climber/OyununFizigi.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace roket::testing {

constexpr int kLadderLayer = 9;
constexpr int kLadderEndLayer = 10;
// Also the measure of facing: the tests expect +kScale on x when facing right and -kScale when
// facing left.
constexpr float kScale = 0.07059001f;

template <class Controller>
struct ClimberRig {
    static constexpr bool kCurrent = std::is_same_v<Controller, FizikAlgoritma3>;

    // The engine is built from references to the store and the log, so both must be declared
    // before it and outlive it.
    Log log;
    Store store;
    Engine engine{store, log};
    SceneObject* climber = nullptr;
    SceneObject* line = nullptr;
    Controller* controller = nullptr;
    PhysicsBody* body = nullptr;
    Animator* climbing = nullptr;
    Animator* shake = nullptr;

    // The scene callback captures this, and the engine refers to this rig's own members, so a copy
    // would point into the old rig.
    ClimberRig(const ClimberRig&) = delete;
    ClimberRig& operator=(const ClimberRig&) = delete;
    ClimberRig() {
        // These values are shared by the whole class and outlive a rig; without the resets one
        // test's coins, camera speed or screen state would leak into the next.
        Controller::classWide().reset();
        OyunYoneticisi::classWide().reset();
        YeniKameraTakip::classWide().reset();
        engine.registerScene(0, "Oyun", [this](Scene& s) { build(s); });
        engine.loadSceneNow(0);
    }

    void build(Scene& s) {
        // The expected falls rest on this: at gravity scale 0.8 one step from rest gives -9.81 *
        // 0.8 * 0.02, about -0.157.
        s.physics().setGravity({0.0f, -9.81f});
        for (int n = 1; n <= 5; ++n)
            s.addTemplate({"R" + std::to_string(n), [](SceneObject& root) {
                               root.setLocalScale({0.5f, 0.5f, 0.5f});
                           }});
        climber = &s.create("Karakter");
        climber->setPosition({-3.0f, 0.0f, 0.0f});
        climber->setLocalScale({kScale, kScale, kScale});
        body = &climber->add<PhysicsBody>(PhysicsBody::Type::Dynamic);
        Collider& trigger = climber->add<Collider>(Collider::Shape::Box, Vec2{1.2f, 1.9f}, Vec2{});
        trigger.setTrigger(true);
        trigger.setLayer(8);
        climbing = &climber->add<Animator>();
        SceneObject& shaker = s.create("KameraShakeIcin");
        shake = &shaker.add<Animator>();
        // The two controllers name their spawn line differently. The branch not taken is never
        // instantiated, so each controller needs only its own field.
        if constexpr (kCurrent) {
            line = &s.create("olusturmaCizgi");
            line->setPosition({3.0f, 0.0f, 0.0f});
        } else {
            line = &s.create("olusturmaNoktasi");
            line->setPosition({0.0f, 1000.0f, 0.0f});
        }
        controller = &climber->add<Controller>();
        controller->Animasyoncu = climbing;
        controller->KameraShakeIcin = shake;
        controller->speed = 0.7f;
        // A force, not a speed: one 0.02 s step of it adds 200 * 0.02 = 4 to the upward velocity.
        controller->ziplamaGucu = 200.0f;
        controller->WhatIsLadder = layerBit(kLadderLayer);
        controller->WhatIsLadderBitis = layerBit(kLadderEndLayer);
        // Reach of the ladder rays: with a ladder's bottom at -0.5, a climber at -0.529 touches it
        // and one at -0.54 does not.
        controller->distance = 0.03f;
        controller->Karakter = climber;
        if constexpr (kCurrent)
            controller->olusturmaCizgi = line;
        else
            controller->olusturmaNoktasi = line;
        controller->R1 = s.findTemplate("R1");
        controller->R2 = s.findTemplate("R2");
        controller->R3 = s.findTemplate("R3");
        controller->R4 = s.findTemplate("R4");
        controller->R5 = s.findTemplate("R5");
    }

    // A static trigger box on a layer, centred at (x, y).
    SceneObject& box(int layer, float x, float y, float width, float height) {
        SceneObject& o = engine.scene().create(layer == kLadderLayer ? "Merdiven" : "MerdivenSonu");
        o.setPosition({x, y, 0.0f});
        Collider& c = o.add<Collider>(Collider::Shape::Box, Vec2{width, height}, Vec2{});
        c.setLayer(layer);
        c.setTrigger(true);
        return o;
    }
    SceneObject& ladderAt(float x, float y) { return box(kLadderLayer, x, y, 0.2f, 1.0f); }
    // Only 0.01 high, so the band spans y - 0.005 to y + 0.005 and a jump can clear it in one
    // step.
    SceneObject& ladderEndAt(float x, float y) { return box(kLadderEndLayer, x, y, 0.2f, 0.01f); }

    // Leaving out the velocity stops the body, so no earlier motion carries over.
    void place(float x, float y, Vec2 velocity = {}) {
        climber->setPosition({x, y, 0.0f});
        body->setVelocity(velocity);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    // The key is down for exactly one step; the release is fed afterwards and counts from the next
    // frame.
    void pressKey(Key k) {
        engine.input().feedKey(k, true);
        step();
        engine.input().feedKey(k, false);
    }
    float middle() const { return controller->ortaNokta; }
    float facing() const { return climber->localScale().x; }
};

using ClimbRig = ClimberRig<FizikAlgoritma3>;

}  // namespace roket::testing

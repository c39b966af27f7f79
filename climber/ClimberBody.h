#pragma once
// The climber's body as both controllers drive it: the fields they share, the two upward ladder
// rays, the tuning (the climb's speed with the camera's), the climb step with its write-back, the
// rocket templates and the trigger contacts (a coin taken, a meteor's hit). Each controller adds
// its own course and its own middle line; the built-in player's forecast and the fairness bench
// read a climber through this one class.
#include <cstdint>

#include "climber/ClimbStep.h"
#include "platform/core/Math.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace roket {

class Animator;
class OyunYoneticisi;
class SceneObject;
struct Template;

namespace climber {

// What the two upward rays find from where the climber stands.
struct LadderRays {
    bool onLadder = false;
    bool atLadderEnd = false;
};

class ClimberBody : public Script {
public:
    OyunYoneticisi* oyunYonet = nullptr;
    Animator* Animasyoncu = nullptr;
    Animator* KameraShakeIcin = nullptr;
    float speed = 0.0f;
    float merdivenTirmanmaHizi = 0.4f;
    float ziplamaGucu = 0.0f;
    LayerMask WhatIsLadder = 0;
    LayerMask WhatIsLadderBitis = 0;
    float distance = 0.0f;
    SceneObject* kamera = nullptr;
    SceneObject* Karakter = nullptr;
    // The arrow buttons: an arrow key moves the climber only where a tap on its button would.
    SceneObject* sagButonu = nullptr;
    SceneObject* solButonu = nullptr;
    PhysicsBody* rb = nullptr;
    bool tirmanmaDurumu = true;
    bool ziplayabilmeDurumu = false;
    // The x that splits the course's two sides: each controller sets its own.
    float ortaNokta;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t ziplamaSayaci = 0;
    std::int32_t coinsayac = 0;
    const Template* R1 = nullptr;
    const Template* R2 = nullptr;
    const Template* R3 = nullptr;
    const Template* R4 = nullptr;
    const Template* R5 = nullptr;

    void physicsStep() override;
    void triggerContact(SceneObject& other) override;
    const OperationTable* operations() const override;

    void SagaGitme() { b = 1; }
    void SolaGitme() { b = 2; }

    // The rays cast up from `at` as long as `distance`, against the ladders and their ends.
    LadderRays raysAt(const PhysicsWorld& world, Vec2 at) const;
    // The rule's tuning: the middle, the run's speed, the climb's speed (the camera's speed plus
    // the controller's own) and the jump's force.
    ClimbTuning tuning() const;

protected:
    explicit ClimberBody(float middle) : ortaNokta(middle) {}

    // The controller's own course, laid before the climb each physics step.
    virtual void layCourse() = 0;
    // A coin was taken (before it is credited).
    virtual void coinTaken() {}
    // Rocket template 1 to 5 (null for another number).
    const Template* rocketTemplate(std::int32_t number) const;

private:
    void climb();
};

}  // namespace climber
}  // namespace roket

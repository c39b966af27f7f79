#pragma once
// The earlier climber controller: runs, jumps and climbs like the current one, but lays its own
// course two rows of the rocket grid at a time ahead of the climber, above the four opening rockets.
#include <cstdint>
#include <string_view>

#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"
#include "platform/physics/Physics.h"

namespace roket {

class Animator;
class OyunYoneticisi;
class SceneObject;
struct Template;

class OyununFizigi : public Script {
public:
    const char* className() const override { return "OyununFizigi"; }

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
    SceneObject* olusturmaNoktasi = nullptr;
    // The arrow buttons: an arrow key moves the climber only where a tap on its button would.
    SceneObject* sagButonu = nullptr;
    SceneObject* solButonu = nullptr;
    PhysicsBody* rb = nullptr;
    bool tirmanmaDurumu = true;
    bool ziplayabilmeDurumu = false;
    float uzaklikx = 0.85f;
    static float uzaklikY;
    float ortaNokta = 0.2f;
    float sagdakiXNoktasi = climber::kRightColumnX;
    float soldakiXNoktasi = climber::kLeftColumnX;
    static float soldakiYNoktasi;
    float sagdakiYNoktasi = soldakiYNoktasi + 0.5f * uzaklikY;
    float olusturmaNoktasiY = soldakiYNoktasi + uzaklikY * 3.0f * 0.25f;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 0;
    static std::int32_t e;
    std::int32_t ziplamaSayaci = 0;
    std::int32_t coinsayac = 0;
    float olusturmaSayaci = 2.6666667f;
    std::int32_t roketIlkSayac = 2;
    std::int32_t roketIkinciSayac = 3;
    const Template* R1 = nullptr;
    const Template* R2 = nullptr;
    const Template* R3 = nullptr;
    const Template* R4 = nullptr;
    const Template* R5 = nullptr;
    // The left-hand rocket of the lower row of the last placement.
    static ObjectHandle clone;

    static constexpr float kClimberScale = climber::kClimberScale;
    static constexpr float kRightRocketScale = climber::kRocketScale;

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void beforeFirstFrame() override;
    void physicsStep() override;
    void triggerContact(SceneObject& other) override;
    const OperationTable* operations() const override;

    void SagaGitme() { b = 1; }
    void SolaGitme() { b = 2; }

private:
    void placeRockets();
    const Template* rocket(int number) const;
    SceneObject* place(int number, float x, float y, bool mirrored);
};

}  // namespace roket

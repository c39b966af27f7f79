#pragma once
// The climber's controller: direction requests, ladder climbing, the jump across, coin pickup and
// meteor hits; it also keeps the course of six rockets ahead of the climber.
#include <cstdint>
#include <string_view>

#include "climber/ClimberRules.h"
#include "platform/core/ClassWide.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Script.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics.h"

namespace roket {

class Animator;
class OyunYoneticisi;
class SceneObject;

class FizikAlgoritma3 : public Script {
public:
    const char* className() const override { return "FizikAlgoritma3"; }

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
    SceneObject* olusturmaCizgi = nullptr;
    // The arrow buttons: an arrow key moves the climber only where a tap on its button would.
    SceneObject* sagButonu = nullptr;
    SceneObject* solButonu = nullptr;
    PhysicsBody* rb = nullptr;
    std::int32_t roketArasiUzaklikSabiti = 3;
    bool tirmanmaDurumu = true;
    bool ziplayabilmeDurumu = false;
    float roketBoyutu = climber::kRocketScale;
    static float uzaklikY;
    static float sagdakiXNoktasi;
    static float soldakiXNoktasi;
    float ortaNokta = (sagdakiXNoktasi + soldakiXNoktasi) * 0.5f;
    static float soldakiYNoktasi;
    float sagdakiYNoktasi = soldakiYNoktasi + uzaklikY * 0.5f;
    float olusturmaCizgiY = (soldakiYNoktasi + uzaklikY) + uzaklikY * 0.5f;
    std::int32_t olusturmaCizgiSayaci = 1;
    std::int32_t roketSoldakiSayac = 1;
    std::int32_t roketSagdakiSayac = 1;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t ziplamaSayaci = 0;
    std::int32_t coinsayac = 0;
    static std::int32_t oyundaToplananCoinMiktari;
    const Template* R1 = nullptr;
    const Template* R2 = nullptr;
    const Template* R3 = nullptr;
    const Template* R4 = nullptr;
    const Template* R5 = nullptr;
    static ObjectHandle destroyClonea;
    static ObjectHandle destroyCloneb;
    static ObjectHandle destroyClonec;
    static ObjectHandle destroyCloned;
    static ObjectHandle destroyClonee;
    static ObjectHandle destroyClonef;
    std::int32_t randomRoketOlustura = 0;
    std::int32_t randomRoketOlusturb = 0;
    std::int32_t randomRoketOlusturc = 0;
    std::int32_t randomRoketOlusturd = 0;
    std::int32_t randomRoketOlusture = 0;
    std::int32_t randomRoketOlusturf = 0;

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void beforeFirstFrame() override;
    void physicsStep() override;
    void triggerContact(SceneObject& other) override;
    const OperationTable* operations() const override;

    void SagaGitme() { b = 1; }
    void SolaGitme() { b = 2; }

private:
    // Course of rockets.
    void ilkAltiRandomRoket();
    void randomRoketSecim();
    void roketOlusturAPozisyon();
    void roketOlusturBPozisyon();
    void roketOlusturCPozisyon();
    void roketOlusturDPozisyon();
    void roketOlusturEPozisyon();
    void roketOlusturFPozisyon();
    void kursAdimi(float y);

    const Template* roketSablonu(std::int32_t number) const;
    // Places a copy of the drawn template; right-column copies are mirrored to the course's size.
    void roketYerlestir(std::int32_t number, float x, float height, bool rightColumn, ObjectHandle& handle);
};

}  // namespace roket

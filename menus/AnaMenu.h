#pragma once
// Moves the player between the menu and the game scene, starts the transition animations and
// keeps the transition phase and the return flag across scene loads.
#include <cstdint>

#include "platform/core/ClassWide.h"
#include "platform/core/Script.h"

namespace roket {

class Animator;

class AnaMenu : public Script {
public:
    const char* className() const override { return "AnaMenu"; }

    Animator* S1DenS2GecisAnimasyoncusu = nullptr;
    Animator* S2DenS1GecisAnimasyoncusu = nullptr;
    Animator* S2DenS1GecinceGelecekAnimasyoncu = nullptr;

    static std::int32_t menuDegiskeni() { return MenuDegiskeni; }
    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void physicsStep() override;
    const OperationTable* operations() const override;

    void YeniOyunOlustur();
    void SceneAzalt();
    void S1denS2GecisAnimasyonunuOynat();
    void S2denS1GecisAnimasyonunuOynat();
    void S2denS1AcilisAnimasyonuOynat();
    void coinTest();
    void verileriSifirla();

private:
    static std::int32_t MenuDegiskeni;
};

}  // namespace roket

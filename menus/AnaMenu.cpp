/*
 * Steps a shared phase, MenuDegiskeni, through one round trip: 0 becomes 1 in scene "Giris", 1
 * becomes 2 in "Oyun", and 2 goes back to 0 on the return to "Giris". Being static, the phase
 * survives scene loads, so each arrival animation is started once per trip and a restart of "Oyun"
 * starts none.
 */
#include "AnaMenu.h"

#include "common/ReturnFlag.h"
#include "common/Wallet.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/Store.h"

namespace roket {

std::int32_t AnaMenu::MenuDegiskeni = 0;

const ClassWideList& AnaMenu::classWide() {
    static const ClassWideList list = ClassWideList("AnaMenu")
                                          .value("AnaMenuyeDonBasildi", ReturnFlag::AnaMenuyeDonBasildi, 0)
                                          .value("MenuDegiskeni", MenuDegiskeni, 0);
    return list;
}

void AnaMenu::physicsStep() {
    const std::string& scene = engine().scene().name();
    if (scene == "Giris" && MenuDegiskeni == 0) {
        MenuDegiskeni = 1;
        ReturnFlag::AnaMenuyeDonBasildi = 0;
    }
    if (scene == "Oyun" && MenuDegiskeni == 1) {
        S1DenS2GecisAnimasyoncusu->setFloat("Gecis3", 1.0f);
        MenuDegiskeni += 1;
    }
    // The phase 0 test above has already run in this step, so the move to 1 and the clearing of
    // the return flag wait for the next one.
    if (MenuDegiskeni == 2 && scene == "Giris") {
        S2DenS1GecinceGelecekAnimasyoncu->setFloat("Gecis4", 1.0f);
        MenuDegiskeni = 0;
    }
}

// The target is the neighbour in build order, so reordering the scenes changes where this leads.
void AnaMenu::YeniOyunOlustur() { engine().requestSceneLoad(engine().scene().buildIndex() + 1); }

void AnaMenu::SceneAzalt() { engine().requestSceneLoad(engine().scene().buildIndex() - 1); }

void AnaMenu::S1denS2GecisAnimasyonunuOynat() { S1DenS2GecisAnimasyoncusu->setFloat("Gecis", 1.0f); }

void AnaMenu::S2denS1GecisAnimasyonunuOynat() {
    // Two presses in one frame: a restart pressed first has won, and the new run must not start
    // on its way back to the menu.
    if (engine().sceneLoadPending()) return;
    // Raised before time runs again: while it is not 0, a fall cannot end the run and a restart is
    // dropped.
    ReturnFlag::AnaMenuyeDonBasildi += 1;
    engine().setTimeScale(1.0f);
    S2DenS1GecisAnimasyoncusu->setFloat("Gecis2", 1.0f);
}

void AnaMenu::S2denS1AcilisAnimasyonuOynat() { S2DenS1GecinceGelecekAnimasyoncu->setFloat("Gecis4", 1.0f); }

// The sum saturates: 250 becomes 1250, and a total near the 32-bit limit stops there.
void AnaMenu::coinTest() { Wallet::credit(engine().store(), 1000); }

void AnaMenu::verileriSifirla() { engine().store().deleteAll(); }

const OperationTable* AnaMenu::operations() const {
    static const Operations<AnaMenu> ops{
        {"YeniOyunOlustur", &AnaMenu::YeniOyunOlustur},
        {"SceneAzalt", &AnaMenu::SceneAzalt},
        {"S1denS2GecisAnimasyonunuOynat", &AnaMenu::S1denS2GecisAnimasyonunuOynat},
        {"S2denS1GecisAnimasyonunuOynat", &AnaMenu::S2denS1GecisAnimasyonunuOynat},
        {"S2denS1AcilisAnimasyonuOynat", &AnaMenu::S2denS1AcilisAnimasyonuOynat},
        {"coinTest", &AnaMenu::coinTest},
        {"verileriSifirla", &AnaMenu::verileriSifirla},
    };
    return &ops;
}

}  // namespace roket

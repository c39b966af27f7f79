#include "MenuPanelleri.h"

#include "menus/AnaMenu.h"
#include "menus/AnaMenuKarakterler.h"
#include "menus/KarakterSecim.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

namespace roket {

void MenuPanelleri::MagazayaGit() {
    anaMenu->setActive(false);
    KarakterMenu->setActive(true);
    karakterler->karakterMenuyeGit();
}

void MenuPanelleri::MagazadanDon() {
    magaza->anaMenuyeDon();
    KarakterMenu->setActive(false);
    anaMenu->setActive(true);
}

void MenuPanelleri::AyarlaraGit() {
    SifirlamaOnayi->setActive(false);
    AyarlarMenu->setActive(true);
}

void MenuPanelleri::AyarlardanDon() {
    SifirlamaOnayi->setActive(false);
    AyarlarMenu->setActive(false);
}

// Wiping takes the player's coins and characters, so it is only ever done from the confirmation.
void MenuPanelleri::SifirlamayiSor() { SifirlamaOnayi->setActive(true); }

void MenuPanelleri::SifirlamayiOnayla() {
    menu->verileriSifirla();
    SifirlamaOnayi->setActive(false);
}

void MenuPanelleri::SifirlamadanVazgec() { SifirlamaOnayi->setActive(false); }

void MenuPanelleri::created() {
    // The way back to the menu sets the time scale to 1, but the game scene runs on under the
    // closing curtain, and a meteor may end the run there and set it to 0 again just before the
    // menu loads. A menu at time scale 0 runs no physics step, so its transitions never move on
    // and the play button's animation never ends: the game would hang.
    engine().setTimeScale(1.0f);
}

void MenuPanelleri::perFrame() {
    if (!engine().input().keyWentDown(Key::Escape)) return;
    // Under an advert or a curtain the key does what a tap would: nothing.
    auto reaches = [&](SceneObject* button) { return !button || engine().tapWouldReach(button); };
    if (SifirlamaOnayi->activeSelf()) {
        if (reaches(VazgecButonu)) SifirlamadanVazgec();
    } else if (AyarlarMenu->activeSelf()) {
        if (reaches(AyarlarGeriButonu)) AyarlardanDon();
    } else if (KarakterMenu->activeSelf()) {
        if (reaches(MagazaGeriButonu)) MagazadanDon();
    }
}

const OperationTable* MenuPanelleri::operations() const {
    static const Operations<MenuPanelleri> ops{
        {"MagazayaGit", &MenuPanelleri::MagazayaGit},
        {"MagazadanDon", &MenuPanelleri::MagazadanDon},
        {"AyarlaraGit", &MenuPanelleri::AyarlaraGit},
        {"AyarlardanDon", &MenuPanelleri::AyarlardanDon},
        {"SifirlamayiSor", &MenuPanelleri::SifirlamayiSor},
        {"SifirlamayiOnayla", &MenuPanelleri::SifirlamayiOnayla},
        {"SifirlamadanVazgec", &MenuPanelleri::SifirlamadanVazgec},
    };
    return &ops;
}

}  // namespace roket

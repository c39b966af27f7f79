#include "MenuPanelleri.h"

#include "menus/AnaMenu.h"
#include "menus/AnaMenuKarakterler.h"
#include "menus/KarakterSecim.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"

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

void MenuPanelleri::perFrame() {
    if (!engine().input().keyWentDown(Key::Escape)) return;
    if (SifirlamaOnayi->activeSelf())
        SifirlamadanVazgec();
    else if (AyarlarMenu->activeSelf())
        AyarlardanDon();
    else if (KarakterMenu->activeSelf())
        MagazadanDon();
}

bool MenuPanelleri::invoke(std::string_view name) {
    if (name == "MagazayaGit")
        MagazayaGit();
    else if (name == "MagazadanDon")
        MagazadanDon();
    else if (name == "AyarlaraGit")
        AyarlaraGit();
    else if (name == "AyarlardanDon")
        AyarlardanDon();
    else if (name == "SifirlamayiSor")
        SifirlamayiSor();
    else if (name == "SifirlamayiOnayla")
        SifirlamayiOnayla();
    else if (name == "SifirlamadanVazgec")
        SifirlamadanVazgec();
    else
        return false;
    return true;
}

}  // namespace roket

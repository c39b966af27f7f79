#include "menus/GunlukParkurMenu.h"

#include "gameflow/GunlukParkur.h"
#include "menus/AnaMenu.h"

namespace roket {

// The course is seeded as the game scene loads, by the day it loads on.
void GunlukParkurMenu::GunlukParkuruOyna() {
    GunlukParkur::secildi = 1;
    if (menu) menu->S1denS2GecisAnimasyonunuOynat();
}

const OperationTable* GunlukParkurMenu::operations() const {
    static const Operations<GunlukParkurMenu> ops{
        {"GunlukParkuruOyna", &GunlukParkurMenu::GunlukParkuruOyna},
    };
    return &ops;
}

}  // namespace roket

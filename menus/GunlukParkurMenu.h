#pragma once
// The menu's way into the daily course: chooses it, then plays the menu's way into a run.
#include "platform/core/Script.h"

namespace roket {

class AnaMenu;

class GunlukParkurMenu : public Script {
public:
    const char* className() const override { return "GunlukParkurMenu"; }

    AnaMenu* menu = nullptr;

    const OperationTable* operations() const override;

    void GunlukParkuruOyna();
};

}  // namespace roket

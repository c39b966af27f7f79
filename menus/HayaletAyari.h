#pragma once
// The ghost's switch of the settings ("HayaletDurum", 1 = off, like the sound switches): the toggle
// shows the stored value and a change of the toggle stores it. The game scene's ghost follows it.
#include <vector>

#include "platform/core/Script.h"

namespace roket {

class Toggle;

class HayaletAyari : public Script {
public:
    const char* className() const override { return "HayaletAyari"; }

    std::vector<Toggle*> anahtarlar;

    void perFrame() override;
    const OperationTable* operations() const override;
    void HayaletDurumuGuncelle();
};

}  // namespace roket

#pragma once
// The vibration switch of the settings ("TitresimDurum", 1 = off, like the sound switches): the
// toggle shows the stored value and a change of the toggle stores it. The game's vibrations follow
// it.
#include <vector>

#include "platform/core/Script.h"

namespace roket {

class Toggle;

class TitresimAyari : public Script {
public:
    const char* className() const override { return "TitresimAyari"; }

    std::vector<Toggle*> anahtarlar;

    void perFrame() override;
    const OperationTable* operations() const override;
    void TitresimDurumuGuncelle();

    // Whether a vibration may play now: the switch is on.
    static bool acik(class Store& store);
};

}  // namespace roket

#pragma once
// The music and sound-effects toggles of the pause and game-over screens, set from the stored
// switches every frame (also while the game is frozen); a change of a toggle stores its switch.
#include "platform/core/Script.h"

namespace roket {

class Toggle;

class SesAyarlariOyun : public Script {
public:
    const char* className() const override { return "SesAyarlariOyun"; }

    Toggle* OyunDurdurmaMuzik = nullptr;
    Toggle* OyunBittiMuzik = nullptr;
    Toggle* OyunBittiSes = nullptr;
    Toggle* OyunDurdurmaSes = nullptr;

    void perFrame() override;
    const OperationTable* operations() const override;

    void MuzikDurumuGuncelle();
    void MuzikDurumunuGuncelleBitti();
    void SesDurumuGuncelle();
    void SesDurumunuGuncelleBitti();
};

}  // namespace roket

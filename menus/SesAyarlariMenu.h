#pragma once
// The menu's music and sound-effects toggles, set from the stored switches every frame; a
// change of a toggle stores its switch at once.
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class Toggle;

class SesAyarlariMenu : public Script {
public:
    const char* className() const override { return "SesAyarlariMenu"; }

    Toggle* AnaMenuMuzik = nullptr;
    Toggle* AnaMenuSes = nullptr;
    std::int32_t SesDurum = 0;
    std::int32_t MuzikDurum = 0;

    void perFrame() override;
    const OperationTable* operations() const override;

    void MuzikDurumuGuncelle();
    void SesDurumuGuncelle();
};

}  // namespace roket

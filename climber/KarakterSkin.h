#pragma once
// Dresses the climber in the chosen character's image, read from the store every frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Karakterler.h"
#include "platform/core/Script.h"

namespace roket {

class Animator;

class KarakterSkin : public Script {
public:
    const char* className() const override { return "KarakterSkin"; }

    // One image per row of karakter::kKarakterler, character 1 first.
    std::array<std::string, karakter::kSayi> gorseller;
    Animator* anim = nullptr;

    void created() override;
    void perFrame() override;
    const OperationTable* operations() const override;

    void animac();
    void animkapa();

    // The image field for a stored character number; nullptr for numbers no character has.
    const std::string* gorselFor(std::int32_t number) const;

private:
    [[maybe_unused]] std::int32_t karakterNo = 0;  // declared; nothing reads it
    [[maybe_unused]] std::int32_t u = 0;
    void gorseliUygula();
};

}  // namespace roket

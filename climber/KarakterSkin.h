#pragma once
// Dresses the climber in the chosen character's image, read from the store every frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Script.h"

namespace roket {

class Animator;

class KarakterSkin : public Script {
public:
    const char* className() const override { return "KarakterSkin"; }

    std::string Pelko;
    std::string Tovrun;
    std::string Zibel;
    std::string Quarn;
    std::string K5;
    std::string K6;
    std::string K7;
    std::string K8;
    std::string K9;
    std::string K10;
    std::string K11;
    std::string K12;
    std::string K13;
    std::string K14;
    std::string K15;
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

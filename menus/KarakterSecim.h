#pragma once
// The character shop: shows the browsed character, chooses it when it is owned, hides the
// purchase offer of an owned character, and sells every character but the first for coins.
#include <array>
#include <cstdint>

#include "common/Karakterler.h"
#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class KarakterSecim : public Script {
public:
    const char* className() const override { return "KarakterSecim"; }

    // One per row of karakter::kKarakterler, character 1 first: its picture, its purchase panel
    // ("K<n>SatinAlmaMenu"; none for character 1) and its ownership flag as last read.
    std::array<SceneObject*, karakter::kSayi> resimler{};
    std::array<SceneObject*, karakter::kSayi> satinAlmaMenuleri{};
    std::array<std::int32_t, karakter::kSayi> satinAlindi{};
    std::int32_t karakterNo = 1;
    std::int32_t para = 0;

    void created() override;
    void perFrame() override;
    // "K2SatinAlma" onwards (a purchase panel's button), and the four below.
    const OperationTable* operations() const override;

    void KarakterArttir();
    void KarakterAzalt();
    void Onayla();
    void anaMenuyeDon();

    // Price in coins of a character from 2 on.
    static std::int32_t priceOf(std::int32_t character);

private:
    void buy(std::int32_t character);
    std::int32_t& ownedFlag(std::int32_t character);
    SceneObject& purchasePanel(std::int32_t character) const;
};

}  // namespace roket

#pragma once
// The character shop: shows the browsed character, chooses it when it is owned, hides the
// purchase offer of an owned character, and sells characters 2 to 15 for coins.
#include <array>
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;

class KarakterSecim : public Script {
public:
    const char* className() const override { return "KarakterSecim"; }

    SceneObject* K1 = nullptr;
    SceneObject* K2 = nullptr;
    SceneObject* K3 = nullptr;
    SceneObject* K4 = nullptr;
    SceneObject* K5 = nullptr;
    SceneObject* K6 = nullptr;
    SceneObject* K7 = nullptr;
    SceneObject* K8 = nullptr;
    SceneObject* K9 = nullptr;
    SceneObject* K10 = nullptr;
    SceneObject* K11 = nullptr;
    SceneObject* K12 = nullptr;
    SceneObject* K13 = nullptr;
    SceneObject* K14 = nullptr;
    SceneObject* K15 = nullptr;
    SceneObject* K2SatinAlmaMenu = nullptr;
    SceneObject* K3SatinAlmaMenu = nullptr;
    SceneObject* K4SatinAlmaMenu = nullptr;
    SceneObject* K5SatinAlmaMenu = nullptr;
    SceneObject* K6SatinAlmaMenu = nullptr;
    SceneObject* K7SatinAlmaMenu = nullptr;
    SceneObject* K8SatinAlmaMenu = nullptr;
    SceneObject* K9SatinAlmaMenu = nullptr;
    SceneObject* K10SatinAlmaMenu = nullptr;
    SceneObject* K11SatinAlmaMenu = nullptr;
    SceneObject* K12SatinAlmaMenu = nullptr;
    SceneObject* K13SatinAlmaMenu = nullptr;
    SceneObject* K14SatinAlmaMenu = nullptr;
    SceneObject* K15SatinAlmaMenu = nullptr;
    std::int32_t karakterNo = 1;
    std::int32_t para = 0;
    std::int32_t K2SatinAlindi = 0;
    std::int32_t K3SatinAlindi = 0;
    std::int32_t K4SatinAlindi = 0;
    std::int32_t K5SatinAlindi = 0;
    std::int32_t K6SatinAlindi = 0;
    std::int32_t K7SatinAlindi = 0;
    std::int32_t K8SatinAlindi = 0;
    std::int32_t K9SatinAlindi = 0;
    std::int32_t K10SatinAlindi = 0;
    std::int32_t K11SatinAlindi = 0;
    std::int32_t K12SatinAlindi = 0;
    std::int32_t K13SatinAlindi = 0;
    std::int32_t K14SatinAlindi = 0;
    std::int32_t K15SatinAlindi = 0;

    void created() override;
    void perFrame() override;
    // "K2SatinAlma" to "K15SatinAlma" (a purchase panel's button), and the four below.
    const OperationTable* operations() const override;

    void KarakterArttir();
    void KarakterAzalt();
    void Onayla();
    void anaMenuyeDon();

    // Price in coins of character 2 to 15.
    static std::int32_t priceOf(std::int32_t character);
    // The fifteen pictures, K1 first; the fourteen purchase panels, K2SatinAlmaMenu first.
    std::array<SceneObject*, 15> pictures() const;
    std::array<SceneObject*, 14> purchasePanels() const;

private:
    void buy(std::int32_t character);
    std::int32_t& ownedFlag(std::int32_t character);
};

}  // namespace roket

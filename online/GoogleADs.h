#pragma once
// The double-coins offer after a game over: while the run has collected coins it shows its button
// and panel; a watched rewarded advert adds the run's coins to the total once more and closes the
// offer.
#include <cstdint>
#include <memory>

#include "platform/core/Script.h"
#include "platform/device/AdService.h"

namespace roket {

class Engine;
class SceneObject;

class GoogleADs : public Script {
public:
    const char* className() const override { return "GoogleADs"; }

    std::shared_ptr<RewardedAd> coinIkiKatiReklam;
    SceneObject* buton = nullptr;
    SceneObject* menu = nullptr;
    std::int32_t toplananCoin = 0;
    std::int32_t reklamBittiTest = 0;

    void beforeFirstFrame() override;
    void perFrame() override;
    const OperationTable* operations() const override;

    void CreateAndLoadRewardedAd();

    void coinIkiKatiReklam_OnAdLoaded(Advert& sender);
    // Needs no instance: an advert that outlives this script's scene still pays.
    static void coinIkiKatiReklam_OnUserEarnedReward(Engine& engine, Advert& sender, const AdReward& reward);
    void coinIkiKatiReklam_OnAdClosed(Advert& sender);

private:
    // Handlers registered on an advert check it before they touch this script.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace roket

#pragma once
// The gift in the main menu: a watched rewarded advert adds 45 coins to the total.
#include <memory>

#include "platform/core/Script.h"
#include "platform/device/AdService.h"

namespace roket {

class Engine;

class GoogleAdsMenuOdullu : public Script {
public:
    const char* className() const override { return "GoogleAdsMenuOdullu"; }

    static constexpr std::int32_t kHediye = 45;

    std::shared_ptr<RewardedAd> anaMenuOdullu;

    void beforeFirstFrame() override;
    const OperationTable* operations() const override;

    void CreateAndLoadRewardedAd();

    void AnaMenuOdullu_OnAdLoaded(Advert& sender);
    // Needs no instance: an advert that outlives the menu scene still pays.
    static void AnaMenuOdullu_OnUserEarnedReward(Engine& engine, Advert& sender, const AdReward& reward);
    void AnaMenuOdullu_OnAdClosed(Advert& sender);

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace roket

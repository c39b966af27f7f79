/*
 * Starts the advertising service and, on request, builds a rewarded advert that is shown once
 * loaded and credits a fixed gift when the reward is earned. Unlike loading and closing, the
 * reward path uses only the engine and its store.
 */
#include "GoogleAdsMenuOdullu.h"

#include "common/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace roket {

void GoogleAdsMenuOdullu::beforeFirstFrame() {
    engine().ads()->initialize([](const AdInitializationStatus&) {});
}

void GoogleAdsMenuOdullu::CreateAndLoadRewardedAd() {
    AdService& ads = *engine().ads();
    Engine* e = &engine();
    // Expires together with the script's alive_, so the loaded and closed handlers return without
    // touching a destroyed `this`.
    std::weak_ptr<int> alive = alive_;
    anaMenuOdullu = ads.createRewarded(ads.units().rewardedMenu);
    anaMenuOdullu->loaded.add([this, alive](Advert& sender) {
        if (!alive.expired()) AnaMenuOdullu_OnAdLoaded(sender);
    });
    anaMenuOdullu->userEarnedReward.add([e](Advert& sender, const AdReward& reward) {
        AnaMenuOdullu_OnUserEarnedReward(*e, sender, reward);
    });
    anaMenuOdullu->closed.add([this, alive](Advert& sender) {
        if (!alive.expired()) AnaMenuOdullu_OnAdClosed(sender);
    });
    AdRequest request;
    anaMenuOdullu->load(request);
}

void GoogleAdsMenuOdullu::AnaMenuOdullu_OnAdLoaded(Advert&) { anaMenuOdullu->show(); }

void GoogleAdsMenuOdullu::AnaMenuOdullu_OnUserEarnedReward(Engine& engine, Advert&, const AdReward&) {
    Store& store = engine.store();
    // The amount does not depend on the advert's own AdReward: each reward event credits kHediye,
    // so two events credit 45 twice.
    Wallet::credit(store, kHediye);
}

void GoogleAdsMenuOdullu::AnaMenuOdullu_OnAdClosed(Advert&) {}

const OperationTable* GoogleAdsMenuOdullu::operations() const {
    static const Operations<GoogleAdsMenuOdullu> ops{
        {"CreateAndLoadRewardedAd", &GoogleAdsMenuOdullu::CreateAndLoadRewardedAd},
    };
    return &ops;
}

}  // namespace roket

/*
 * Shows or hides an offer by the run's coin count and, on request, builds a rewarded advert that
 * is shown once it reports loaded. The reward handler is static: it credits the coins through
 * Wallet and leaves a flag in the store, which perFrame reads and clears. Script and reward thus
 * share only the store and the static coin count.
 */
#include "GoogleADs.h"

#include "climber/FizikAlgoritma3.h"
#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

void GoogleADs::beforeFirstFrame() {
    engine().ads()->initialize([](const AdInitializationStatus&) {});
}

void GoogleADs::perFrame() {
    toplananCoin = FizikAlgoritma3::oyundaToplananCoinMiktari;
    reklamBittiTest = engine().store().getInt(keys::kReklamBittiMenuyuKapat);
    if (toplananCoin != 0) {
        buton->setActive(true);
        menu->setActive(true);
    } else {
        buton->setActive(false);
        menu->setActive(false);
    }
    if (reklamBittiTest == 1) {
        buton->setActive(false);
        menu->setActive(false);
        engine().store().setInt(keys::kReklamBittiMenuyuKapat, 0);
    }
}

void GoogleADs::CreateAndLoadRewardedAd() {
    AdService& ads = *engine().ads();
    // The reward handler captures the engine instead of `this`, so it can still pay after the
    // script is gone; the engine must outlive the advert.
    Engine* e = &engine();
    // Held weakly: a shared_ptr copy inside a handler would keep the token alive after the script
    // and defeat the expired() test.
    std::weak_ptr<int> alive = alive_;
    coinIkiKatiReklam = ads.createRewarded(ads.units().rewardedDouble);
    coinIkiKatiReklam->loaded.add([this, alive](Advert& sender) {
        if (!alive.expired()) coinIkiKatiReklam_OnAdLoaded(sender);
    });
    coinIkiKatiReklam->userEarnedReward.add([e](Advert& sender, const AdReward& reward) {
        coinIkiKatiReklam_OnUserEarnedReward(*e, sender, reward);
    });
    coinIkiKatiReklam->closed.add([this, alive](Advert& sender) {
        if (!alive.expired()) coinIkiKatiReklam_OnAdClosed(sender);
    });
    AdRequest request;
    coinIkiKatiReklam->load(request);
}

void GoogleADs::coinIkiKatiReklam_OnAdLoaded(Advert&) { coinIkiKatiReklam->show(); }

void GoogleADs::coinIkiKatiReklam_OnUserEarnedReward(Engine& engine, Advert&, const AdReward&) {
    Store& store = engine.store();
    // Reads the static count when the reward arrives, not the per-frame copy in toplananCoin,
    // which needs an instance.
    Wallet::credit(store, FizikAlgoritma3::oyundaToplananCoinMiktari);
    store.setInt(keys::kReklamBittiMenuyuKapat, 1);
}

void GoogleADs::coinIkiKatiReklam_OnAdClosed(Advert&) {}

const OperationTable* GoogleADs::operations() const {
    static const Operations<GoogleADs> ops{
        {"CreateAndLoadRewardedAd", &GoogleADs::CreateAndLoadRewardedAd},
    };
    return &ops;
}

}  // namespace roket

/*
 * Offers a rewarded advert that adds the coins of the run to the saved total a second time. Each
 * frame shows the button and menu according to the coins collected; the advert, once asked for by
 * name through invoke, loads and then shows itself. The reward handler and the frame code meet
 * only in the store: the handler sets a flag key, and the next perFrame that reads 1 hides both
 * objects and clears it.
 */
#include "GoogleADs.h"

#include <limits>

#include "climber/FizikAlgoritma3.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Store.h"

namespace roket {

namespace {
// The total is a 32-bit integer: a reward saturates rather than wrapping to a negative total.
std::int32_t addCoins(std::int32_t total, std::int32_t amount) {
    // The sum is made in 64 bits, where it cannot overflow: 2147483000 + 1000 gives 2147484000,
    // which is cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
}  // namespace

void GoogleADs::beforeFirstFrame() {
    engine().ads()->initialize([](const AdInitializationStatus&) {});
}

void GoogleADs::perFrame() {
    toplananCoin = FizikAlgoritma3::oyundaToplananCoinMiktari;
    reklamBittiTest = engine().store().getInt("reklamBittiMenuyuKapat");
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
        engine().store().setInt("reklamBittiMenuyuKapat", 0);
    }
}

void GoogleADs::CreateAndLoadRewardedAd() {
    AdService& ads = *engine().ads();
    Engine* e = &engine();
    // Callbacks that use this object first check the weak pointer, since the advert may report
    // after the object is gone.
    std::weak_ptr<int> alive = alive_;
    coinIkiKatiReklam = ads.createRewarded(ads.units().rewardedDouble);
    coinIkiKatiReklam->loaded.add([this, alive](Advert& sender) {
        if (!alive.expired()) coinIkiKatiReklam_OnAdLoaded(sender);
    });
    // Captures the engine rather than this object, so an earned reward is still saved when the
    // object no longer exists.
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
    store.setInt("coinDegeri",
                 addCoins(store.getInt("coinDegeri"), FizikAlgoritma3::oyundaToplananCoinMiktari));
    store.setInt("reklamBittiMenuyuKapat", 1);
}

void GoogleADs::coinIkiKatiReklam_OnAdClosed(Advert&) {}

bool GoogleADs::invoke(std::string_view name) {
    if (name == "CreateAndLoadRewardedAd")
        CreateAndLoadRewardedAd();
    else
        return false;
    return true;
}

}  // namespace roket

#include "GoogleAdsOlumArasi.h"

#include "platform/core/Engine.h"

namespace roket {

std::shared_ptr<InterstitialAd> GoogleAdsOlumArasi::olumArasi;

void GoogleAdsOlumArasi::beforeFirstFrame() {
    engine().ads()->initialize([](const AdInitializationStatus&) {});
}

void GoogleAdsOlumArasi::RequestInterstitial(Engine& engine) {
    AdService* ads = engine.ads();
    if (!ads) return;  // no service behind this program: nothing to request from
    olumArasi = ads->createInterstitial(ads->units().interstitial);
    AdRequest request;
    olumArasi->load(request);
    // Registered after the load was asked for: the service never reports from inside load().
    olumArasi->loaded.add([](Advert& sender) { OlumArasi_OnAdLoaded(sender); });
}

void GoogleAdsOlumArasi::OlumArasi_OnAdLoaded(Advert&) { olumArasi->show(); }

void GoogleAdsOlumArasi::resetClassWide() { olumArasi.reset(); }

}  // namespace roket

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

const ClassWideList& GoogleAdsOlumArasi::classWide() {
    // An advert reads as its format and number ("interstitial 3"), or null before the first request.
    static const ClassWideList list =
        ClassWideList("GoogleAdsOlumArasi")
            .custom({
                "olumArasi",
                []() -> ClassWideValue {
                    if (!olumArasi) return std::monostate{};
                    return std::string(adFormatName(olumArasi->format())) + " " +
                           std::to_string(olumArasi->id());
                },
                [] { olumArasi.reset(); },
                [] { return olumArasi == nullptr; },
                [](Engine& engine, const SceneObject&) { RequestInterstitial(engine); },
                true,
                nullptr,
                []() -> std::function<void()> { return [kept = olumArasi] { olumArasi = kept; }; },
            });
    return list;
}

}  // namespace roket

#pragma once
// The interstitial advert between runs: the game manager asks for one at every fourth game over;
// it loads and is shown the moment it has loaded. The request and the show are class-wide; an
// instance in a scene only starts the advertising service.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassWide.h"
#include "platform/core/Script.h"
#include "platform/device/AdService.h"

namespace roket {

class Engine;

class GoogleAdsOlumArasi : public Script {
public:
    const char* className() const override { return "GoogleAdsOlumArasi"; }

    // Class-wide: the interstitial most recently requested, empty until the first request.
    static std::shared_ptr<InterstitialAd> olumArasi;

    void beforeFirstFrame() override;

    // Class-wide: asks the engine's advertising service for a new interstitial, shown as soon as
    // it has loaded (the service records the request).
    static void RequestInterstitial(Engine& engine);
    // Class-wide loaded handler; the sender and the arguments are ignored.
    static void OlumArasi_OnAdLoaded(Advert& sender);

    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();
};

}  // namespace roket

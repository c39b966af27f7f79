#pragma once
// The interstitial advert between runs.
#include <string>
#include <vector>

#include "platform/Script.h"

namespace roket {

class GoogleAdsOlumArasi : public Script {
public:
    const char* className() const override { return "GoogleAdsOlumArasi"; }

    // Class-wide: asks for a new interstitial, shown as soon as it has loaded.
    static void RequestInterstitial();
    static void resetClassWide();
    // Every request made since launch (the advertising service records the rest).
    static const std::vector<std::string>& requests();
};

}  // namespace roket

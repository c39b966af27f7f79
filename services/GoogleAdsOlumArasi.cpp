#include "GoogleAdsOlumArasi.h"

namespace roket {

namespace {
std::vector<std::string> requestLog;
}

void GoogleAdsOlumArasi::RequestInterstitial() { requestLog.push_back("request interstitial"); }

void GoogleAdsOlumArasi::resetClassWide() { requestLog.clear(); }

const std::vector<std::string>& GoogleAdsOlumArasi::requests() { return requestLog; }

}  // namespace roket

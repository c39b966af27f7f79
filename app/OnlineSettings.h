#pragma once
// The application's adverts and internet reachability: the settings they read, the scenario
// commands that drive them and their sections of the state dump.
#include <functional>
#include <map>
#include <string>

#include "app/Scenario.h"
#include "content/Texts.h"
#include "platform/device/LocalAdProvider.h"

namespace roket {

class Application;
class Log;
struct Options;

// The local advertising provider's settings: the [ads] table of the settings file, then the
// environment (ROKET_AD_UNIT_REWARDED_DOUBLE, ROKET_AD_UNIT_REWARDED_MENU, ROKET_AD_UNIT_INTERSTITIAL)
// on top. A bad value is logged and its default kept. Headless runs wait for the scenario's
// ad-load-ok or ad-load-fail unless a load delay is set; a window waits `kDefaultLoadDelay`.
LocalAdSettings adSettings(const Options& options, Log& log,
                           const std::function<const char*(const char*)>& environment);
constexpr double kDefaultLoadDelay = 1.0;

// The house advert's texts, from the game's text table.
HouseAdvertTexts houseAdvertTexts(Language language);

// reachability none|carrier|lan|auto, ad-load-ok, ad-load-fail, ad-finish, ad-close.
void addServiceScenarioVerbs(ScenarioVerbs& verbs);

// "ads" (every request, load, show, reward and close, in order), "adOnScreen" and "reachability".
void addServiceDumpSections(Application& app);

}  // namespace roket

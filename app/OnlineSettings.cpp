/*
 * Builds the local advert provider's settings from the launch options and the environment, and
 * ties that provider and the reachability to the scenario commands and the state dump. adSettings
 * turns the text values of options.ads into typed ones and logs those it cannot use. The scenario
 * verbs then act on the provider that app.localAds() returns, and the dump section reads the same
 * provider's records when a dump is made.
 */
#include "OnlineSettings.h"

#include <cmath>
#include <cstdlib>

#include "app/Application.h"
#include "app/Options.h"
#include "app/Scenario.h"
#include "content/Texts.h"
#include "platform/core/Log.h"

namespace roket {

namespace {

// The whole text has to be the number: for "1.5s" stod uses 3 of 4 characters, so it is refused.
// stod throws on empty or out-of-range text, and it accepts "inf" and "nan", hence the finite
// test. out is written on success alone, so a caller's value survives a bad setting.
bool parseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        const double d = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(d) || d < 0.0) return false;
        out = d;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

HouseAdvertTexts houseAdvertTexts(Language language) {
    HouseAdvertTexts t;
    t.badge = text(Text::AdBadge, language);
    t.tagline = text(Text::AdTagline, language);
    t.rewardIn = text(Text::AdRewardIn, language);
    t.rewardEarned = text(Text::AdRewardEarned, language);
    t.close = text(Text::AdClose, language);
    return t;
}

LocalAdSettings adSettings(const Options& options, Log& log,
                           const std::function<const char*(const char*)>& environment) {
    LocalAdSettings s;
    // Returns a pointer into options.ads, or null when the key is absent, so a missing setting can
    // be told from an empty one.
    auto setting = [&](const char* key) -> const std::string* {
        auto it = options.ads.find(key);
        return it == options.ads.end() ? nullptr : &it->second;
    };
    // The environment is applied second, so it wins. The function itself may be empty, and a null
    // from it means the variable is not set; a variable set to empty text still replaces the
    // file's value.
    auto unit = [&](const char* key, const char* variable, std::string& out) {
        if (const std::string* v = setting(key)) out = *v;
        if (const char* e = environment ? environment(variable) : nullptr) out = e;
    };
    unit("rewarded_double_unit", "ROKET_AD_UNIT_REWARDED_DOUBLE", s.units.rewardedDouble);
    unit("rewarded_menu_unit", "ROKET_AD_UNIT_REWARDED_MENU", s.units.rewardedMenu);
    unit("interstitial_unit", "ROKET_AD_UNIT_INTERSTITIAL", s.units.interstitial);

    double seconds = 0.0;
    if (const std::string* v = setting("load_delay")) {
        if (parseSeconds(*v, seconds))
            s.loadDelay = seconds;
        else
            log.warning("ads", "load_delay '" + *v + "' is not a number of seconds; ignored");
    }
    // Comes after the parse above, so that a window whose load_delay was missing or refused also
    // gets the default. A headless run is left without a delay here.
    if (!s.loadDelay && !options.headless) s.loadDelay = kDefaultLoadDelay;
    // A refused value leaves s.countdown as LocalAdSettings set it; the warning shows that number
    // cut to whole seconds.
    if (const std::string* v = setting("countdown")) {
        if (parseSeconds(*v, seconds))
            s.countdown = seconds;
        else
            log.warning("ads", "countdown '" + *v + "' is not a number of seconds; keeping " +
                                   std::to_string(static_cast<int>(s.countdown)));
    }
    // The settings reader stores a TOML boolean as "true" or "false" and the number 1 as "1", so
    // both spellings are accepted here.
    if (const std::string* v = setting("load_fails")) {
        if (*v == "true" || *v == "1")
            s.loadFails = true;
        else if (*v == "false" || *v == "0")
            s.loadFails = false;
        else
            log.warning("ads", "load_fails '" + *v + "' is neither true nor false; ignored");
    }
    s.texts = houseAdvertTexts(language());
    return s;
}

// Each verb is a pair: a check of its arguments, where an empty string means they are fine, and
// the action.
void addServiceScenarioVerbs(ScenarioVerbs& v) {
    v["reachability"] = {[](const auto& a) -> std::string {
                             Reachability r;
                             // The count is tested first because a[0] is read next. "auto" is let
                             // through before parseReachability is asked. The parsed r is dropped:
                             // the action hands the text itself to useReachability.
                             if (a.size() != 1 || (a[0] != "auto" && !parseReachability(a[0], r)))
                                 return "expected reachability none|carrier|lan|auto";
                             return {};
                         },
                         [](Application& app, const auto& a) { app.useReachability(a[0]); }};
    auto noArgs = [](const std::vector<std::string>& a) { return expectCount(a, 0, "no arguments"); };
    // An advert command with nothing to act on logs a warning and the scenario goes on.
    v["ad-load-ok"] = {noArgs, [](Application& app, const auto&) {
                           if (app.localAds().completePendingLoads() == 0)
                               app.log().warning("scenario", "ad-load-ok: no advert is loading");
                       }};
    v["ad-load-fail"] = {noArgs, [](Application& app, const auto&) {
                             if (app.localAds().failPendingLoads() == 0)
                                 app.log().warning("scenario", "ad-load-fail: no advert is loading");
                         }};
    v["ad-finish"] = {noArgs, [](Application& app, const auto&) {
                          if (!app.localAds().finishShowing())
                              app.log().warning("scenario", "ad-finish: no advert is on screen");
                      }};
    v["ad-close"] = {noArgs, [](Application& app, const auto&) {
                         if (!app.localAds().closeShowing())
                             app.log().warning("scenario", "ad-close: no advert is on screen");
                     }};
}

void addServiceDumpSections(Application& app) {
    // The section is kept in app and run at each dump, so it holds app by reference and reads the
    // state of that moment.
    app.dumpSections.push_back([&app](Json& root) {
        Json ads = Json::array();
        for (const AdRecord& r : app.localAds().records()) {
            Json line = {
                {"event", r.event}, {"ad", r.ad}, {"format", adFormatName(r.format)}, {"unit", r.adUnit}};
            if (!r.detail.empty()) line["detail"] = r.detail;
            ads.push_back(std::move(line));
        }
        root["ads"] = std::move(ads);
        // With no advert showing the key is still written, as null, so a reader of the dump finds
        // it either way.
        if (auto on = app.localAds().onScreen())
            root["adOnScreen"] = Json{{"ad", on->ad},
                                      {"format", adFormatName(on->format)},
                                      {"unit", on->adUnit},
                                      {"secondsLeft", static_cast<float>(on->secondsLeft)},
                                      {"rewardEarned", on->rewardEarned}};
        else
            root["adOnScreen"] = nullptr;
        root["reachability"] = reachabilityName(app.engine().reachability());
    });
}

}  // namespace roket

#pragma once
// The advertising provider that ships: house adverts of our own, no network, no account.
//
// A load completes after `loadDelay` seconds of real time (or fails, when `loadFails`); with no
// delay set, loads wait until completePendingLoads() or failPendingLoads() (the scenario's
// ad-load-ok and ad-load-fail), which keeps headless runs reproducible.
//
// An interstitial comes at a natural break: the game shows it the moment it has loaded, and it is
// asked for at a game over, so a timed load of one completes no sooner than `interstitialBreak`
// seconds after it was asked for, while the player reads the run's score, unless a scene loads
// before that (the player chose Restart or Menu). The scenario's ad-load-ok completes at once.
//
// Showing covers the screen with a full-screen advert for the game, built at show time as
// interface objects of the current scene (a canvas above everything), so the window draws it
// and headless runs see it in the dump. A countdown runs first; when it ends a rewarded advert
// earns its reward and a close button appears. Closing before that earns nothing. If the scene
// changes while an advert is up, the advert is built again in the new scene with the time left,
// and so it is when the screen turns.
// While an advert covers the screen the game is paused (time scale 0) and muted; both come back
// on close.
//
// advance() is called once per frame, before the engine's frame, with the real frame time.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ObjectHandle.h"
#include "platform/device/AdService.h"

namespace roket {

class Log;

// What the house advert says; the application fills it from the game's text table in the
// player's language.
struct HouseAdvertTexts {
    std::string badge;
    std::string title = "ROKET";
    std::string tagline;
    std::string rewardIn;  // {n}: whole seconds left
    std::string closeIn = "{n}";
    std::string rewardEarned;
    std::string close;
};

struct LocalAdSettings {
    AdUnits units;
    std::optional<double> loadDelay;  // seconds; none: loads wait for the scenario
    bool loadFails = false;
    double countdown = 5.0;  // seconds before the close button (and the reward)
    double interstitialBreak =
        2.5;  // seconds: the game-over screen waits a beat and comes in, then 1.5 s and more to read it
    AdReward reward{"coins", 10.0};  // what a rewarded advert reports; the game may ignore it
    HouseAdvertTexts texts;
};

class LocalAdProvider : public AdService {
public:
    LocalAdProvider(Engine& engine, LocalAdSettings settings);
    ~LocalAdProvider() override;

    // Once per frame, before the engine's frame: pending loads and the countdown move on.
    void advance(double seconds);
    // Once per frame, after the engine's frame: a scene that began under the advert set its own
    // time scale in its first hooks; the advert holds the game still again before the frame ends.
    void settle();

    // Every pending load completes (or fails) now. Returns how many there were.
    int completePendingLoads();
    int failPendingLoads();
    // The advert on screen earns its reward (if rewarded and not yet earned) and closes.
    bool finishShowing();
    // The advert on screen closes; a reward not yet earned is lost.
    bool closeShowing();

    struct OnScreen {
        std::uint64_t ad = 0;
        AdFormat format = AdFormat::Rewarded;
        std::string adUnit;
        double secondsLeft = 0.0;
        bool rewardEarned = false;
    };
    std::optional<OnScreen> onScreen() const;
    std::size_t pendingLoads() const { return pending_.size(); }
    const LocalAdSettings& settings() const { return settings_; }
    void setReward(AdReward reward) { settings_.reward = std::move(reward); }
    void setLoadDelay(std::optional<double> seconds) { settings_.loadDelay = seconds; }

    // Names of the advert's scene objects.
    static constexpr const char* kCanvasName = "ReklamEkrani";
    static constexpr const char* kCloseButtonName = "ReklamKapat";
    static constexpr const char* kCountdownName = "ReklamSayac";
    static constexpr int kSortingOrder = 1000;

protected:
    void startInitialization() override { reportInitialized(); }
    void startLoad(const std::shared_ptr<Advert>& ad) override;
    void startShow(const std::shared_ptr<Advert>& ad) override;

private:
    struct PendingLoad {
        std::shared_ptr<Advert> ad;
        double secondsLeft = 0.0;
        double breakLeft = 0.0;    // an interstitial's natural break still to run
        long long sceneLoads = 0;  // the engine's scene loads when it was asked for
    };
    void completeLoad(const std::shared_ptr<Advert>& ad, bool fail);
    void buildAdvert();
    void refreshAdvert();
    void takeDown();
    void holdGame();
    void releaseGame();
    void close(bool finish);

    LocalAdSettings settings_;
    std::vector<PendingLoad> pending_;
    std::shared_ptr<Advert> current_;
    double secondsLeft_ = 0.0;
    bool rewardEarned_ = false;
    ObjectHandle canvas_;
    ObjectHandle countdown_;
    ObjectHandle closeButton_;
    float heldTimeScale_ = 1.0f;
    bool holding_ = false;
    bool builtSideways_ = false;  // the shape of screen the advert on show was laid out for
};

}  // namespace roket

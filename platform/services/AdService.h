#pragma once
// The mobile advertising service as the game sees it: initialise it, create a rewarded or an
// interstitial advert for an ad unit, load it with a request, show it, and hear its events.
//
// Every event (initialisation complete, loaded, failed to load, opened, failed to show, reward
// earned, closed) reaches the handlers on the main thread at step 1 of a frame, through
// Engine::post, and never from inside the call that caused it: a handler registered just after
// load() returns still hears that load complete.
//
// A provider sits behind the service: the local house adverts (LocalAdProvider), or on a phone an
// advertising SDK. It implements the protected hooks and reports outcomes with the report*
// calls on the main thread (an SDK that calls back on its own threads posts to the main thread
// first, with Engine::post).
//
// Adverts are shared: the game keeps the newest in a field and drops older ones, while the
// service keeps an advert alive as long as one of its operations or events is pending, so a
// dropped advert still loads and its handlers still run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace roket {

class Advert;
class AdService;
class Engine;

// The game's requests carry no options: no keywords, no targeting, no extras.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

struct AdError {
    std::string message;
};

struct AdInitializationStatus {
    bool ready = true;
};

// Handlers of one event, added as with "+=" and called in the order added.
template <class... Args>
class AdEvent {
public:
    void add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    // Service side. Handlers added by a handler hear the next raise, not this one.
    void raise(Args... args) const {
        const auto copy = handlers_;
        for (const auto& h : copy) h(args...);
    }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

enum class AdFormat { Rewarded, Interstitial };
const char* adFormatName(AdFormat f);

// The ad unit identifiers of the game, from the settings; none is built into the code.
struct AdUnits {
    std::string rewardedDouble;  // the double-coins offer after a game over
    std::string rewardedMenu;    // the gift in the main menu
    std::string interstitial;    // between runs
};

// One line of the service's record (the state dump's "ads"): "request", "load", "load-failed",
// "show", "show-failed", "reward" or "close", with the advert and its ad unit.
struct AdRecord {
    std::string event;
    std::uint64_t ad = 0;
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
    std::string detail;  // the reward, or why something failed
};

class Advert : public std::enable_shared_from_this<Advert> {
public:
    enum class State { Created, Loading, Loaded, LoadFailed, Showing, Closed };
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    AdFormat format() const { return format_; }
    const std::string& adUnit() const { return adUnit_; }
    std::uint64_t id() const { return id_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }

    // Asks the service to load this advert; `loaded` or `failedToLoad` follows in a later frame.
    void load(const AdRequest& request);
    // Shows a loaded advert (`opened`, later `closed`); any other advert reports `failedToShow`.
    void show();

    // Each handler gets the advert that raised the event (the sender).
    AdEvent<Advert&> loaded;
    AdEvent<Advert&, const AdError&> failedToLoad;
    AdEvent<Advert&> opened;
    AdEvent<Advert&, const AdError&> failedToShow;
    AdEvent<Advert&> closed;

protected:
    Advert(AdService& service, AdFormat format, std::string adUnit, std::uint64_t id);

private:
    friend class AdService;
    std::weak_ptr<AdService*> service_;  // empty once the service is gone
    AdFormat format_;
    std::string adUnit_;
    std::uint64_t id_;
    State state_ = State::Created;
    bool rewardGiven_ = false;
};

class RewardedAd : public Advert {
public:
    AdEvent<Advert&, const AdReward&> userEarnedReward;

private:
    friend class AdService;
    RewardedAd(AdService& service, std::string adUnit, std::uint64_t id)
        : Advert(service, AdFormat::Rewarded, std::move(adUnit), id) {}
};

class InterstitialAd : public Advert {
private:
    friend class AdService;
    InterstitialAd(AdService& service, std::string adUnit, std::uint64_t id)
        : Advert(service, AdFormat::Interstitial, std::move(adUnit), id) {}
};

class AdService {
public:
    AdService(Engine& engine, AdUnits units);
    virtual ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // Starts the service; `done` runs in a later frame. Asking again is harmless: the service
    // starts once and every caller's `done` runs.
    void initialize(std::function<void(const AdInitializationStatus&)> done);
    bool initialized() const { return initialized_; }
    int initializeRequests() const { return initializeRequests_; }

    std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnit);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnit);

    const AdUnits& units() const { return units_; }
    const std::vector<AdRecord>& records() const { return records_; }
    // An advert covers the game: the back key and presses are the advert's.
    bool advertOnScreen() const { return showing_ != nullptr; }
    Engine& engine() const { return engine_; }

protected:
    // Provider hooks, on the main thread. A load or show is reported back with the calls below,
    // at once or later; the service defers the delivery either way.
    virtual void startInitialization() {}
    virtual void startLoad(const std::shared_ptr<Advert>& ad) = 0;
    // Called only for a loaded advert, when nothing else is on screen.
    virtual void startShow(const std::shared_ptr<Advert>& ad) = 0;

    void reportInitialized();
    void reportLoaded(const std::shared_ptr<Advert>& ad);
    void reportLoadFailed(const std::shared_ptr<Advert>& ad, std::string why);
    void reportOpened(const std::shared_ptr<Advert>& ad);
    void reportShowFailed(const std::shared_ptr<Advert>& ad, std::string why);
    // A rewarded advert earns its reward once; later reports are ignored.
    void reportReward(const std::shared_ptr<Advert>& ad, AdReward reward);
    void reportClosed(const std::shared_ptr<Advert>& ad);

    // The advert on screen, if any.
    std::shared_ptr<Advert> showing() const { return showing_; }

private:
    friend class Advert;
    void load(Advert& ad);
    void show(Advert& ad);
    void record(const Advert& ad, const char* event, std::string detail = {});
    // Hands work to the main thread; the advert stays alive until it has run.
    void deliver(const std::shared_ptr<Advert>& ad, std::function<void(Advert&)> work);

    Engine& engine_;
    AdUnits units_;
    std::shared_ptr<AdService*> self_;  // adverts hold it weakly, to outlive the service safely
    std::vector<std::function<void(const AdInitializationStatus&)>> waiting_;
    bool initializing_ = false;
    bool initialized_ = false;
    int initializeRequests_ = 0;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<Advert> showing_;
    std::vector<AdRecord> records_;
};

}  // namespace roket

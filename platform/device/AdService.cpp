/*
 * Takes each advert from request through load, show and close, and tells the game of each outcome
 * by raising events on the advert. A derived provider does the loading and showing in startLoad
 * and startShow, then answers through the report methods. Those methods post to the engine, so
 * game handlers run later rather than inside the call that caused them. Adverts and posted work
 * hold a weak link to self_, which lets them outlive the service.
 */
#include "platform/device/AdService.h"

#include "platform/core/Engine.h"

namespace roket {

const char* adFormatName(AdFormat f) { return f == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

Advert::Advert(AdService& service, AdFormat format, std::string adUnit, std::uint64_t id)
    : service_(service.self_), format_(format), adUnit_(std::move(adUnit)), id_(id) {}

void Advert::load(const AdRequest&) {
    if (auto s = service_.lock()) (*s)->load(*this);
}

void Advert::show() {
    if (auto s = service_.lock()) (*s)->show(*this);
}

AdService::AdService(Engine& engine, AdUnits units)
    : engine_(engine), units_(std::move(units)), self_(std::make_shared<AdService*>(this)) {}

AdService::~AdService() = default;

// Calls made before start-up ends share one startInitialization: if two arrive early, the first
// starts it and both callbacks wait for the same report. A call after that has its callback posted
// at once.
void AdService::initialize(std::function<void(const AdInitializationStatus&)> done) {
    ++initializeRequests_;
    if (initialized_) {
        std::weak_ptr<AdService*> self = self_;
        engine_.post([self, done = std::move(done)] {
            if (!self.expired() && done) done(AdInitializationStatus{});
        });
        return;
    }
    waiting_.push_back(std::move(done));
    if (!initializing_) {
        initializing_ = true;
        startInitialization();
    }
}

void AdService::reportInitialized() {
    std::weak_ptr<AdService*> self = self_;
    engine_.post([self] {
        auto s = self.lock();
        if (!s) return;
        AdService& service = **s;
        service.initialized_ = true;
        // Moved out before the callbacks run. A callback that calls initialize() again finds
        // initialized_ set and is posted, so the list being walked does not change.
        auto waiting = std::move(service.waiting_);
        service.waiting_.clear();
        for (auto& done : waiting)
            if (done) done(AdInitializationStatus{});
    });
}

std::shared_ptr<RewardedAd> AdService::createRewarded(const std::string& adUnit) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(*this, adUnit, nextId_++));
}

std::shared_ptr<InterstitialAd> AdService::createInterstitial(const std::string& adUnit) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, adUnit, nextId_++));
}

void AdService::record(const Advert& ad, const char* event, std::string detail) {
    records_.push_back(AdRecord{event, ad.id(), ad.format(), ad.adUnit(), std::move(detail)});
}

// The posted work owns a reference to the advert, so the event still arrives if the game has
// dropped its own. The check on self matters because most callers' work captures the service.
void AdService::deliver(const std::shared_ptr<Advert>& ad, std::function<void(Advert&)> work) {
    std::weak_ptr<AdService*> self = self_;
    engine_.post([self, ad, work = std::move(work)] {
        if (!self.expired()) work(*ad);
    });
}

void AdService::load(Advert& ad) {
    record(ad, "request");
    const std::shared_ptr<Advert> shared = ad.shared_from_this();
    // A failed advert may be loaded again. One that is loaded, showing or closed is refused, so
    // each further show needs a new advert.
    if (ad.state_ != Advert::State::Created && ad.state_ != Advert::State::LoadFailed) {
        reportLoadFailed(shared, "this advert was loaded already");
        return;
    }
    ad.state_ = Advert::State::Loading;
    startLoad(shared);
}

void AdService::show(Advert& ad) {
    record(ad, "show");
    const std::shared_ptr<Advert> shared = ad.shared_from_this();
    if (ad.state_ != Advert::State::Loaded) {
        reportShowFailed(shared, ad.state_ == Advert::State::Showing || ad.state_ == Advert::State::Closed
                                     ? "this advert was shown already"
                                     : "this advert has not loaded");
        return;
    }
    if (showing_) {
        reportShowFailed(shared, "another advert is on screen");
        return;
    }
    // Set before startShow, because reportClosed ignores an advert that is not Showing.
    ad.state_ = Advert::State::Showing;
    showing_ = shared;
    startShow(shared);
    reportOpened(shared);
}

void AdService::reportLoaded(const std::shared_ptr<Advert>& ad) {
    deliver(ad, [this](Advert& a) {
        // Checked on delivery, so a load reported twice raises the event once: the first delivery
        // has already moved the state to Loaded.
        if (a.state_ != Advert::State::Loading) return;
        a.state_ = Advert::State::Loaded;
        record(a, "load");
        a.loaded.raise(a);
    });
}

void AdService::reportLoadFailed(const std::shared_ptr<Advert>& ad, std::string why) {
    deliver(ad, [this, why = std::move(why)](Advert& a) {
        // A refused second load of a Loaded advert reports the failure but leaves it Loaded, and
        // it can still be shown.
        if (a.state_ == Advert::State::Loading) a.state_ = Advert::State::LoadFailed;
        record(a, "load-failed", why);
        a.failedToLoad.raise(a, AdError{why});
    });
}

void AdService::reportOpened(const std::shared_ptr<Advert>& ad) {
    deliver(ad, [](Advert& a) { a.opened.raise(a); });
}

void AdService::reportShowFailed(const std::shared_ptr<Advert>& ad, std::string why) {
    // Recorded at once, next to the show it answers; the game hears it in a later frame.
    record(*ad, "show-failed", why);
    deliver(ad, [why = std::move(why)](Advert& a) { a.failedToShow.raise(a, AdError{why}); });
}

void AdService::reportReward(const std::shared_ptr<Advert>& ad, AdReward reward) {
    if (ad->format() != AdFormat::Rewarded || ad->rewardGiven_) return;
    // Set when reported, not when delivered, so two reports in the same frame still pay once.
    ad->rewardGiven_ = true;
    deliver(ad, [this, reward = std::move(reward)](Advert& a) {
        std::string detail = reward.type + " " + std::to_string(static_cast<long long>(reward.amount));
        record(a, "reward", std::move(detail));
        static_cast<RewardedAd&>(a).userEarnedReward.raise(a, reward);
    });
}

void AdService::reportClosed(const std::shared_ptr<Advert>& ad) {
    if (ad->state_ != Advert::State::Showing) return;
    // State and showing_ change at once, so another advert can be shown before this one's closed
    // event is heard.
    ad->state_ = Advert::State::Closed;
    if (showing_ == ad) showing_.reset();
    deliver(ad, [this](Advert& a) {
        record(a, "close");
        a.closed.raise(a);
    });
}

}  // namespace roket

#include "app/Ghost.h"

#include <cmath>
#include <functional>
#include <vector>

#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/store/Store.h"

namespace roket {

struct Ghost::Run {
    Store store;
    Log log;
    FixedReachability reachability;
    Engine engine;
    // Its own adverts too: the game scene asks for them as it starts (none is ever shown).
    LocalAdProvider ads;
    replay::Player player;
    long long frame = 0;
    int held = 0;  // the keys fed for the frame before, released before the next
    // The game's class-wide values as the ghost's own run left them.
    std::function<void()> values;

    explicit Run(const replay::Record& record)
        : engine(store, log), ads(engine, LocalAdSettings{}), player(record) {}
};

namespace {

// Swaps the ghost's class-wide values in for the length of a scope, and the player's back after.
class GhostValues {
public:
    explicit GhostValues(std::function<void()>& ghost) : ghost_(ghost), player_(keepClassWideValues()) {
        if (ghost_) ghost_();
    }
    ~GhostValues() {
        ghost_ = keepClassWideValues();
        player_();
    }
    GhostValues(const GhostValues&) = delete;
    GhostValues& operator=(const GhostValues&) = delete;

private:
    std::function<void()>& ghost_;
    std::function<void()> player_;
};

constexpr Key kArrows[3] = {Key::Left, Key::Right, Key::Space};

}  // namespace

Ghost::Ghost(replay::Record record) : record_(std::move(record)) {}

Ghost::~Ghost() {
    if (!run_) return;
    // Its scene's objects go with it, under its own values; the player's come back after.
    std::function<void()> values = std::move(run_->values);
    GhostValues swap(values);
    run_.reset();
}

void Ghost::begin() {
    run_ = std::make_unique<Run>(record_);
    Run& r = *run_;
    r.log.setLevel(LogLevel::Error);
    GhostValues swap(r.values);
    // The record's run began from a fresh launch's values but for what it carried (as `--replay`
    // plays it): its own values, whatever the player's run holds.
    for (const ClassWideList* list : classWideLists()) list->reset();
    replay::restoreCarried(record_.carried);
    r.engine.setScreenSize(
        {static_cast<float>(record_.screenWidth), static_cast<float>(record_.screenHeight)});
    r.engine.setReachability(&r.reachability);
    r.engine.setAds(&r.ads);
    registerScenes(r.engine, ContentChoices{record_.earlierCourse});
    r.store.setInt(keys::kSecilenKarakterNo, record_.character);
    r.store.setInt(keys::kRehberTamam, record_.guideDone ? 1 : 0);
    r.store.setInt(keys::kRehberMeteorTamam, record_.meteorGuideDone ? 1 : 0);
    if (record_.hitWaiting) r.store.setInt(keys::kOyunBitti, 1);
    r.store.setFloat(keys::kYuksekSkor, record_.bestScore);
    r.store.setFloat(keys::kSonOyundakiSkor, record_.lastScore);
    GunlukParkur::tekrarinGunu(r.engine, record_.bestScore);
    r.engine.random().setState(record_.randomState);
    if (!r.engine.loadSceneNow(kOyunBuildIndex)) {
        ended_ = true;
        return;
    }
    const SceneObject* climber = r.engine.scene().find("Karakter");
    places_.push_back(climber ? Vec2{climber->position().x, climber->position().y} : Vec2{});
}

void Ghost::frame() {
    Run& r = *run_;
    Input& input = r.engine.input();
    for (int i = 0; i < 3; ++i)
        if (r.held & (1 << i)) input.feedKey(kArrows[i], false);
    std::vector<const char*> clicks;
    r.held = r.player.pressesBefore(r.frame, &clicks);
    for (int i = 0; i < 3; ++i)
        if (r.held & (1 << i)) input.feedKey(kArrows[i], true);
    for (const char* button : clicks) r.engine.clickNextFrame(button);
    r.ads.advance(Clock::clampFrameTime(record_.frameTime));
    r.engine.frame(record_.frameTime);
    r.ads.settle();
    ++r.frame;
    const SceneObject* climber = r.engine.scene().find("Karakter");
    const long long steps = r.engine.physicsSteps() - r.engine.sceneStartStep();
    if (climber && r.engine.scene().name() == "Oyun") {
        const Vec2 now{climber->position().x, climber->position().y};
        // A frame of several steps: the steps between are where the line between its ends runs.
        const Vec2 from = places_.back();
        const long long known = stepsKnown();
        for (long long s = known + 1; s <= steps; ++s)
            places_.push_back(from + (now - from) *
                                         (static_cast<float>(s - known) / static_cast<float>(steps - known)));
    }
    if (r.frame >= record_.frames || steps >= record_.steps || r.engine.scene().name() != "Oyun")
        ended_ = true;
}

void Ghost::playTo(long long step, int maxFrames) {
    if (ended_ || stepsKnown() >= step) return;
    if (!run_) {
        begin();
        if (ended_) return;
    }
    GhostValues swap(run_->values);
    for (int n = 0; n < maxFrames && !ended_ && stepsKnown() < step; ++n) frame();
}

std::optional<Vec2> Ghost::placeAt(double step) const {
    if (places_.empty() || !(step >= 0.0)) return std::nullopt;
    const double last = static_cast<double>(stepsKnown());
    if (step > last) return std::nullopt;
    const auto below = static_cast<std::size_t>(std::floor(step));
    if (below + 1 >= places_.size()) return places_.back();
    const auto t = static_cast<float>(step - static_cast<double>(below));
    return places_[below] + (places_[below + 1] - places_[below]) * t;
}

}  // namespace roket

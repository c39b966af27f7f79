/*
 * Stands in for an advert network by drawing its own adverts as a canvas in the current scene.
 * startLoad queues an advert, which is settled by the timers in advance() or by the calls that
 * complete or fail all pending loads. From startShow until close() the game's time scale is held
 * at 0 and its audio suspended. advance() has to be called throughout, since it runs the
 * countdown, earns the reward and rebuilds the canvas after a scene load or a turn of the screen.
 */
#include "platform/device/LocalAdProvider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

// Rounds up, so 4.2 seconds reads as 5 and the text reaches 0 only when no time is left. The first
// {n} is replaced; a pattern without one comes back unchanged.
std::string withSeconds(const std::string& pattern, double seconds) {
    const long long n = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
    std::string text = pattern;
    if (auto at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

template <class T>
T& element(Scene& scene, SceneObject* parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = scene.create(name, parent);
    T& e = o.add<T>();
    e.anchor = anchor;
    e.offset = offset;
    e.size = size;
    return e;
}

TextLabel& label(Scene& scene, SceneObject* parent, const char* name, const std::string& text, Vec2 anchor,
                 Vec2 offset, Vec2 size, float fontSize, Color color) {
    TextLabel& l = element<TextLabel>(scene, parent, name, anchor, offset, size);
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    return l;
}

}  // namespace

// The base is built first and copies the units, so moving settings into the member afterwards
// loses nothing.
LocalAdProvider::LocalAdProvider(Engine& engine, LocalAdSettings settings)
    : AdService(engine, settings.units), settings_(std::move(settings)) {}

// The scene and its objects belong to the engine, which goes first; nothing to take down here.
LocalAdProvider::~LocalAdProvider() = default;

// An interstitial also waits out a break, and the scene-load count is kept so that advance() can
// tell when a new scene ends that break early. With no loadDelay set, the stored 0 does not
// complete the load: it waits for completePendingLoads or failPendingLoads.
void LocalAdProvider::startLoad(const std::shared_ptr<Advert>& ad) {
    const double pause = ad->format() == AdFormat::Interstitial ? settings_.interstitialBreak : 0.0;
    pending_.push_back(PendingLoad{ad, settings_.loadDelay.value_or(0.0), pause, engine().sceneLoads()});
}

void LocalAdProvider::completeLoad(const std::shared_ptr<Advert>& ad, bool fail) {
    if (fail)
        reportLoadFailed(ad, "the house advert did not load");
    else
        reportLoaded(ad);
}

// Ignores the delay, the break and the loadFails setting: every waiting load succeeds. Returns how
// many there were.
int LocalAdProvider::completePendingLoads() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) completeLoad(p.ad, false);
    return static_cast<int>(pending.size());
}

int LocalAdProvider::failPendingLoads() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) completeLoad(p.ad, true);
    return static_cast<int>(pending.size());
}

void LocalAdProvider::advance(double seconds) {
    // Written as a negated test so that NaN, as well as a negative step, counts as 0.
    if (!(seconds >= 0.0)) seconds = 0.0;
    if (settings_.loadDelay) {
        std::vector<std::shared_ptr<Advert>> done;
        for (auto it = pending_.begin(); it != pending_.end();) {
            it->secondsLeft -= seconds;
            // Both timers must run out. With a delay of 1 and a break of 30, an interstitial is
            // ready after 30 seconds, or sooner if a scene loads, but not before its 1 second of
            // delay has passed.
            it->breakLeft = engine().sceneLoads() != it->sceneLoads ? 0.0 : it->breakLeft - seconds;
            if (it->secondsLeft <= 0.0 && it->breakLeft <= 0.0) {
                done.push_back(it->ad);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& ad : done) completeLoad(ad, settings_.loadFails);
    }
    if (!current_) return;
    // Repeated at each step, because a scene load or the game may have set the time scale again
    // under the advert.
    holdGame();
    secondsLeft_ -= seconds;
    // The reward is earned when the countdown ends, not when the advert is closed. From 5 seconds
    // in steps of 2, the time left goes 3, 1, then -1, which is set to 0 and pays; rewardEarned_
    // stops later steps from paying again.
    if (secondsLeft_ <= 0.0) {
        secondsLeft_ = 0.0;
        if (current_->format() == AdFormat::Rewarded && !rewardEarned_) {
            rewardEarned_ = true;
            reportReward(current_, settings_.reward);
        }
    }
    if (!canvas_) {
        buildAdvert();  // the scene changed under the advert
    } else if (builtSideways_ != UiElement::sideways(engine().screenSize())) {
        // The screen turned under the advert: laid out again for its new shape.
        takeDown();
        buildAdvert();
    }
    refreshAdvert();
}

// Renews the hold without moving the countdown or redrawing the advert.
void LocalAdProvider::settle() {
    if (current_) holdGame();
}

void LocalAdProvider::startShow(const std::shared_ptr<Advert>& ad) {
    current_ = ad;
    // A countdown of 0 or less puts the close button up from the start.
    secondsLeft_ = settings_.countdown > 0.0 ? settings_.countdown : 0.0;
    rewardEarned_ = false;
    // Cleared so that holdGame() records the time scale of this moment rather than keeping one
    // from an earlier advert.
    holding_ = false;
    holdGame();
    buildAdvert();
    refreshAdvert();
}

std::optional<LocalAdProvider::OnScreen> LocalAdProvider::onScreen() const {
    if (!current_) return std::nullopt;
    return OnScreen{current_->id(), current_->format(), current_->adUnit(), secondsLeft_, rewardEarned_};
}

bool LocalAdProvider::finishShowing() {
    if (!current_) return false;
    close(true);
    return true;
}

bool LocalAdProvider::closeShowing() {
    if (!current_) return false;
    close(false);
    return true;
}

// With finish set, a rewarded advert pays even if its countdown is still running; otherwise an
// early close pays nothing. The reward is reported before the close, so the game hears them in
// that order. The local copy keeps the advert at hand after current_ is cleared.
void LocalAdProvider::close(bool finish) {
    std::shared_ptr<Advert> ad = current_;
    if (finish && ad->format() == AdFormat::Rewarded && !rewardEarned_) {
        rewardEarned_ = true;
        reportReward(ad, settings_.reward);
    }
    takeDown();
    releaseGame();
    current_.reset();
    reportClosed(ad);
}

// The first call saves the time scale and suspends audio. Later calls treat a non-zero scale as
// one the game has set since: if it opened at 1 and the game then sets 0.5, 0.5 is saved for the
// release and the scale goes back to 0.
void LocalAdProvider::holdGame() {
    Engine& e = engine();
    if (!holding_) {
        heldTimeScale_ = e.timeScale();
        holding_ = true;
        if (e.audio()) e.audio()->suspendAll(true);
    } else if (e.timeScale() != 0.0f) {
        heldTimeScale_ = e.timeScale();  // the game moved on under the advert (a scene load)
    }
    e.setTimeScale(0.0f);
}

void LocalAdProvider::releaseGame() {
    if (!holding_) return;
    holding_ = false;
    Engine& e = engine();
    // A scene loaded under the advert since the last frame set its own time scale: that one
    // holds, not the frozen game-over screen's 0 the advert opened on.
    if (e.timeScale() != 0.0f) heldTimeScale_ = e.timeScale();
    // If nothing changed the scale during the hold, this restores the one found at the start,
    // including 0 for a game that was already stopped.
    e.setTimeScale(heldTimeScale_);
    if (e.audio()) e.audio()->suspendAll(false);
}

// The scene removes the canvas and its children at its next flush, but the handles are emptied now
// so that a new advert can be built at once. If the scene has already gone, canvas_ reads as empty
// and there is nothing to destroy.
void LocalAdProvider::takeDown() {
    if (SceneObject* c = canvas_.get()) c->scene().destroy(c);
    canvas_.reset();
    countdown_.reset();
    closeButton_.reset();
}

void LocalAdProvider::buildAdvert() {
    Engine& e = engine();
    // With no scene, canvas_ stays empty and the next advance() tries again.
    if (!e.hasScene() || !current_) return;
    Scene& scene = e.scene();
    const HouseAdvertTexts& t = settings_.texts;
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color gold{1.0f, 0.82f, 0.25f, 1.0f};

    SceneObject& canvas = scene.create(kCanvasName);
    canvas.add<Canvas>().sortingOrder = kSortingOrder;
    // Opaque and in the way of every press: nothing under the advert can be touched.
    auto& backdrop = element<UiImage>(scene, &canvas, "ReklamArkaplan", {0.5f, 0.5f}, {}, {4000.0f, 4000.0f});
    backdrop.color = {0.05f, 0.06f, 0.16f, 1.0f};
    label(scene, &canvas, "ReklamRozet", t.badge, {0.0f, 1.0f}, {60.0f, -28.0f}, {100.0f, 30.0f}, 16.0f,
          gold);

    // Sideways the card stands on the left and its countdown and close button beside it, under
    // the badge; the advert is laid out for the screen it is on, and again when the screen turns.
    const bool sideways = UiElement::sideways(e.screenSize());
    // Remembered so that advance() can notice a turn of the screen.
    builtSideways_ = sideways;
    auto& card =
        sideways
            ? element<UiImage>(scene, &canvas, "ReklamKart", {0.34f, 0.5f}, {0.0f, -15.0f}, {440.0f, 380.0f})
            : element<UiImage>(scene, &canvas, "ReklamKart", {0.5f, 0.5f}, {0.0f, 40.0f}, {380.0f, 520.0f});
    card.image = "ui/panel";
    card.color = {0.2f, 0.28f, 0.62f, 1.0f};
    card.order = 1;
    SceneObject* cardObject = &card.object();
    auto& logo = sideways ? element<UiImage>(scene, cardObject, "ReklamLogo", {0.5f, 1.0f}, {0.0f, -70.0f},
                                             {250.0f, 100.0f})
                          : element<UiImage>(scene, cardObject, "ReklamLogo", {0.5f, 1.0f}, {0.0f, -85.0f},
                                             {300.0f, 120.0f});
    logo.image = "logo";
    logo.order = 2;
    const char* characters[3] = {"characters/K4", "characters/K1", "characters/K9"};
    // The three stand at x = -105, 0 and 105. The middle one is larger, 130 against 95, and sits
    // 20 higher than its neighbours.
    for (int i = 0; i < 3; ++i) {
        auto& c =
            element<UiImage>(scene, cardObject, i == 1 ? "ReklamKarakter" : "ReklamKarakterYan", {0.5f, 0.5f},
                             {(i - 1) * 105.0f, (sideways ? -5.0f : 0.0f) + (i == 1 ? 10.0f : -10.0f)},
                             i == 1 ? Vec2{130.0f, 130.0f} : Vec2{95.0f, 95.0f});
        c.image = characters[i];
        c.order = 2;
    }
    TextLabel& tagline = label(scene, cardObject, "ReklamSlogan", t.tagline, {0.5f, 0.0f},
                               {0.0f, sideways ? 60.0f : 95.0f}, {340.0f, 60.0f}, 21.0f, white);
    tagline.order = 2;
    TextLabel& count = sideways ? label(scene, &canvas, kCountdownName, "", {0.8f, 0.5f}, {0.0f, 50.0f},
                                        {300.0f, 36.0f}, 24.0f, gold)
                                : label(scene, &canvas, kCountdownName, "", {0.5f, 0.0f}, {0.0f, 135.0f},
                                        {380.0f, 36.0f}, 24.0f, gold);
    count.order = 2;
    auto& close =
        sideways
            ? element<Button>(scene, &canvas, kCloseButtonName, {0.8f, 0.5f}, {0.0f, -30.0f}, {220.0f, 62.0f})
            : element<Button>(scene, &canvas, kCloseButtonName, {0.5f, 0.0f}, {0.0f, 72.0f}, {220.0f, 62.0f});
    close.image = "ui/button";
    close.caption = t.close;
    close.binding = "AdService.Close";
    close.order = 2;
    // Closes without forcing the reward, which advance() reports once the countdown has run out.
    close.onClick = [this] { closeShowing(); };
    close.mainAction = true;
    close.backAction = true;  // the back key closes the advert once it may be closed
    // Hidden until refreshAdvert(), which must follow each build, finds the countdown over.
    close.object().setActive(false);

    // Kept as handles because a scene load destroys these objects while the advert is still
    // showing.
    canvas_ = &canvas;
    countdown_ = &count.object();
    closeButton_ = &close.object();
}

void LocalAdProvider::refreshAdvert() {
    if (!current_) return;
    const bool counting = secondsLeft_ > 0.0;
    const bool rewarded = current_->format() == AdFormat::Rewarded;
    if (SceneObject* c = countdown_.get()) {
        TextLabel* l = c->get<TextLabel>();
        if (counting)
            l->text =
                withSeconds(rewarded ? settings_.texts.rewardIn : settings_.texts.closeIn, secondsLeft_);
        else
            l->text = rewarded && rewardEarned_ ? settings_.texts.rewardEarned : "";
    }
    // The button follows the countdown alone, so it appears in the same refresh in which the
    // counting text goes.
    if (SceneObject* b = closeButton_.get()) b->setActive(!counting);
}

}  // namespace roket

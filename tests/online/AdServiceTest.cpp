// The advertising service and its local provider on a bare engine: events reach their handlers
// on the main thread in a later frame, never inside the call that caused them; the house advert
// covers the screen, counts down, pays a rewarded advert and closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/OnlineSettings.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AdService.h"
#include "platform/device/LocalAdProvider.h"
#include "platform/draw/Camera.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

using namespace roket;

namespace {

// Fixture with a real engine and the local provider but no game scenes. A test makes an advert
// with `rewarded`, lets its load complete, and runs frames, in which the queued events reach
// `heard`; `records` keeps the provider's own account alongside. Members are destroyed in reverse
// order, so the provider goes before the engine it was built on.
struct Service : ::testing::Test {
    Log log;
    Store store;
    Engine engine{store, log};
    std::unique_ptr<LocalAdProvider> ads;
    // Events in the order they were delivered, each as the advert's name and what happened, such
    // as "a loaded". Tests compare the whole list, so a repeated or misplaced event fails them.
    std::vector<std::string> heard;

    void SetUp() override { start({}); }
    // Can be called again in a test to swap in a provider with other settings. It does not empty
    // `heard`, and it overwrites the units and texts passed in, so a caller's choice of delay,
    // failure or countdown is what counts.
    void start(LocalAdSettings settings) {
        settings.units = {"unit-double", "unit-menu", "unit-between"};
        // The countdown checks compare Turkish wording, so the language is fixed here.
        settings.texts = houseAdvertTexts(Language::Turkish);
        ads = std::make_unique<LocalAdProvider>(engine, settings);
        engine.setAds(ads.get());
        // Scene "B" is there for the test that loads a new scene under an advert.
        for (int i = 0; i < 2; ++i)
            engine.registerScene(i, i == 0 ? "A" : "B",
                                 [](Scene& s) { s.create("Kamera").add<Camera>().isMain = true; });
        engine.loadSceneNow(0);
    }
    // One frame as the application runs it: the provider first, then the engine.
    void frame(double dt = 0.02) {
        ads->advance(dt);
        engine.frame(dt);
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    std::shared_ptr<RewardedAd> rewarded(const char* name) {
        auto ad = ads->createRewarded("unit-double");
        // The handlers run in later frames, so they hold their own copy of the name instead of the
        // caller's pointer.
        const std::string n = name;
        ad->loaded.add([this, n](Advert&) { heard.push_back(n + " loaded"); });
        ad->failedToLoad.add([this, n](Advert&, const AdError&) { heard.push_back(n + " load failed"); });
        ad->opened.add([this, n](Advert&) { heard.push_back(n + " opened"); });
        ad->failedToShow.add([this, n](Advert&, const AdError&) { heard.push_back(n + " show failed"); });
        ad->userEarnedReward.add([this, n](Advert&, const AdReward&) { heard.push_back(n + " reward"); });
        ad->closed.add([this, n](Advert&) { heard.push_back(n + " closed"); });
        return ad;
    }
    // Loads and shows a rewarded advert; the house advert is on screen afterwards.
    std::shared_ptr<RewardedAd> onScreen(const char* name) {
        auto ad = rewarded(name);
        ad->load(AdRequest{});
        // With no load delay set, a load stays pending until this call completes it. The next
        // frame delivers "loaded", and the one after `show` delivers "opened" and puts the canvas
        // in the scene.
        ads->completePendingLoads();
        frame();
        ad->show();
        frame();
        return ad;
    }
    // Null when no advert is on screen, which the tests use to see that it has gone.
    SceneObject* advert() { return engine.scene().find(LocalAdProvider::kCanvasName); }
    SceneObject* closeButton() { return engine.scene().find(LocalAdProvider::kCloseButtonName); }
    // Needs an advert on screen: the label is looked up and used without a null check.
    std::string countdown() {
        return engine.scene().find(LocalAdProvider::kCountdownName)->get<TextLabel>()->text;
    }
    std::vector<std::string> events() {
        std::vector<std::string> e;
        for (const AdRecord& r : ads->records()) e.push_back(r.event);
        return e;
    }
};

TEST_F(Service, NoEventReachesItsHandlerInsideTheCallThatCausedIt) {
    bool inside = false;
    int initialised = 0;
    inside = true;
    // Adds 100 instead of 1 if the callback runs while `initialize` has not yet returned, so an
    // early answer would also show in the final count.
    ads->initialize([&](const AdInitializationStatus&) { initialised += inside ? 100 : 1; });
    inside = false;
    auto ad = rewarded("a");
    ad->load(AdRequest{});
    ads->completePendingLoads();
    EXPECT_EQ(initialised, 0);
    EXPECT_TRUE(heard.empty());
    frame();
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a loaded"}));

    heard.clear();
    ad->show();
    auto other = rewarded("b");
    // A refused show goes the same way as a successful one: the failure waits for the next frame
    // and arrives after the earlier advert's "opened".
    other->show();  // not loaded
    EXPECT_TRUE(heard.empty());
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a opened", "b show failed"}));
}

TEST_F(Service, AHandlerRegisteredJustAfterTheLoadStillHearsItComplete) {
    auto ad = ads->createInterstitial("unit-between");
    ad->load(AdRequest{});
    int loaded = 0;
    // Added after `load`, yet nothing is missed, because completion is delivered in a later frame
    // and not from inside `load`.
    ad->loaded.add([&](Advert&) { ++loaded; });
    ads->completePendingLoads();
    frame();
    EXPECT_EQ(loaded, 1);
}

TEST_F(Service, RepeatedInitialisationIsHarmlessAndAnswersEveryCaller) {
    std::vector<int> answered;
    for (int i = 0; i < 3; ++i)
        ads->initialize([&, i](const AdInitializationStatus&) { answered.push_back(i); });
    frame();
    // The service is already initialised here, but this caller still waits for a frame: the list
    // below stays at three answers until the next one runs.
    ads->initialize([&](const AdInitializationStatus&) { answered.push_back(3); });
    EXPECT_EQ(answered, (std::vector<int>{0, 1, 2}));
    frame();
    EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(ads->initialized());
    // Counts the calls made, including those after the first had been answered.
    EXPECT_EQ(ads->initializeRequests(), 4);
}

TEST_F(Service, WithoutADelayLoadsWaitForTheScenarioAndWithOneTheyCompleteOnTime) {
    auto waiting = rewarded("a");
    waiting->load(AdRequest{});
    // Six seconds of frames, to show that time alone does not complete a load when no delay is
    // set.
    frames(300);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ads->pendingLoads(), 1u);

    LocalAdSettings timed;
    timed.loadDelay = 0.5;
    // Replaces the provider while the first advert is still waiting; `waiting` keeps that advert
    // itself alive.
    start(timed);
    heard.clear();
    auto ad = rewarded("b");
    ad->load(AdRequest{});
    frames(24);  // 0.48 s
    EXPECT_TRUE(heard.empty());
    // Brings the total to 26 frames, or 0.52 s, just past the delay of 0.5 s.
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b loaded"}));
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(Service, LoadsThatAreSetToFailReportAFailedLoadAndTheAdvertCanBeLoadedAgain) {
    LocalAdSettings failing;
    failing.loadDelay = 0.1;
    failing.loadFails = true;
    start(failing);
    auto ad = rewarded("a");
    ad->load(AdRequest{});
    // The 0.1 s delay takes five frames; ten leave room for the failure to be delivered.
    frames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"a load failed"}));
    EXPECT_EQ(ad->state(), Advert::State::LoadFailed);
    ad->show();
    frames(10);
    EXPECT_EQ(heard.back(), "a show failed");
    EXPECT_EQ(advert(), nullptr);
    // A failed load does not use the advert up. The setting still makes loads fail, so a new "load
    // failed" after "show failed" proves that the second request was taken.
    ad->load(AdRequest{});
    frames(10);
    EXPECT_EQ(heard.back(), "a load failed");
}

TEST_F(Service, TheHouseAdvertCoversTheScreenCountsDownPaysAndClosesOnItsButton) {
    // Set explicitly, so that the 1 read after closing is known to be the value from before the
    // advert.
    engine.setTimeScale(1.0f);
    auto ad = onScreen("a");
    ASSERT_NE(advert(), nullptr);
    EXPECT_EQ(advert()->get<Canvas>()->sortingOrder, LocalAdProvider::kSortingOrder);
    EXPECT_TRUE(engine.pointerOverInterface({5.0f, 5.0f}));
    EXPECT_EQ(engine.timeScale(), 0.0f);  // the game holds still under it
    EXPECT_FALSE(closeButton()->activeSelf());
    EXPECT_EQ(countdown(), "Ödül 5 sn sonra");
    // 100 frames of 0.02 s take 2 s off the 5 s countdown. It runs on although the time scale is
    // 0, because the provider is advanced with the frame's own time.
    frames(100);  // 2 s more
    EXPECT_EQ(countdown(), "Ödül 3 sn sonra");
    // Another 3.2 s, which makes 5.2 s in all and passes the end of the countdown.
    frames(160);
    EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a opened", "a reward"}));
    EXPECT_TRUE(closeButton()->activeSelf());
    EXPECT_EQ(countdown(), "Ödül kazanıldı!");
    frames(100);
    EXPECT_EQ(heard.size(), 3u);  // paid once, and still up until closed

    // The click asks for the close; the following frame removes the canvas, restores the time
    // scale and delivers "closed".
    closeButton()->get<Button>()->click();
    frame();
    EXPECT_EQ(heard.back(), "a closed");
    EXPECT_EQ(advert(), nullptr);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(engine.pointerOverInterface({5.0f, 5.0f}));
    EXPECT_EQ(ad->state(), Advert::State::Closed);
}

TEST_F(Service, AnAdvertClosedBeforeTheCountdownEndsPaysNothing) {
    onScreen("a");
    frames(50);
    EXPECT_TRUE(ads->closeShowing());
    // Eight seconds, well past the 5 s countdown, so a reward still pending after the close would
    // have turned up.
    frames(400);
    EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a opened", "a closed"}));
    // False because nothing is on screen any more; the first call returned true.
    EXPECT_FALSE(ads->closeShowing());
}

TEST_F(Service, FinishingAnAdvertPaysOnceThenClosesInThatOrder) {
    onScreen("a");
    // Ends the advert without waiting for its countdown. The reward and the close both arrive in
    // the next frame, the reward first.
    EXPECT_TRUE(ads->finishShowing());
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a opened", "a reward", "a closed"}));
    // The provider's records use their own words and also hold the request, which has no handler.
    EXPECT_EQ(events(), (std::vector<std::string>{"request", "load", "show", "reward", "close"}));
    for (const AdRecord& r : ads->records()) EXPECT_EQ(r.adUnit, "unit-double");
    // A countdown that had ended already paid; finishing does not pay again.
    heard.clear();
    onScreen("b");
    frames(300);
    ads->finishShowing();
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"b loaded", "b opened", "b reward", "b closed"}));
}

TEST_F(Service, AnInterstitialCountsDownAndClosesWithoutAReward) {
    auto ad = ads->createInterstitial("unit-between");
    int closed = 0;
    ad->closed.add([&](Advert&) { ++closed; });
    // Shows the advert from inside its own "loaded" handler, so a second frame is needed before it
    // is on screen. The handler uses its argument, since capturing the shared pointer would make
    // the advert hold itself alive.
    ad->loaded.add([](Advert& a) { a.show(); });
    ad->load(AdRequest{});
    ads->completePendingLoads();
    frames(2);
    ASSERT_NE(advert(), nullptr);
    // An interstitial shows the bare seconds, with no mention of a reward, and an empty label once
    // they have run out.
    EXPECT_EQ(countdown(), "5");
    frames(300);
    EXPECT_EQ(countdown(), "");
    EXPECT_TRUE(closeButton()->activeSelf());
    ads->finishShowing();
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"request", "load", "show", "close"}));
}

TEST_F(Service, OneAdvertAtATimeAndEachAdvertShowsOnce) {
    auto a = onScreen("a");
    auto b = rewarded("b");
    b->load(AdRequest{});
    ads->completePendingLoads();
    frame();
    // Two refusals for different reasons: `b` because another advert is up, `a` because it has
    // already been shown. The first does not cost `b` its load, as the end of the test shows.
    b->show();
    a->show();
    frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a loaded", "a opened", "b loaded", "b show failed",
                                               "a show failed"}));
    ads->closeShowing();
    frame();
    b->show();  // still loaded: it shows now
    frame();
    EXPECT_EQ(heard.back(), "b opened");
}

TEST_F(Service, TheAdvertStaysOnScreenThroughASceneLoadWithTheTimeItHadLeft) {
    onScreen("a");
    frames(100);
    // Read after 2 s, to be compared with the time left on the other side of the scene load.
    const double left = ads->onScreen()->secondsLeft;
    engine.requestSceneLoad(1);
    frame();
    ASSERT_EQ(engine.scene().name(), "B");
    // The load takes effect during the frame before; this one puts the advert into the new scene.
    // Both frames count against the countdown, hence the 0.04 s below.
    frame();
    ASSERT_NE(advert(), nullptr);
    EXPECT_NEAR(ads->onScreen()->secondsLeft, left - 0.04, 1e-6);
    EXPECT_EQ(countdown(), "Ödül 3 sn sonra");
}

TEST_F(Service, AnAdvertNobodyHoldsAnyMoreStillLoadsAndItsHandlersStillRun) {
    int loaded = 0;
    {
        // The test's pointer goes at the end of this block while the load is still pending, so the
        // provider's side has to keep the advert alive until its event is delivered.
        auto dropped = ads->createRewarded("unit-menu");
        dropped->loaded.add([&](Advert&) { ++loaded; });
        dropped->load(AdRequest{});
    }
    ads->completePendingLoads();
    frame();
    EXPECT_EQ(loaded, 1);
}

TEST_F(Service, AnAdvertThatOutlivesItsServiceDoesNothing) {
    auto ad = ads->createRewarded("unit-menu");
    // The engine lets go of the provider before it is destroyed, so it is not left with a dangling
    // pointer.
    engine.setAds(nullptr);
    ads.reset();
    ad->load(AdRequest{});
    ad->show();
    // Still Created, which shows that `load` did not even mark the advert as loading once its
    // service was gone.
    EXPECT_EQ(ad->state(), Advert::State::Created);
}

TEST(AdSettings, ComeFromTheSettingsWithTheEnvironmentOnTopAndKeepDefaultsForBadValues) {
    Log log;
    std::vector<std::string> warnings;
    // The line arrives as a view, so it is copied into a string that outlasts the call.
    log.setSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    Options o;
    o.headless = true;
    o.ads = {{"rewarded_double_unit", "file-double"},
             {"rewarded_menu_unit", "file-menu"},
             {"interstitial_unit", "file-between"},
             {"load_delay", "0.25"},
             {"load_fails", "true"},
             {"countdown", "3"}};
    // Answers for a single name, so "env-menu" replaces "file-menu" while the null for the other
    // names leaves the file's values in place.
    auto env = [](const char* name) -> const char* {
        return std::string(name) == "ROKET_AD_UNIT_REWARDED_MENU" ? "env-menu" : nullptr;
    };
    LocalAdSettings s = adSettings(o, log, env);
    EXPECT_EQ(s.units.rewardedDouble, "file-double");
    EXPECT_EQ(s.units.rewardedMenu, "env-menu");
    EXPECT_EQ(s.units.interstitial, "file-between");
    ASSERT_TRUE(s.loadDelay);
    EXPECT_EQ(*s.loadDelay, 0.25);
    EXPECT_TRUE(s.loadFails);
    EXPECT_EQ(s.countdown, 3.0);
    EXPECT_TRUE(warnings.empty());

    Options bad;
    bad.headless = true;
    // One unusable value for each kind of setting: a word for a number, a word for a flag, and a
    // negative countdown. Each gives one warning and falls back to its default.
    bad.ads = {{"load_delay", "soon"}, {"load_fails", "maybe"}, {"countdown", "-2"}};
    s = adSettings(bad, log, nullptr);
    EXPECT_FALSE(s.loadDelay);  // headless: loads wait for the scenario
    EXPECT_FALSE(s.loadFails);
    EXPECT_EQ(s.countdown, 5.0);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(s.units.rewardedDouble, "");  // none is built in

    // Options left at their defaults are not headless, and then a missing delay becomes the
    // default one instead of staying unset.
    Options window;
    s = adSettings(window, log, nullptr);
    ASSERT_TRUE(s.loadDelay);
    EXPECT_EQ(*s.loadDelay, kDefaultLoadDelay);
}

}  // namespace

// The connectivity gate on the real scenes: the offline band opens layer by layer while the device
// is offline and closes in reverse once it is back, driven by its animations' reports. The band
// takes no press: the game under it plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/Network.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// Runs a scene and keeps the gate's states as they change.
struct GateRun {
    explicit GateRun(const std::string& scene) : run({.scene = scene}) {
        run.frames(1);
        gate = run.object("Network")->get<Network>();
        states.push_back(gate->m);
    }
    GameRun run;
    Network* gate = nullptr;
    std::vector<int> states;

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            run.frames(1);
            if (states.back() != gate->m) states.push_back(gate->m);
        }
    }
    // Runs until the gate reaches `m` (at most `limit` frames); false when it never does.
    bool until(int m, int limit = 200) {
        for (int i = 0; i < limit && gate->m != m; ++i) frames(1);
        return gate->m == m;
    }
    void reachability(const char* r) { run.command(std::string("reachability ") + r); }
    bool shown(const char* layer) { return run.object(layer)->activeSelf(); }
    int flag() { return run.store().getInt("networkBekleniyor"); }
    bool flagWritten() {
        for (const auto& [key, value] : run.store().ints())
            if (key == "networkBekleniyor") return true;
        return false;
    }
    std::string clip(const char* layer) { return run.object(layer)->get<Animator>()->currentClip(); }
    float parameter(const char* layer, const char* name) {
        return run.object(layer)->get<Animator>()->getFloat(name);
    }
    // Over the band's own middle: a press there still reaches what is under it.
    bool screenBlocked() {
        const Rect band = run.object("arkaFade")->get<UiElement>()->screenRect(run.engine().screenSize());
        return run.engine().pointerOverInterface(band.centre());
    }
};

using States = std::vector<int>;

class ConnectivityGate : public ::testing::TestWithParam<const char*> {};

TEST_P(ConnectivityGate, StaysHiddenWhileTheDeviceIsReachableByLanOrCarrier) {
    for (const char* r : {"lan", "carrier"}) {
        GateRun g(GetParam());
        g.reachability(r);
        g.frames(120);
        EXPECT_EQ(g.states, States{0}) << r;
        EXPECT_FALSE(g.shown("arkaFade")) << r;
        EXPECT_FALSE(g.shown("onFade")) << r;
        EXPECT_FALSE(g.shown("logo")) << r;
        EXPECT_FALSE(g.flagWritten()) << r;
    }
}

TEST_P(ConnectivityGate, OpensLayerByLayerWhileOfflineAndClosesInReverseOrderWhenTheNetworkReturns) {
    GateRun g(GetParam());
    g.reachability("none");
    int backAt = -1, frontAt = -1, logoAt = -1;
    for (int frame = 0; frame < 120; ++frame) {
        g.frames(1);
        if (backAt < 0 && g.shown("arkaFade")) backAt = frame;
        if (frontAt < 0 && g.shown("onFade")) frontAt = frame;
        if (logoAt < 0 && g.shown("logo")) logoAt = frame;
    }
    EXPECT_EQ(g.states, (States{0, 1, 2, 3}));
    EXPECT_EQ(backAt, 0);
    EXPECT_LT(backAt, frontAt);
    EXPECT_LT(frontAt, logoAt);
    EXPECT_EQ(g.flag(), 1);
    EXPECT_EQ(g.clip("logo"), "LogoDon");  // the waiting loop
    EXPECT_EQ(g.parameter("logo", "LogoDon"), 1.0f);
    EXPECT_EQ(g.parameter("logo", "AcilLogo"), 0.0f);
    EXPECT_FALSE(g.screenBlocked());

    g.reachability("lan");
    bool logoHiddenFirst = false;
    for (int frame = 0; frame < 120; ++frame) {
        g.frames(1);
        if (!g.shown("logo") && g.shown("onFade") && g.shown("arkaFade")) logoHiddenFirst = true;
    }
    EXPECT_EQ(g.states, (States{0, 1, 2, 3, 2, 1, -1, 0}));
    EXPECT_TRUE(logoHiddenFirst);
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_FALSE(g.shown("onFade"));
    EXPECT_FALSE(g.shown("logo"));
    EXPECT_EQ(g.flag(), 0);
    EXPECT_FALSE(g.screenBlocked());
}

TEST_P(ConnectivityGate, EveryLossOfTheNetworkOpensTheOverlayAnewAndEveryReturnClosesIt) {
    GateRun g(GetParam());
    for (int cycle = 0; cycle < 3; ++cycle) {
        g.reachability("none");
        ASSERT_TRUE(g.until(3)) << "cycle " << cycle;
        g.frames(30);
        g.reachability("lan");
        ASSERT_TRUE(g.until(-1)) << "cycle " << cycle;
        g.frames(2);
    }
    EXPECT_EQ(g.states, (States{0, 1, 2, 3, 2, 1, -1, 0, 1, 2, 3, 2, 1, -1, 0, 1, 2, 3, 2, 1, -1, 0}));
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_FALSE(g.screenBlocked());
}

TEST_P(ConnectivityGate, OpensAndClosesWhileTheTimeScaleIsZero) {
    GateRun g(GetParam());
    g.run.command("time-scale 0");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.reachability("lan");
    ASSERT_TRUE(g.until(0));
    EXPECT_EQ(g.states, (States{0, 1, 2, 3, 2, 1, -1, 0}));
    EXPECT_EQ(g.run.engine().timeScale(), 0.0f);
}

TEST_P(ConnectivityGate, TheBandsLogoAndTextsStayInsideIt) {
    GateRun g(GetParam());
    // Texts too long for their box are set smaller, so the box is what must fit inside the band.
    constexpr float kMargin = 4.0f;
    const Vec2 screen{UiElement::kReferenceWidth, UiElement::kReferenceHeight};
    const Rect card = g.run.object("arkaFade")->get<UiElement>()->screenRect(screen);
    for (const char* name : {"logo", "onFadeBaslik", "onFadeAciklama"}) {
        if (!g.run.object(name)->activeSelf()) continue;  // a one-line band has no second line
        const Rect text = g.run.object(name)->get<UiElement>()->screenRect(screen);
        EXPECT_GE(text.x, card.x + kMargin) << name;
        EXPECT_LE(text.x + text.width, card.x + card.width - kMargin) << name;
        EXPECT_GE(text.y, card.y) << name;
        EXPECT_LE(text.y + text.height, card.y + card.height) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ConnectivityGate, ::testing::Values("Giris", "Oyun"));

TEST(ConnectivityGate, ANetworkBackWhileTheBackFadeOpensClosesItAtOnceWithoutTheFrontFade) {
    GateRun g("Giris");
    g.reachability("none");
    g.frames(5);
    g.reachability("lan");
    bool frontEverShown = false;
    for (int i = 0; i < 120; ++i) {
        g.frames(1);
        frontEverShown = frontEverShown || g.shown("onFade");
    }
    EXPECT_EQ(g.states, (States{0, 1, -1, 0}));
    EXPECT_FALSE(frontEverShown);
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_EQ(g.flag(), 0);
}

TEST(ConnectivityGate, ANetworkBackWhileTheLogoOpensHidesTheLogoAndClosesTheRest) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(2));
    g.frames(5);
    ASSERT_TRUE(g.shown("logo"));
    g.reachability("lan");
    g.frames(1);
    EXPECT_FALSE(g.shown("logo"));
    g.frames(120);
    EXPECT_EQ(g.states, (States{0, 1, 2, 1, -1, 0}));
    EXPECT_FALSE(g.shown("onFade"));
    EXPECT_FALSE(g.shown("arkaFade"));
    // The next loss opens the whole overlay again, the logo included.
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    EXPECT_TRUE(g.shown("logo"));
}

TEST(ConnectivityGate, ANetworkLostAgainWhileTheFrontFadeClosesOpensTheOverlayAgain) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.reachability("lan");
    ASSERT_TRUE(g.until(2));  // the logo has closed; the front fade closes now
    g.frames(5);
    g.reachability("none");
    g.frames(150);
    EXPECT_TRUE(g.shown("arkaFade"));
    EXPECT_TRUE(g.shown("onFade"));
    EXPECT_TRUE(g.shown("logo"));
    EXPECT_FALSE(g.screenBlocked());
    EXPECT_EQ(g.flag(), 1);
    // And it closes for good once the network is back.
    g.reachability("lan");
    ASSERT_TRUE(g.until(0));
    g.frames(2);
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_FALSE(g.shown("onFade"));
    EXPECT_FALSE(g.shown("logo"));
    EXPECT_FALSE(g.screenBlocked());
}

TEST(ConnectivityGate, ANetworkLostAgainWhileTheBackFadeClosesLeavesNoStateWaitingForGood) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.reachability("lan");
    ASSERT_TRUE(g.until(1));  // the front fade has closed; the back fade closes now
    g.frames(3);
    g.reachability("none");  // the front fade opens again while the back fade goes on closing
    g.frames(150);
    EXPECT_TRUE(g.shown("onFade"));
    EXPECT_TRUE(g.shown("logo"));
    g.reachability("lan");
    g.frames(150);
    // The back fade's close is reported once the front fade has closed again, so the gate comes
    // to rest, and the next loss opens the whole overlay.
    EXPECT_EQ(g.states, (States{0, 1, 2, 3, 2, 1, 2, 3, 2, 1, -1, 0}));
    EXPECT_FALSE(g.shown("logo"));
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_FALSE(g.screenBlocked());
    g.run.command("press OynaButonu");
    g.frames(2);
    EXPECT_EQ(g.run.object("AnaMenu")->get<Animator>()->getFloat("Gecis"), 1.0f);
}

TEST(ConnectivityGate, ANetworkBackInTheFrameTheLogoOpenedStillLetsTheLogoOpenNextTime) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.reachability("lan");  // before the logo's waiting rule had a frame: "AcilLogo" stays 1
    ASSERT_TRUE(g.until(0));
    EXPECT_EQ(g.parameter("logo", "AcilLogo"), 1.0f);
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.frames(30);
    EXPECT_TRUE(g.shown("logo"));
    EXPECT_GT(g.run.object("logo")->get<UiImage>()->color.a, 0.5f);
}

TEST(ConnectivityGate, TheBandLetsThePressesThroughToTheMenu) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.run.command("press OynaButonu");
    g.frames(2);
    EXPECT_EQ(g.run.object("AnaMenu")->get<Animator>()->getFloat("Gecis"), 1.0f);
}

TEST(ConnectivityGate, InStateMinusOneOfflineNothingHappensAndTheReturnHidesBothFadesButNotTheLogo) {
    GateRun g("Giris");
    g.reachability("none");
    ASSERT_TRUE(g.until(3));
    g.frames(30);
    g.gate->m = -1;
    g.run.object("onFade")->setActive(true);
    g.run.object("logo")->setActive(true);
    g.frames(30);
    EXPECT_EQ(g.gate->m, -1);
    EXPECT_TRUE(g.shown("arkaFade"));
    EXPECT_TRUE(g.shown("onFade"));
    g.reachability("lan");
    g.frames(1);
    EXPECT_EQ(g.gate->m, 0);
    EXPECT_FALSE(g.shown("arkaFade"));
    EXPECT_FALSE(g.shown("onFade"));
    EXPECT_TRUE(g.shown("logo"));
}

TEST(ConnectivityGate, TheReportsSetTheStateAndTheFlagWhateverTheStateAndTheNetwork) {
    struct Case {
        const char* operation;
        int from;
        int to;
        int flag;  // -1: not written
    };
    const std::vector<Case> cases = {
        {"ArkaFadeAcildi", 0, 1, 1},   {"ArkaFadeAcildi", 2, 1, 1},   {"ArkaFadeAcildi", 3, 1, 1},
        {"OnFadeAcildi", 1, 2, -1},    {"OnFadeAcildi", 3, 2, -1},    {"OnFadeAcildi", -1, 2, -1},
        {"LogoAcildi", 2, 3, -1},      {"LogoAcildi", 0, 3, -1},      {"ArkaFadeKapandi", 1, -1, 0},
        {"ArkaFadeKapandi", 3, -1, 0}, {"ArkaFadeKapandi", 0, -1, 0},
    };
    for (const Case& c : cases) {
        GateRun g("Giris");
        g.gate->m = c.from;
        ASSERT_TRUE(g.gate->invoke(c.operation));
        EXPECT_EQ(g.gate->m, c.to) << c.operation << " from " << c.from;
        if (c.flag < 0)
            EXPECT_FALSE(g.flagWritten()) << c.operation;
        else
            EXPECT_EQ(g.flag(), c.flag) << c.operation;
    }
}

}  // namespace

namespace {

// A short flap: the overlay fully open, the network back, lost again `gap` frames into the
// closing for `again` frames, then back for good.
struct Flap {
    const char* scene;
    int gap;
    int again;
};

std::string describe(const Flap& f) {
    return std::string(f.scene) + ", lost again " + std::to_string(f.gap) + " frames into the closing for " +
           std::to_string(f.again) + " frames";
}

// The overlay is gone: no layer, the gate at rest.
void expectClosed(GateRun& g, const std::string& where) {
    EXPECT_EQ(g.gate->m, 0) << where;
    EXPECT_FALSE(g.shown("arkaFade")) << where;
    EXPECT_FALSE(g.shown("onFade")) << where;
    EXPECT_FALSE(g.shown("logo")) << where;
    EXPECT_FALSE(g.screenBlocked()) << where;
    EXPECT_EQ(g.flag(), 0) << where;
}

// The band, its message and its logo up and opaque.
void expectFullyOpen(GateRun& g, const std::string& where) {
    EXPECT_EQ(g.gate->m, 3) << where;
    for (const char* layer : {"arkaFade", "onFade", "logo"})
        EXPECT_TRUE(g.shown(layer)) << layer << ", " << where;
    EXPECT_GT(g.run.object("arkaFade")->get<UiImage>()->color.a, 0.7f) << where;
    EXPECT_GT(g.run.object("logo")->get<UiImage>()->color.a, 0.6f) << where;
    EXPECT_GT(g.run.object("onFadeBaslik")->get<TextLabel>()->color.a, 0.7f) << where;
    EXPECT_FALSE(g.screenBlocked()) << where;
    EXPECT_EQ(g.flag(), 1) << where;
}

}  // namespace

// The closing takes three layers of 0.3 s: 45 frames of 0.02 s, and a frame or two between layers.
TEST(ConnectivityGate, AfterAnyFlapDuringTheClosingTheOverlayLeavesAndTheNextLossOpensItFully) {
    for (const char* scene : {"Giris", "Oyun"}) {
        for (int gap = 0; gap <= 52; ++gap) {
            for (const int again : {1, 3, 9, 17, 40}) {
                const Flap f{scene, gap, again};
                const std::string where = describe(f);
                GateRun g(scene);
                g.reachability("none");
                ASSERT_TRUE(g.until(3)) << where;
                g.frames(20);
                g.reachability("lan");
                g.frames(gap);
                g.reachability("none");
                g.frames(again);
                g.reachability("lan");
                g.frames(150);
                expectClosed(g, "after the flap: " + where);
                g.reachability("none");
                g.frames(150);
                expectFullyOpen(g, "the next loss: " + where);
                g.reachability("lan");
                g.frames(150);
                expectClosed(g, "the next return: " + where);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// Found by the explorer (at 60 frames a second): flaps that leave the front fade and the back
// fade both holding their close reports. The gate must hear them top down, or it takes the back
// fade's report first and then waits at state 1 for good.
TEST(ConnectivityGate, FlapsThatLeaveTwoLayersHoldingTheirReportsStillCloseTheOverlay) {
    const std::vector<std::string> flaps = {
        "46 reachability none\n262 reachability carrier\n314 reachability none\n1024 reachability lan\n"
        "1050 reachability none\n1320 reachability lan\n",
        "0 reachability none\n300 reachability lan\n335 reachability none\n363 reachability lan\n"
        "390 reachability none\n413 reachability lan\n",
    };
    for (const std::string& scenario : flaps) {
        GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .scenario = scenario});
        run.frames(1500);
        Network* gate = run.object("Network")->get<Network>();
        EXPECT_EQ(gate->m, 0) << scenario;
        for (const char* layer : {"arkaFade", "onFade", "logo"})
            EXPECT_FALSE(run.object(layer)->activeSelf()) << layer;
        run.command("reachability none");
        run.frames(120);
        EXPECT_EQ(gate->m, 3) << scenario;
        EXPECT_GT(run.object("arkaFade")->get<UiImage>()->color.a, 0.7f) << scenario;
    }
}

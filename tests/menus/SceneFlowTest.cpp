// The journey between the menu and the game: transitions, the phase that survives scene loads,
// the return flag, and the two maintenance operations on the stored values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/ReturnFlag.h"
#include "content/Scenes.h"
#include "menus/AnaMenu.h"
#include "platform/core/Engine.h"
#include "tests/menus/MenuRun.h"

using namespace roket;
using roket::testing::MenuRun;

namespace {

// Every button and toggle of the scene, whatever panel it is on, with what it is bound to.
std::vector<std::string> bindings(Scene& scene) {
    // Each entry reads name=binding, so a failure message names the control. An object with both a
    // button and a toggle gives two entries.
    std::vector<std::string> all;
    for (SceneObject* o : scene.objects()) {
        if (auto* b = o->get<Button>()) all.push_back(o->name() + "=" + b->binding);
        if (auto* t = o->get<Toggle>()) all.push_back(o->name() + "=" + t->binding);
    }
    return all;
}

}  // namespace

// Follows the phase in menuDegiskeni round the loop: 1 in a settled menu, 2 in the game, 0 for one
// step after coming back, then 1 again. Both the phase and the return flag outlive the scenes, and
// each opening depends on the phase left by the scene before it, so the order of the steps
// matters.
TEST(SceneFlow, TheWholeJourneyFromMenuToGameRestartAndBack) {
    MenuRun m;
    m.frames(1);
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 1) << "the menu's first physics step enters the menu";
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
    EXPECT_EQ(m.curtain(), 0.0f) << "a launch opens on a clear menu";

    m.press("OynaButonu");
    EXPECT_EQ(m.parameter("Gecis"), 1.0f);
    EXPECT_EQ(m.scene().name(), "Giris") << "the game loads at the end of the transition, not at the press";
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    EXPECT_EQ(m.scene().buildIndex(), kGirisBuildIndex + 1);
    EXPECT_EQ(m.curtain(), 1.0f) << "the game opens under the curtain the menu let down";
    // Read before another frame is stepped: the game's first physics step sets this to 1, so this
    // is the last moment to see the state it loads in.
    EXPECT_EQ(m.parameter("Gecis3"), 0.0f);

    m.frames(1);
    EXPECT_EQ(m.parameter("Gecis3"), 1.0f) << "the first physics step of the game plays the opening";
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 2);
    m.frames(30);
    EXPECT_EQ(m.curtain(), 0.0f) << "the curtain has lifted";

    m.command("call OyunYoneticisi.YenidenBaslat");
    m.frames(1);  // the reload happens at the end of this frame
    EXPECT_EQ(m.curtain(), 0.0f) << "a restart starts clear";
    // The extra frames give a wrongly played opening time to appear. The phase is already 2 when
    // the scene reloads, and that is why the opening stays away.
    m.frames(5);
    EXPECT_EQ(m.scene().name(), "Oyun");
    EXPECT_EQ(m.parameter("Gecis3"), 0.0f) << "the opening plays only on the first entry after the menu";
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 2);

    m.press("DurdurButonu");
    // The pause must really have stopped time here, or the later check that leaving restores the
    // time scale to 1 would prove nothing.
    ASSERT_EQ(m.engine().timeScale(), 0.0f);
    m.command("press DurdurmaMenuButonu");
    m.frames(2);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 1);
    EXPECT_EQ(m.parameter("Gecis2"), 1.0f);
    EXPECT_EQ(m.engine().timeScale(), 1.0f) << "the way back unfreezes the paused game";
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    EXPECT_EQ(m.scene().buildIndex(), kGirisBuildIndex);
    EXPECT_EQ(m.curtain(), 1.0f) << "the menu opens under the curtain the game let down";

    m.frames(1);
    EXPECT_EQ(m.parameter("Gecis4"), 1.0f) << "arriving from the game plays the menu's opening";
    // The return takes two steps: the first turns phase 2 into 0 and starts the opening, the
    // second turns 0 into 1 and clears the flag. The frames are stepped singly so that both states
    // can be seen.
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 0);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 1) << "cleared only on the following step";
    m.frames(1);
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 1);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
    m.frames(30);
    EXPECT_EQ(m.curtain(), 0.0f);

    // And round again: the second trip into the game plays its opening once more.
    m.press("OynaButonu");
    // The menu settled at phase 1 again, which is what lets the game play its opening a second
    // time.
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(1);
    EXPECT_EQ(m.parameter("Gecis3"), 1.0f);
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 2);
}

TEST(SceneFlow, TheGameOverScreenAlsoLeadsBackToTheMenu) {
    MenuRun m;
    m.frames(1);
    m.press("OynaButonu");
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(2);
    m.command("call OyunYoneticisi.OyunBitti");
    m.frames(1);
    ASSERT_TRUE(m.object("CanvasKaybettin").activeSelf());
    ASSERT_GE(m.untilGameOverScreen(), 0);
    m.press("KaybettinMenuButonu");
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 1);
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    // Two frames cover the two steps of a return, phase 2 to 0 and then 0 to 1, the second of
    // which clears the flag.
    m.frames(2);
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 1);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

TEST(SceneFlow, AGameEnteredBeforeTheMenuRanAStepSkipsBothOpenings) {
    // Frozen from the first frame, the menu runs no physics step before the game loads.
    MenuRun m("0 time-scale 0\n0 call AnaMenu.YeniOyunOlustur\n");
    // Both scenario commands run on frame 0, so the game is active after a single frame, with no
    // closing transition and the phase still at 0.
    m.frames(1);
    ASSERT_EQ(m.scene().name(), "Oyun");
    EXPECT_EQ(m.curtain(), 0.0f);
    m.frames(5);
    EXPECT_EQ(m.parameter("Gecis3"), 0.0f);
    // A game entered from phase 1 moves to 2 on its first step; entered from 0, it stays at 0 and
    // leaves the curtain alone.
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 0);

    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    EXPECT_EQ(m.curtain(), 0.0f);
    m.frames(1);
    // With phase 0 on arrival, one step gives 1 and clears the flag. A return at phase 2 would
    // need two steps and would play Gecis4.
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 1) << "straight to the entered menu";
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
    m.frames(5);
    EXPECT_EQ(m.parameter("Gecis4"), 0.0f);
}

TEST(SceneFlow, AGameStartedDirectlyCanStillGoToTheMenuAndBack) {
    MenuRun m({}, "Oyun");
    m.frames(3);
    // Without a menu before it, the game stays at phase 0. Only the trip through the menu below
    // brings the phase to 1, and with it the opening on the next entry.
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 0);
    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    m.frames(1);
    m.press("OynaButonu");
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(1);
    EXPECT_EQ(m.parameter("Gecis3"), 1.0f);
}

TEST(SceneFlow, AskingToLeaveTwiceRaisesTheFlagToTwoAndTheMenuClearsIt) {
    MenuRun m({}, "Oyun");
    m.frames(2);
    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    // Each request adds one to the flag, so code that reads it must treat any value above zero as
    // leaving, not just 1.
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 2);
    // While the flag is up, leaving the camera's frame ends nothing.
    SceneObject& camera = m.object("Kamera");
    // The position is taken relative to the camera, so the character is out of view wherever the
    // camera happens to be.
    m.object("Karakter").setPosition(camera.position() + Vec3{0.0f, -3.0f, 10.0f});
    m.frames(3);
    EXPECT_FALSE(m.object("CanvasKaybettin").activeSelf());
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    m.frames(2);
    // The flag goes from 2 straight to 0 within the two steps of the return; it is reset, not
    // counted down.
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

TEST(SceneFlow, WhileTheTimeScaleIsZeroThePhaseWaitsForTheFirstStep) {
    struct Case {
        const char* what;
        bool fromTheGame;
        int frozenPhase;
        int thawedPhase;
        float gecis4;
    };
    // The phase outlives the scene, so a frozen menu shows what it arrived with: 0 at launch, 2
    // from the game. The first step after thawing then gives 0 to 1 without an opening, or 2 to 0
    // with Gecis4 set.
    const std::vector<Case> cases = {
        {"a menu frozen at launch", false, 0, 1, 0.0f},
        {"a menu frozen on the return from the game", true, 2, 0, 1.0f},
    };
    for (const Case& c : cases) {
        MenuRun m;
        if (c.fromTheGame) {
            m.frames(1);
            m.press("OynaButonu");
            ASSERT_TRUE(m.runUntilScene("Oyun", 60));
            m.frames(2);
            m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
            ASSERT_TRUE(m.runUntilScene("Giris", 60));
        }
        // Time stops only after the menu has been reached and before its first step. Stopped any
        // earlier, the return case could not play the transition that brings it here.
        m.engine().setTimeScale(0.0f);
        m.frames(10);
        EXPECT_EQ(AnaMenu::menuDegiskeni(), c.frozenPhase) << c.what;
        EXPECT_EQ(m.parameter("Gecis4"), 0.0f) << c.what;
        m.command("time-scale 1");
        // Exactly one frame: a second step would already move the return case on from 0 to 1.
        m.frames(1);
        EXPECT_EQ(AnaMenu::menuDegiskeni(), c.thawedPhase) << c.what;
        EXPECT_EQ(m.parameter("Gecis4"), c.gecis4) << c.what;
    }
}

TEST(SceneFlow, LoadingPastEitherEndOfTheBuildListLoadsNothing) {
    struct Case {
        const char* scene;
        const char* operation;
    };
    // Giris is first in the build list and Oyun last, so stepping back from the one or forward
    // from the other has no scene to load.
    for (const Case& c : {Case{"Giris", "SceneAzalt"}, Case{"Oyun", "YeniOyunOlustur"}}) {
        MenuRun m({}, c.scene);
        m.frames(2);
        // The address is kept only for comparing. The scene name alone would not reveal a reload
        // of the same scene, but its objects would be built anew.
        SceneObject* before = &m.object("AnaMenu");
        m.command(std::string("call AnaMenu.") + c.operation);
        m.frames(5);
        EXPECT_EQ(m.scene().name(), c.scene) << c.operation;
        EXPECT_EQ(&m.object("AnaMenu"), before) << c.operation << ": the scene was not reloaded";
    }
}

TEST(SceneFlow, CoinTestAddsAThousandAndStopsAtTheLargestTotal) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        bool stored;
        std::int32_t before;
        std::int32_t after;
    };
    // From kMax - 1000 the grant lands exactly on 2147483647. From kMax - 999 the sum would be
    // 2147483648, one more than the type can hold, so the total stops at the largest value instead
    // of wrapping to a negative one.
    const std::vector<Case> cases = {
        {"fresh store", false, 0, 1000},
        {"again", true, 1000, 2000},
        {"a negative total", true, -1500, -500},
        {"exactly reaching the largest", true, kMax - 1000, kMax},
        {"one past the largest", true, kMax - 999, kMax},
        {"already the largest", true, kMax, kMax},
    };
    for (const Case& c : cases) {
        MenuRun m;
        m.frames(1);
        // The fresh-store case leaves the key unset, so the grant must count a missing total as 0.
        if (c.stored) m.store().setInt("coinDegeri", c.before);
        m.command("call AnaMenu.coinTest");
        // The store is checked before any frame runs, since the grant takes effect at the call;
        // the label needs the refresh of the next frame.
        EXPECT_EQ(m.store().getInt("coinDegeri"), c.after) << c.what;
        m.frames(1);
        EXPECT_EQ(m.label("CoinText"), std::to_string(c.after)) << c.what;
    }
}

TEST(SceneFlow, NoScreenOffersTheCoinGrantOrAWipeWithoutConfirmation) {
    for (const char* sceneName : {"Giris", "Oyun"}) {
        MenuRun m({}, sceneName);
        m.frames(1);
        for (const std::string& b : bindings(m.scene())) {
            // The search looks for the operation anywhere in the entry. The two operations can
            // still be called by command, as other tests do, but no control may be bound to them
            // directly.
            EXPECT_EQ(b.find("AnaMenu.coinTest"), std::string::npos) << sceneName << ": " << b;
            EXPECT_EQ(b.find("AnaMenu.verileriSifirla"), std::string::npos) << sceneName << ": " << b;
        }
    }
}

TEST(SceneFlow, TheWipeAsksFirstAndCancellingKeepsEverything) {
    MenuRun m;
    m.frames(1);
    // Three kinds of value are stored, the coins, an owned character and the chosen one, so a wipe
    // that misses one of them is noticed.
    m.store().setInt("coinDegeri", 2500);
    m.store().setInt("K7SatinAlindi", 1);
    m.store().setInt("secilenKarakterNo", 7);

    m.press("AyarlarButonu");
    ASSERT_TRUE(m.object("AyarlarMenu").activeSelf());
    m.press("VerileriSifirlaButonu");
    EXPECT_TRUE(m.object("SifirlamaOnayi").activeSelf());
    EXPECT_EQ(m.store().getInt("coinDegeri"), 2500) << "asking is not wiping";
    m.press("SifirlamaHayirButonu");
    EXPECT_FALSE(m.object("SifirlamaOnayi").activeSelf());
    EXPECT_EQ(m.store().getInt("coinDegeri"), 2500);
    EXPECT_EQ(m.store().getInt("K7SatinAlindi"), 1);

    // The question is asked again after the refusal, so this also shows that cancelling leaves the
    // panel usable.
    m.press("VerileriSifirlaButonu");
    m.press("SifirlamaEvetButonu");
    EXPECT_FALSE(m.object("SifirlamaOnayi").activeSelf());
    // The menu's refresh writes the browsed number again at once; everything reads 0.
    for (const auto& [key, value] : m.store().ints()) EXPECT_EQ(value, 0) << key;
    // The loop above sees only the keys still in the store and would pass on an empty one. These
    // reads name the keys, and a deleted key reads as 0 just like one written back as 0.
    EXPECT_EQ(m.store().getInt("coinDegeri"), 0);
    EXPECT_EQ(m.store().getInt("K7SatinAlindi"), 0);
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 0);
    m.press("AyarlarGeriButonu");
    EXPECT_FALSE(m.object("AyarlarMenu").activeSelf());
}

TEST(SceneFlow, TheWipeDeletesEveryStoredValue) {
    MenuRun m;
    m.frames(1);
    const std::vector<std::string> ints = {
        "coinDegeri",       "secilenKarakterNo",   "karakterNo", "K2SatinAlindi", "K15SatinAlindi",
        "oyunBitti",        "ReklamIcinOyunBitti", "MuzikDurum", "SesDurum",      "reklamBittiMenuyuKapat",
        "networkBekleniyor"};
    // Each key gets 1 rather than 0, because a missing key reads as 0 and a value that survived
    // the wipe could not be told apart from it.
    for (const std::string& k : ints) m.store().setInt(k, 1);
    m.store().setFloat("yuksekSkor", 12.5f);
    m.store().setFloat("SonOyundakiSkor", 3.0f);
    m.command("call AnaMenu.verileriSifirla");
    // No frame is stepped between the wipe and these reads, so the menu's refresh has no chance to
    // write a key back.
    for (const std::string& k : ints) EXPECT_EQ(m.store().getInt(k), 0) << k;
    EXPECT_EQ(m.store().getFloat("yuksekSkor"), 0.0f);
    EXPECT_EQ(m.store().getFloat("SonOyundakiSkor"), 0.0f);
}

TEST(SceneFlow, TheBackKeyClosesTheTopmostPanelOnly) {
    struct Case {
        std::vector<std::string> presses;
        std::vector<std::string> upAfterBack;
        std::vector<std::string> downAfterBack;
    };
    // The third case has two panels open, and one press of the key must close the confirmation and
    // leave the settings up. In the last case nothing is open, and the key must neither hide the
    // main panel nor leave the scene.
    const std::vector<Case> cases = {
        {{"MagazaButonu"}, {"anaMenu"}, {"KarakterMenu"}},
        {{"AyarlarButonu"}, {"anaMenu"}, {"AyarlarMenu"}},
        {{"AyarlarButonu", "VerileriSifirlaButonu"}, {"AyarlarMenu"}, {"SifirlamaOnayi"}},
        {{}, {"anaMenu"}, {"KarakterMenu", "AyarlarMenu"}},
    };
    for (const Case& c : cases) {
        // The 900 coins are there to give a wipe away: if the key answered yes to the question,
        // the total would read 0.
        MenuRun m("0 set-int coinDegeri 900\n");
        m.frames(1);
        for (const std::string& p : c.presses) m.press(p);
        m.command("key escape");
        m.frames(1);
        for (const std::string& name : c.upAfterBack) EXPECT_TRUE(m.object(name).activeSelf()) << name;
        for (const std::string& name : c.downAfterBack) EXPECT_FALSE(m.object(name).activeSelf()) << name;
        EXPECT_EQ(m.store().getInt("coinDegeri"), 900) << "the back key never confirms the wipe";
        EXPECT_EQ(m.scene().name(), "Giris");
    }
}

TEST(SceneFlow, AMenuReachedFrozenByARunThatEndedOnTheWayBackStillMovesOn) {
    MenuRun m;
    m.frames(2);
    m.press("OynaButonu");
    ASSERT_TRUE(m.runUntilScene("Oyun"));
    m.frames(2);
    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    // Long enough for the curtain to be on its way down, but short of the point where it loads the
    // menu by itself.
    m.frames(5);
    // A meteor ends the run under the closing curtain in the very frame the curtain loads the menu.
    m.command("call OyunYoneticisi.OyunBitti");
    // No frame is stepped between the two calls, so the menu is asked for while the ended run
    // holds time at zero.
    m.command("call AnaMenu.SceneAzalt");
    // This is the condition under test: a menu that stayed at time scale 0 would run no physics
    // step and keep phase 2 and the raised flag for good.
    ASSERT_EQ(m.engine().timeScale(), 0.0f);
    ASSERT_TRUE(m.runUntilScene("Giris", 2));
    // Going from phase 2 to 0 and on to 1 takes two steps; the third frame leaves room for the
    // time scale to be restored first.
    m.frames(3);
    EXPECT_EQ(m.engine().timeScale(), 1.0f);
    EXPECT_EQ(AnaMenu::menuDegiskeni(), 1);
    EXPECT_EQ(ReturnFlag::AnaMenuyeDonBasildi, 0);
}

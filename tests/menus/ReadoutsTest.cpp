// The menu's coin, score and character readouts: refreshed from the stored values every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/ScoreFormat.h"
#include "gameflow/OyunYoneticisi.h"
#include "tests/menus/MenuRun.h"

using namespace roket;
using roket::testing::MenuRun;
using roket::testing::only;

// The tests here share one pattern: a value goes straight into the store, a frame is stepped, and
// the labels and shown pictures are read back. One frame has to be enough, so a readout that
// lagged a frame behind the store would fail. This first case stores nothing and pins the defaults
// the others start from.
TEST(MenuReadouts, AFreshStoreShowsNoCoinsZeroScoresAndCharacterOne) {
    MenuRun m;
    m.frames(1);
    EXPECT_EQ(m.label("CoinText"), "0");
    EXPECT_EQ(m.label("yuksekSkorText"), "0.00");
    EXPECT_EQ(m.label("sonSkorText"), "0.00");
    EXPECT_EQ(m.menuPicture(), only("K1"));
}

TEST(MenuReadouts, TheCoinTotalIsPlainDecimal) {
    struct Case {
        std::int32_t stored;
        const char* shown;
    };
    // Zero, a negative total and both ends of the 32-bit range are here so that the sign and all
    // ten digits are checked.
    const std::vector<Case> cases = {{0, "0"},
                                     {7, "7"},
                                     {1234567, "1234567"},
                                     {-25, "-25"},
                                     {std::numeric_limits<std::int32_t>::max(), "2147483647"},
                                     {std::numeric_limits<std::int32_t>::min(), "-2147483648"}};
    // One menu serves all the cases, so each total also has to replace the one shown before it.
    MenuRun m;
    for (const Case& c : cases) {
        m.store().setInt("coinDegeri", c.stored);
        m.frames(1);
        EXPECT_EQ(m.label("CoinText"), c.shown) << c.stored;
    }
}

TEST(MenuReadouts, ScoresShowTwoDecimalsWithoutGrouping) {
    struct Case {
        float stored;
        const char* shown;
    };
    // 12.344 is cut to 12.34, 1234.5 gets no thousands separator, and 0.004 is too small to show,
    // so it reads 0.00.
    const std::vector<Case> cases = {{0.0f, "0.00"},     {0.5f, "0.50"},       {7.5f, "7.50"},
                                     {12.344f, "12.34"}, {1234.5f, "1234.50"}, {0.004f, "0.00"}};
    MenuRun m;
    for (const Case& c : cases) {
        m.store().setFloat("yuksekSkor", c.stored);
        // The last score gets half the best score, so labels wired to the wrong key show up: with
        // 7.5 stored, one must read 7.50 and the other 3.75.
        m.store().setFloat("SonOyundakiSkor", c.stored / 2.0f);
        m.frames(1);
        EXPECT_EQ(m.label("yuksekSkorText"), c.shown) << c.stored;
        EXPECT_EQ(m.label("sonSkorText"), formatScore(c.stored / 2.0f)) << c.stored;
    }
}

TEST(MenuReadouts, AfterARunTheMenuShowsItsScoreAndItsCoins) {
    MenuRun m;
    m.frames(1);
    // A best score of 1.25 lies below the coming climb of 3.25, so the run has to raise it.
    m.store().setFloat("yuksekSkor", 1.25f);
    m.press("OynaButonu");
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(2);
    // Climb 3.25 and pick up coins, then the run ends.
    SceneObject& climber = m.object("Karakter");
    // The character and the camera rise by the same 3.25, so the character keeps its place in the
    // view while the score grows.
    climber.setPosition(climber.position() + Vec3{0.0f, 3.25f, 0.0f});
    m.object("Kamera").setPosition(m.object("Kamera").position() + Vec3{0.0f, 3.25f, 0.0f});
    m.store().setInt("coinDegeri", m.store().getInt("coinDegeri") + 3);
    m.frames(2);
    m.command("call OyunYoneticisi.OyunBitti");
    m.frames(1);
    ASSERT_TRUE(m.object("CanvasKaybettin").activeSelf());
    // Taken once the run has ended, this is the reference for the rest of the test: neither the
    // game-over screen nor the way back may change the last score.
    const float last = m.store().getFloat("SonOyundakiSkor");
    EXPECT_NEAR(last, 3.25f, 0.1f);

    ASSERT_GE(m.untilGameOverScreen(), 0);
    m.press("KaybettinMenuButonu");
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    m.frames(1);
    // The best score may still have risen while the game ran under the closing curtain.
    EXPECT_EQ(m.store().getFloat("SonOyundakiSkor"), last);
    EXPECT_GE(m.store().getFloat("yuksekSkor"), last);
    EXPECT_EQ(m.label("sonSkorText"), formatScore(last));
    EXPECT_EQ(m.label("yuksekSkorText"), formatScore(m.store().getFloat("yuksekSkor")));
    EXPECT_EQ(m.label("CoinText"), "3");
}

TEST(MenuReadouts, AfterTheWipeEveryReadoutShowsItsDefaultAtOnce) {
    MenuRun m;
    m.store().setInt("coinDegeri", 4321);
    m.store().setFloat("yuksekSkor", 88.0f);
    m.store().setFloat("SonOyundakiSkor", 12.0f);
    m.store().setInt("K9SatinAlindi", 1);
    m.store().setInt("secilenKarakterNo", 9);
    m.frames(1);
    ASSERT_EQ(m.menuPicture(), only("K9"));
    m.press("AyarlarButonu");
    m.press("VerileriSifirlaButonu");
    m.command("press SifirlamaEvetButonu");
    m.frames(2);  // the wipe lands on the second frame, before that frame's refresh
    EXPECT_EQ(m.label("CoinText"), "0");
    EXPECT_EQ(m.label("yuksekSkorText"), "0.00");
    EXPECT_EQ(m.label("sonSkorText"), "0.00");
    EXPECT_EQ(m.menuPicture(), only("K1"));
    m.press("AyarlarGeriButonu");
    m.openShop();
    m.browse(9);
    EXPECT_TRUE(m.purchasePanelUp(9)) << "character 9 is no longer owned";
    // Browsing character 9 only brought up its purchase panel; the stored choice stays at 1.
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 1);
}

TEST(MenuReadouts, TheStoredChoiceDecidesThePicture) {
    struct Case {
        bool stored;
        std::int32_t value;
        std::vector<std::string> shown;
    };
    // Each case starts from character 5 on show.
    const std::vector<Case> cases = {
        {false, 0, only("K1")},  {true, 0, only("K1")},  {true, 1, only("K1")},  {true, 7, only("K7")},
        {true, 15, only("K15")}, {true, 16, only("K5")}, {true, -1, only("K5")}, {true, 1000, only("K5")},
    };
    // A fresh menu for each case keeps the starting picture at K5. That matters for 16, -1 and
    // 1000: they name no picture, so the refresh leaves K5 up, while 0 and a missing key both give
    // K1.
    for (const Case& c : cases) {
        MenuRun m;
        m.store().setInt("secilenKarakterNo", 5);
        m.frames(1);
        ASSERT_EQ(m.menuPicture(), only("K5"));
        if (c.stored)
            m.store().setInt("secilenKarakterNo", c.value);
        else
            m.command("delete-all");
        m.frames(1);
        EXPECT_EQ(m.menuPicture(), c.shown) << c.value;
    }
}

TEST(MenuReadouts, AtLaunchANumberNamingNoCharacterLeavesTheDefaultPicture) {
    for (std::int32_t value : {16, -1}) {
        // The scenario stores the number on frame 0, so there is no earlier valid choice whose
        // picture could stay up, and K1 is what remains.
        MenuRun m("0 set-int secilenKarakterNo " + std::to_string(value) + "\n");
        m.frames(2);
        EXPECT_EQ(m.menuPicture(), only("K1")) << value;
    }
}

TEST(MenuReadouts, GoingToTheShopHidesThePicturesUntilTheNextRefresh) {
    struct Case {
        std::int32_t stored;
        std::vector<std::string> afterAFrame;
    };
    // Once the pictures are hidden, 3 brings K3 back and 0 brings K1, but 16 and -1 bring back
    // nothing, since the refresh leaves the pictures alone for such numbers and there is now none
    // up.
    for (const Case& c : {Case{3, only("K3")}, Case{0, only("K1")}, Case{16, {}}, Case{-1, {}}}) {
        MenuRun m;
        m.store().setInt("secilenKarakterNo", 3);
        m.frames(1);
        m.store().setInt("secilenKarakterNo", c.stored);
        m.command("call AnaMenuKarakterler.karakterMenuyeGit");
        // Checked before any frame is stepped, because the next refresh may already show a picture
        // again.
        EXPECT_TRUE(m.menuPicture().empty()) << c.stored;
        m.frames(1);
        EXPECT_EQ(m.menuPicture(), c.afterAFrame) << c.stored;
    }
}

TEST(MenuReadouts, APurchaseShowsOnTheCoinLabelTheNextFrame) {
    MenuRun m;
    m.store().setInt("coinDegeri", 700);
    m.frames(1);
    m.openShop();
    EXPECT_EQ(m.label("CoinText"), "700") << "the coin total stays up over the shop";
    m.browse(2);
    m.command("press K2SatinAlButonu");
    m.frames(2);
    // Character 2 costs 500, so 700 coins leave 200 in the store and on the label.
    EXPECT_EQ(m.store().getInt("coinDegeri"), 200);
    EXPECT_EQ(m.label("CoinText"), "200");
}

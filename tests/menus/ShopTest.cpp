// The character shop: browsing, choosing owned characters, buying with coins, the way back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menus/KarakterSecim.h"
#include "tests/menus/MenuRun.h"

using namespace roket;
using roket::testing::MenuRun;
using roket::testing::only;

namespace {

// Makes the stem that picture names, button names and store keys share: k(5) + "SatinAlButonu" is
// the buy button of character 5, and owned(5) is the store key "K5SatinAlindi".
std::string k(int n) { return "K" + std::to_string(n); }
std::string owned(int n) { return k(n) + "SatinAlindi"; }

// One price for a run of characters, with both `first` and `last` included in it.
struct Tier {
    int first, last;
    std::int32_t price;
};
// The rows follow on from each other without a gap, from 2 to 15. Character 1 is left out because
// it has no price and needs no purchase.
const std::vector<Tier> kTiers = {{2, 4, 500}, {5, 8, 1250}, {9, 15, 2000}};

}  // namespace

TEST(Shop, PricesGoByTier) {
    for (const Tier& t : kTiers)
        for (int n = t.first; n <= t.last; ++n) EXPECT_EQ(KarakterSecim::priceOf(n), t.price) << n;
    // Character 1 is everyone's, and a number past the last row has no price rather than a stray one.
    for (int n : {-1, 0, 1, 16, 1000}) EXPECT_EQ(KarakterSecim::priceOf(n), 0) << n;
}

// No command sets K1SatinAlindi here, so this also shows that character 1 can be chosen without a
// stored purchase.
TEST(Shop, AFreshStoreOpensOnCharacterOneAndChoosesIt) {
    MenuRun m;
    m.frames(1);
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 0) << "nothing is chosen before the shop is opened";
    m.openShop();
    EXPECT_FALSE(m.object("anaMenu").activeSelf());
    EXPECT_TRUE(m.object("KarakterMenu").activeSelf());
    EXPECT_EQ(m.shopPicture(), only("K1"));
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 1);
    EXPECT_TRUE(m.object("SeciliIsareti").activeSelf());
}

TEST(Shop, TheShopOpensOnTheChosenCharacter) {
    // Scenario text holds one command a line after a leading number; `command` takes the same
    // words without that number. karakterNo starts at 2, not 6, so reading 6 after one frame
    // proves that the main panel overwrote it.
    MenuRun m("0 set-int K6SatinAlindi 1\n0 set-int secilenKarakterNo 6\n0 set-int karakterNo 2\n");
    m.frames(1);
    EXPECT_EQ(m.store().getInt("karakterNo"), 6) << "the main panel keeps the browsed one on the chosen one";
    m.openShop();
    EXPECT_EQ(m.shopPicture(), only("K6"));
    EXPECT_FALSE(m.purchasePanelUp(6));
}

TEST(Shop, EveryPriceBoundaryBuysOnlyWithEnoughCoins) {
    for (const Tier& t : kTiers) {
        for (int n = t.first; n <= t.last; ++n) {
            // One coin short, the exact price and one coin over. For character 2 that is 499, 500
            // and 501: the first buys nothing and stays 499, the others buy and leave 0 and 1.
            // Each combination gets its own MenuRun, so no purchase or coin carries over to the
            // next.
            for (const std::int32_t coins : {t.price - 1, t.price, t.price + 1}) {
                SCOPED_TRACE(k(n) + " with " + std::to_string(coins) + " coins");
                const bool buys = coins >= t.price;
                MenuRun m("0 set-int coinDegeri " + std::to_string(coins) + "\n");
                m.frames(1);
                m.openShop();
                m.browse(n);
                // Asserted rather than expected: pressing the buy button proves nothing unless
                // this character and its offer are on show.
                ASSERT_EQ(m.shopPicture(), only(k(n)));
                ASSERT_TRUE(m.purchasePanelUp(n));
                EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 1) << "an unowned character is not chosen";
                m.press(k(n) + "SatinAlButonu");
                EXPECT_EQ(m.store().getInt("coinDegeri"), buys ? coins - t.price : coins);
                EXPECT_EQ(m.store().getInt(owned(n)), buys ? 1 : 0);
                EXPECT_EQ(m.purchasePanelUp(n), !buys);
                // Buying makes the character owned, and the refresh after that chooses it because
                // it is the one on show. A refused purchase leaves character 1 chosen, as it was
                // before the press.
                EXPECT_EQ(m.store().getInt("secilenKarakterNo"), buys ? n : 1);
                EXPECT_EQ(m.object("SeciliIsareti").activeSelf(), buys);
            }
        }
    }
}

TEST(Shop, BuyingFiveWithThirteenHundredLeavesFifty) {
    MenuRun m("0 set-int coinDegeri 1300\n");
    m.frames(1);
    m.openShop();
    m.browse(5);
    // Sent as a bare command instead of through `press`, so that the test itself counts the frames
    // between the press and its effect. The sum is 1300 - 1250 = 50.
    m.command("press K5SatinAlButonu");
    m.frames(1);
    m.frames(1);  // the press lands here; the choice follows at this frame's refresh
    EXPECT_EQ(m.store().getInt("coinDegeri"), 50);
    EXPECT_EQ(m.store().getInt("K5SatinAlindi"), 1);
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 5);
}

TEST(Shop, APurchaseDoesNotChooseByItselfButTheNextRefreshDoes) {
    MenuRun m("0 set-int coinDegeri 600\n");
    m.frames(1);
    m.openShop();
    m.browse(3);
    // Calls the purchase directly and runs no frame. The flag, the coins (600 - 500 = 100) and the
    // offer change inside the call, while the chosen number still reads 1 until a frame has
    // refreshed the shop.
    m.command("call KarakterSecim.K3SatinAlma");
    EXPECT_EQ(m.store().getInt("K3SatinAlindi"), 1);
    EXPECT_EQ(m.store().getInt("coinDegeri"), 100);
    EXPECT_FALSE(m.purchasePanelUp(3));
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 1);
    m.frames(1);
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 3);
}

TEST(Shop, ANegativeTotalBuysNothing) {
    // The last value is the smallest 32-bit integer, where taking the price away before comparing
    // would overflow. It is written as a subtraction because 2147483648 does not fit an int, and
    // the list would then mix two types.
    for (const std::int32_t coins : {-1, -500, -2147483647 - 1}) {
        MenuRun m("0 set-int coinDegeri " + std::to_string(coins) + "\n");
        m.frames(1);
        m.openShop();
        m.browse(2);
        m.press("K2SatinAlButonu");
        // A refused purchase leaves the negative total exactly as stored; it is not raised to 0.
        EXPECT_EQ(m.store().getInt("coinDegeri"), coins);
        EXPECT_EQ(m.store().getInt("K2SatinAlindi"), 0);
    }
}

TEST(Shop, BrowsingToAnUnownedCharacterAndLeavingKeepsTheOwnedOneChosen) {
    MenuRun m("0 set-int K3SatinAlindi 1\n0 set-int coinDegeri 100\n");
    m.frames(1);
    m.openShop();
    m.browse(3);
    // Browsing to an owned character chooses it, which gives the later steps a choice other than
    // the default 1 to keep.
    ASSERT_EQ(m.store().getInt("secilenKarakterNo"), 3);
    m.browse(7);
    EXPECT_EQ(m.shopPicture(), only("K7"));
    EXPECT_TRUE(m.purchasePanelUp(7));
    EXPECT_FALSE(m.object("SeciliIsareti").activeSelf()) << "the character on show is not the chosen one";
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 3);

    // Before this press the browsed number is 7 and the chosen one 3. On the way back the main
    // panel sets karakterNo to 3 again, which is why the shop reopens on K3 and not on the last
    // one browsed.
    m.press("MagazaGeriButonu");
    EXPECT_FALSE(m.object("KarakterMenu").activeSelf());
    EXPECT_TRUE(m.object("anaMenu").activeSelf());
    EXPECT_TRUE(m.shopPicture().empty()) << "the way back hides the shop's pictures";
    EXPECT_TRUE(m.purchasePanelUp(7)) << "and leaves the offers as they were";
    EXPECT_EQ(m.menuPicture(), only("K3"));
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 3);
    EXPECT_EQ(m.store().getInt("karakterNo"), 3) << "the next visit opens on the chosen one";

    m.openShop();
    EXPECT_EQ(m.shopPicture(), only("K3"));
}

TEST(Shop, AStoredBrowsedNumberOutOfRangeShowsTheNearestCharacter) {
    // `shown` is the picture for the stored number once it is brought into 1 to 15. `chosen`
    // follows that picture only if the character is owned: 16 shows K15, and the choice stays 4
    // without K15 but becomes 15 with it. For 0 the choice moves from 4 to 1, since character 1
    // needs no purchase.
    struct Case {
        std::int32_t stored;
        bool ownFifteen;
        const char* shown;
        std::int32_t chosen;
    };
    // The chosen character before each case is 4.
    const std::vector<Case> cases = {
        {0, false, "K1", 1},   {-1, false, "K1", 1},   {-1000, false, "K1", 1}, {16, false, "K15", 4},
        {16, true, "K15", 15}, {500, false, "K15", 4}, {15, false, "K15", 4},   {1, false, "K1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("karakterNo " + std::to_string(c.stored) + (c.ownFifteen ? " with 15 owned" : ""));
        MenuRun m("0 set-int K4SatinAlindi 1\n0 set-int secilenKarakterNo 4\n");
        if (c.ownFifteen) m.store().setInt("K15SatinAlindi", 1);
        m.frames(1);
        m.openShop();
        ASSERT_EQ(m.shopPicture(), only("K4"));
        // Must be written after the shop is open. In the main menu the panel copies the chosen
        // number over karakterNo, so an earlier value would be lost.
        m.store().setInt("karakterNo", c.stored);
        m.frames(1);
        EXPECT_EQ(m.shopPicture(), only(c.shown));
        EXPECT_EQ(m.store().getInt("secilenKarakterNo"), c.chosen);
        // The limit applies to what is shown and chosen; the number in the store is not corrected.
        EXPECT_EQ(m.store().getInt("karakterNo"), c.stored) << "the stored number keeps its value";
    }
}

TEST(Shop, AStoredChoiceOutOfRangeOpensTheShopOnTheNearestCharacter) {
    // Here the choice itself is out of range. 16 shows K15, but 15 is not owned, so 16 stays
    // stored as the choice. 0 and -1 show K1, which is owned, so the choice becomes 1.
    struct Case {
        std::int32_t stored;
        const char* shown;
        std::int32_t chosenAfter;
    };
    for (const Case& c : {Case{0, "K1", 1}, Case{16, "K15", 16}, Case{-1, "K1", 1}}) {
        SCOPED_TRACE("secilenKarakterNo " + std::to_string(c.stored));
        MenuRun m("0 set-int secilenKarakterNo " + std::to_string(c.stored) + "\n");
        m.frames(1);
        // The main panel copies the choice as it stands, without bringing it into range; that
        // happens when the shop picks its picture.
        EXPECT_EQ(m.store().getInt("karakterNo"), c.stored);
        m.openShop();
        EXPECT_EQ(m.shopPicture(), only(c.shown));
        EXPECT_EQ(m.store().getInt("secilenKarakterNo"), c.chosenAfter);
    }
}

TEST(Shop, AFlagStoredAsTwoCountsAsNotOwned) {
    // Ownership needs the flag to be exactly 1. With 2 the character keeps its lock, its price
    // label and its offer, and browsing to it does not choose it.
    MenuRun m("0 set-int K4SatinAlindi 2\n0 set-int coinDegeri 100\n");
    m.frames(1);
    m.openShop();
    m.browse(4);
    EXPECT_EQ(m.shopPicture(), only("K4"));
    EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 1);
    EXPECT_TRUE(m.purchasePanelUp(4));
    EXPECT_TRUE(m.object("K4Kilit").activeSelf());
    EXPECT_EQ(m.label("K4Etiket"), "500");
}

TEST(Shop, StepOperationsAndConfirmChangeNothingSeen) {
    for (const char* operation : {"KarakterArttir", "KarakterAzalt", "Onayla"}) {
        // The neighbours 5 and 7 are owned too, so a step up or down that took effect would move
        // both the picture and the choice, and the checks would see it.
        MenuRun m("0 set-int K6SatinAlindi 1\n0 set-int K7SatinAlindi 1\n0 set-int K5SatinAlindi 1\n");
        m.frames(1);
        m.openShop();
        m.browse(6);
        m.command(std::string("call KarakterSecim.") + operation);
        m.frames(1);
        EXPECT_EQ(m.shopPicture(), only("K6")) << operation;
        EXPECT_EQ(m.store().getInt("karakterNo"), 6) << operation;
        EXPECT_EQ(m.store().getInt("secilenKarakterNo"), 6) << operation;
    }
}

TEST(Shop, TheListShowsWhatIsOwnedWhatIsChosenAndWhatItCosts) {
    // 1300 coins cover the 500 and 1250 tiers but not 2000, which the price colours below depend
    // on.
    MenuRun m("0 set-int K3SatinAlindi 1\n0 set-int K10SatinAlindi 1\n0 set-int coinDegeri 1300\n");
    m.frames(1);
    m.openShop();
    m.browse(10);
    struct Case {
        int n;
        const char* label;
        // The lock follows ownership and not the coins: character 2 costs 500 and is locked
        // although 1300 would pay for it.
        bool locked;
        // The frame marks the chosen character, here 10, because browsing to an owned one chose
        // it. Character 3 is owned too, but gets a tick and no frame.
        bool framed;
    };
    const std::vector<Case> cases = {
        {1, "✔", false, false},    {2, "500", true, false},  {3, "✔", false, false},
        {5, "1250", true, false},  {9, "2000", true, false}, {10, "SEÇİLDİ", false, true},
        {15, "2000", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.label(k(c.n) + "Etiket"), c.label) << c.n;
        EXPECT_EQ(m.object(k(c.n) + "Kilit").activeSelf(), c.locked) << c.n;
        EXPECT_EQ(m.object(k(c.n) + "Cerceve").activeSelf(), c.framed) << c.n;
    }
    // The price of what the coins do not cover stands out.
    m.browse(9);
    // With 1300 coins the price 2000 is out of reach and 1250 is not. Comparing the green channel
    // is enough to tell the two colours apart without fixing either of them.
    const Color shortOf = m.object("K9Fiyat").get<TextLabel>()->color;
    m.browse(5);
    const Color affordable = m.object("K5Fiyat").get<TextLabel>()->color;
    EXPECT_NE(shortOf.g, affordable.g);
}

TEST(Shop, OwnershipSurvivesLeavingTheShopAndPlayingARun) {
    // Exactly the price of character 12, so the 0 read at the end also shows that no coins were
    // given back or taken twice on the way.
    MenuRun m("0 set-int coinDegeri 2000\n");
    m.frames(1);
    m.openShop();
    m.browse(12);
    m.press("K12SatinAlButonu");
    m.press("MagazaGeriButonu");
    EXPECT_EQ(m.menuPicture(), only("K12"));
    m.press("OynaButonu");
    ASSERT_TRUE(m.runUntilScene("Oyun", 60));
    m.frames(2);
    // Leads from the run back to the menu. Two scene loads lie between the purchase and the checks
    // below, so the choice and the ownership have to outlast the scenes.
    m.command("call AnaMenu.S2denS1GecisAnimasyonunuOynat");
    ASSERT_TRUE(m.runUntilScene("Giris", 60));
    m.frames(2);
    EXPECT_EQ(m.menuPicture(), only("K12"));
    m.openShop();
    EXPECT_EQ(m.shopPicture(), only("K12"));
    EXPECT_FALSE(m.purchasePanelUp(12));
    EXPECT_EQ(m.store().getInt("coinDegeri"), 0);
}

TEST(Shop, AfterAWipeACharacterBoughtInTheSameVisitCanBeBoughtAgain) {
    // Two separate operations wipe the data, and each must undo what the shop already did during
    // this visit.
    for (const char* wipe : {"call MenuPanelleri.SifirlamayiOnayla", "call AnaMenu.verileriSifirla"}) {
        SCOPED_TRACE(wipe);
        MenuRun m("0 set-int coinDegeri 600\n");
        m.frames(1);
        m.openShop();
        m.browse(3);
        m.press("K3SatinAlButonu");
        ASSERT_EQ(m.store().getInt(owned(3)), 1);
        ASSERT_FALSE(m.purchasePanelUp(3));
        m.command(wipe);
        m.frames(2);
        // The wipe comes before the new coins, so the second purchase is paid from a fresh 600 and
        // leaves 100.
        m.command("set-int coinDegeri 600");
        m.frames(1);
        m.browse(3);
        // The first purchase took this offer down. It must come back without leaving the shop, or
        // the wiped character could not be bought again.
        EXPECT_TRUE(m.purchasePanelUp(3));
        m.press("K3SatinAlButonu");
        EXPECT_EQ(m.store().getInt(owned(3)), 1);
        EXPECT_EQ(m.store().getInt("coinDegeri"), 100);
    }
}

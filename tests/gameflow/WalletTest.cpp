// The purse: credits saturate, a spend never goes below its price, every write is heard, and no
// other game code writes the stored coin total.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Wallet.h"
#include "platform/store/Store.h"

namespace roket {
namespace {

// Collects what the purse writes while it lives.
struct Ledger {
    std::vector<Wallet::Entry> entries;
    Ledger() {
        Wallet::setListener([this](const Wallet::Entry& e) { entries.push_back(e); });
    }
    ~Ledger() { Wallet::setListener(nullptr); }
};

TEST(Wallet, CreditsSaturateAtTheLimitsOfTheTotal) {
    struct Case {
        std::int32_t before, amount, after;
    } cases[] = {
        {0, 1, 1},
        {41, 4, 45},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 10, 1000, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {5, 0, 5},
    };
    for (const Case& c : cases) {
        Store store;
        store.setInt("coinDegeri", c.before);
        Wallet::credit(store, c.amount);
        EXPECT_EQ(store.getInt("coinDegeri"), c.after) << c.before << " + " << c.amount;
    }
}

TEST(Wallet, WorksFromTheStoredTotalAndKeepsTheHoldersCopyEqualToIt) {
    Store store;
    store.setInt("coinDegeri", 100);
    std::int32_t seen = 0;
    Wallet purse(store, seen);
    EXPECT_EQ(purse.look(), 100);
    EXPECT_EQ(seen, 100);
    // The total changed after the holder read it (a climber's count read at its physics step).
    store.setInt("coinDegeri", 7);
    purse.credit(1);
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(store.getInt("coinDegeri"), 8);
}

// The shop read the total at the start of the frame; a reward lands in the same frame before the
// purchase. Neither may undo the other, and a total that no longer covers the price refuses it.
TEST(Wallet, ACreditInThePurchasesFrameIsNotWrittenOver) {
    Store store;
    store.setInt("coinDegeri", 600);
    std::int32_t shop = 0;
    Wallet(store, shop).look();
    Wallet::credit(store, 500);
    EXPECT_TRUE(Wallet(store, shop).spend(500));
    EXPECT_EQ(store.getInt("coinDegeri"), 600);
    EXPECT_EQ(shop, 600);

    Wallet(store, shop).look();
    store.setInt("coinDegeri", 100);  // spent elsewhere since the shop looked
    EXPECT_FALSE(Wallet(store, shop).spend(500)) << "the copy of 600 no longer stands";
    EXPECT_EQ(store.getInt("coinDegeri"), 100);
}

TEST(Wallet, ASpendTakesItsPriceOnlyWhenTheCopyCoversIt) {
    struct Case {
        std::int32_t have, price;
        bool paid;
        std::int32_t after;
    } cases[] = {
        {500, 500, true, 0}, {1300, 1250, true, 50}, {499, 500, false, 499},
        {0, 1, false, 0},    {-5, 0, false, -5},
    };
    for (const Case& c : cases) {
        Store store;
        store.setInt("coinDegeri", c.have);
        std::int32_t seen = 0;
        Wallet purse(store, seen);
        purse.look();
        Ledger ledger;
        EXPECT_EQ(purse.spend(c.price), c.paid) << c.have << " for " << c.price;
        EXPECT_EQ(seen, c.after);
        EXPECT_EQ(store.getInt("coinDegeri"), c.after);
        EXPECT_EQ(ledger.entries.size(), c.paid ? 1u : 0u) << "a refused spend writes nothing";
    }
}

TEST(Wallet, EveryWriteIsHeardWithTheTotalBeforeAndAfter) {
    Store store;
    store.setInt("coinDegeri", 10);
    Ledger ledger;
    Wallet::credit(store, 1000);
    std::int32_t seen = 0;
    Wallet purse(store, seen);
    purse.look();
    ASSERT_TRUE(purse.spend(500));
    ASSERT_EQ(ledger.entries.size(), 2u);
    EXPECT_EQ(ledger.entries[0].kind, Wallet::Kind::Credit);
    EXPECT_EQ(ledger.entries[0].amount, 1000);
    EXPECT_EQ(ledger.entries[0].before, 10);
    EXPECT_EQ(ledger.entries[0].after, 1010);
    EXPECT_EQ(ledger.entries[1].kind, Wallet::Kind::Spend);
    EXPECT_EQ(ledger.entries[1].amount, 500);
    EXPECT_EQ(ledger.entries[1].before, 1010);
    EXPECT_EQ(ledger.entries[1].after, 510);
}

// The purse is the only writer of "coinDegeri": outside it, game code may name the key only to read
// it. A pickup, a reward or a purchase written by hand elsewhere fails here with its file and line.
TEST(Wallet, IsTheOnlyWriterOfTheStoredTotal) {
    namespace fs = std::filesystem;
    const fs::path root = ROKET_SOURCE_DIR;
    std::vector<std::string> offenders;
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        const std::string top = rel.begin()->string();
        if (it->is_directory() && rel == top &&
            (top[0] == '.' || top.rfind("build", 0) == 0 || top == "tests" || top == "bench" ||
             top == "third_party")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        if (rel == "common/Wallet.h" || rel == "common/StoreKeys.h") continue;
        ++files;
        std::ifstream in(it->path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const bool names = line.find("kCoinDegeri") != std::string::npos ||
                               line.find("\"coinDegeri\"") != std::string::npos;
            if (names && line.find("getInt(") == std::string::npos)
                offenders.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    EXPECT_GT(files, 50) << "the source tree was not found at " << root;
    for (const std::string& o : offenders) ADD_FAILURE() << "the coin total outside the purse: " << o;
}

}  // namespace
}  // namespace roket

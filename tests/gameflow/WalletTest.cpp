// The purse: credits saturate, a spend never goes below its price, every write is heard, and no
// other game code writes the stored coin total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// A C++ source as tokens: names, numbers, string and character literals whole, "::" and "->" as
// one token, any other mark alone; comments and spaces left out.
struct Token {
    std::string text;
    int line;
};

std::vector<Token> tokenize(const std::string& src) {
    std::vector<Token> out;
    int line = 1;
    std::size_t i = 0;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            const std::size_t end = src.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? src.size() : end + 2;
            for (; i < stop; ++i) line += src[i] == '\n' ? 1 : 0;
        } else if (src.compare(i, 2, "R\"") == 0) {  // a raw string: R"delim( ... )delim"
            const std::size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = src.find(close, open);
            const std::size_t stop = end == std::string::npos ? src.size() : end + close.size();
            out.push_back({src.substr(i, stop - i), line});
            for (; i < stop; ++i) line += src[i] == '\n' ? 1 : 0;
        } else if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, src.size());
            out.push_back({src.substr(i, j - i), line});
            i = j;
        } else if (word(c)) {
            std::size_t j = i;
            while (j < src.size() && word(src[j])) ++j;
            out.push_back({src.substr(i, j - i), line});
            i = j;
        } else if (src.compare(i, 2, "::") == 0 || src.compare(i, 2, "->") == 0) {
            out.push_back({src.substr(i, 2), line});
            i += 2;
        } else {
            out.push_back({std::string(1, c), line});
            ++i;
        }
    }
    return out;
}

// The lines of `src` that name the coin total other than as the one argument of a read,
// `getInt(keys::kCoinDegeri)` or `getInt("coinDegeri")`: a write, a read-add-write on one line, a
// copy of the key kept for later.
std::vector<int> coinTotalUsesOtherThanReads(const std::string& src) {
    const std::vector<Token> t = tokenize(src);
    std::vector<int> lines;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].text != "kCoinDegeri" && t[k].text != "\"coinDegeri\"") continue;
        std::size_t b = k;  // back over a qualifier: roket::keys::
        while (b >= 2 && t[b - 1].text == "::" &&
               (std::isalpha(static_cast<unsigned char>(t[b - 2].text[0])) != 0))
            b -= 2;
        if (b > 0 && t[b - 1].text == "::") --b;  // a leading "::"
        const bool read = b >= 2 && t[b - 1].text == "(" && t[b - 2].text == "getInt" && k + 1 < t.size() &&
                          t[k + 1].text == ")";
        if (!read) lines.push_back(t[k].line);
    }
    return lines;
}

TEST(Wallet, TheScanTellsAReadFromAWriteHiddenBesideOne) {
    const std::string src =
        "const int n = store.getInt(keys::kCoinDegeri);  // kCoinDegeri in a comment\n"
        "store.setInt(keys::kCoinDegeri, store.getInt(keys::kCoinDegeri) + 5);\n"
        "/* store.setInt(\"coinDegeri\", 0); */ int m = s.getInt(\"coinDegeri\");\n"
        "const auto& key = roket::keys::kCoinDegeri;\n"
        "log(\"kCoinDegeri\"); s.setInt(\n"
        "    \"coinDegeri\", 1);\n";
    EXPECT_EQ(coinTotalUsesOtherThanReads(src), (std::vector<int>{2, 4, 6}));
}

// The purse is the only writer of "coinDegeri": outside it, game code may name the key only as the
// argument of a read. A pickup, a reward or a purchase written by hand elsewhere, even as one line
// that reads, adds and writes, fails here with its file and line.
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
        std::stringstream text;
        text << in.rdbuf();
        const std::string src = text.str();
        std::vector<std::string> lines(1);
        for (char ch : src) {
            if (ch == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(ch);
        }
        for (int n : coinTotalUsesOtherThanReads(src))
            offenders.push_back(rel.string() + ":" + std::to_string(n) + ": " + lines[n - 1]);
    }
    EXPECT_GT(files, 50) << "the source tree was not found at " << root;
    for (const std::string& o : offenders) ADD_FAILURE() << "the coin total outside the purse: " << o;
}

}  // namespace
}  // namespace roket

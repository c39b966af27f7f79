#pragma once
// The player's purse: the one writer of the stored coin total "coinDegeri".
//
// Every change of the total goes through here: a pickup or a reward is a credit, a purchase is a
// spend. The total is a 32-bit integer; a credit saturates at its limits rather than wrapping, so a
// large total never turns negative and loses the player's coins.
//
// A holder that keeps its own copy of the total (a climber's count read once a physics step, the
// shop's count read once a frame) lends that copy to the purse: a credit or a spend works on the copy
// and writes the result at once, exactly as the holder did by hand before.
#include <cstdint>
#include <functional>

#include "gameflow/Saturating.h"
#include "gameflow/StoreKeys.h"
#include "platform/store/Store.h"

namespace roket {

class Wallet {
public:
    enum class Kind { Credit, Spend };
    // One change the purse wrote: the stored total before, the amount asked, the total written.
    struct Entry {
        Kind kind = Kind::Credit;
        std::int32_t amount = 0;
        std::int32_t before = 0;
        std::int32_t after = 0;
    };
    // Hears every entry as it is written (the explorer's ledger); none in the game itself.
    using Listener = std::function<void(const Entry&)>;

    // A purse over `store`'s total that works on the holder's copy `seen`.
    Wallet(Store& store, std::int32_t& seen) : store_(store), seen_(seen) {}

    // Reads the stored total into the holder's copy.
    std::int32_t look() {
        seen_ = store_.getInt(keys::kCoinDegeri);
        return seen_;
    }

    // Adds `amount` to the copy (saturating) and stores it.
    void credit(std::int32_t amount) {
        const std::int32_t after = saturatingAdd(seen_, amount);
        seen_ = after;
        write(Kind::Credit, amount, after);
    }

    // Takes `price` from the copy and stores it, if the copy covers it; false (and nothing written)
    // if it does not.
    bool spend(std::int32_t price) {
        if (seen_ < price) return false;
        seen_ -= price;
        write(Kind::Spend, price, seen_);
        return true;
    }

    // Rewards and grants: one read of the stored total, one write of the sum.
    static void credit(Store& store, std::int32_t amount) {
        std::int32_t seen = 0;
        Wallet purse(store, seen);
        purse.look();
        purse.credit(amount);
    }

    static void setListener(Listener listener) { listener_() = std::move(listener); }

private:
    void write(Kind kind, std::int32_t amount, std::int32_t after) {
        const Listener& hear = listener_();
        // The stored total is read for the ledger only while someone listens: the game's own
        // reads of the store stay as they were.
        const std::int32_t before = hear ? store_.getInt(keys::kCoinDegeri) : 0;
        store_.setInt(keys::kCoinDegeri, after);
        if (hear) hear(Entry{kind, amount, before, after});
    }

    static Listener& listener_() {
        static Listener listener;
        return listener;
    }

    Store& store_;
    std::int32_t& seen_;
};

}  // namespace roket

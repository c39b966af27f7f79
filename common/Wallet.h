#pragma once
// The player's purse: the one writer of the stored coin total "coinDegeri".
//
// Every change of the total goes through here: a pickup or a reward is a credit, a purchase is a
// spend. The total is a 32-bit integer; a credit saturates at its limits rather than wrapping, so a
// large total never turns negative and loses the player's coins.
//
// A holder that keeps its own copy of the total (a climber's count read once a physics step, the
// shop's count read once a frame) lends that copy to the purse. A credit or a spend works on the
// stored total as it stands, never on the copy, which may be a frame old (a reward credited in the
// frame a purchase lands in would otherwise be written over), writes the result at once and leaves
// the copy equal to it.
#include <cstdint>
#include <functional>

#include "common/Saturating.h"
#include "common/StoreKeys.h"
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

    // Adds `amount` to the stored total (saturating), stores it and keeps it in the copy.
    void credit(std::int32_t amount) {
        const std::int32_t before = look();
        seen_ = saturatingAdd(before, amount);
        write(Kind::Credit, amount, before, seen_);
    }

    // Takes `price` from the stored total and stores it, if the total covers it; false (and nothing
    // written) if it does not. The copy is the total either way.
    bool spend(std::int32_t price) {
        const std::int32_t before = look();
        if (before < price) return false;
        seen_ = before - price;
        write(Kind::Spend, price, before, seen_);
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
    void write(Kind kind, std::int32_t amount, std::int32_t before, std::int32_t after) {
        store_.setInt(keys::kCoinDegeri, after);
        if (const Listener& hear = listener_()) hear(Entry{kind, amount, before, after});
    }

    static Listener& listener_() {
        static Listener listener;
        return listener;
    }

    Store& store_;
    std::int32_t& seen_;
};

}  // namespace roket

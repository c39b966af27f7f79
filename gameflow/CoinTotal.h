#pragma once
// Adding to the stored coin total "coinDegeri" (rewards, the developer's grant): one read, one
// write. The total is a 32-bit integer; an addition saturates at its limits rather than wrapping,
// so a large total never turns negative and loses the player's coins.
#include <cstdint>
#include <limits>

#include "gameflow/StoreKeys.h"
#include "platform/store/Store.h"

namespace roket {

inline std::int32_t saturatingAdd(std::int32_t total, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

inline void addToCoinTotal(Store& store, std::int32_t amount) {
    store.setInt(keys::kCoinDegeri, saturatingAdd(store.getInt(keys::kCoinDegeri), amount));
}

}  // namespace roket

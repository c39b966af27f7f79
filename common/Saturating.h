#pragma once
// Adding to a stored 32-bit count (coins, statistics): the sum saturates at the type's limits rather
// than wrapping, so a large count never turns negative.
#include <cstdint>
#include <limits>

namespace roket {

inline std::int32_t saturatingAdd(std::int32_t total, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace roket

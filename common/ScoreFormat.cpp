#include "ScoreFormat.h"

#include <cmath>
#include <cstdio>

namespace roket {

std::string formatScore(float value) {
    char buffer[64];
    // Rounded half away from zero, as the game's number format does; the float is widened first
    // so that 7.5 shows as 7.50 and not 7.4999.
    const double scaled = std::round(static_cast<double>(value) * 100.0) / 100.0;
    std::snprintf(buffer, sizeof buffer, "%.2f", scaled);
    if (std::string(buffer) == "-0.00") return "0.00";
    return buffer;
}

}  // namespace roket

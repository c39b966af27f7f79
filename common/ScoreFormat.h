#pragma once
// How a score (a height in metres) is shown everywhere: "{0:#0.00}", at least one digit before
// the point, exactly two after, rounded.
#include <string>

namespace roket {

std::string formatScore(float value);

}  // namespace roket

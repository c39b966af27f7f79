#pragma once
// The game's one seedable random source. Same seed, same sequence, on every platform.
#include <cstdint>

namespace roket {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    // Integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Float in [a, b], both ends included.
    float range(float a, float b);
    std::uint32_t next();
    // The whole state, so a run can be started again from the point it began (replays).
    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state) { state_ = state != 0 ? state : 0x2545F4914F6CDD1Dull; }

private:
    std::uint64_t state_ = 0;
};

}  // namespace roket

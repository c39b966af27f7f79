#pragma once
// Device state the game may ask for: internet reachability and the platform it runs on.
#include <atomic>
#include <string_view>

#include "platform/core/DeviceState.h"  // Reachability, DevicePlatform, ReachabilitySource

namespace roket {

const char* reachabilityName(Reachability r);
bool parseReachability(std::string_view text, Reachability& out);

class FixedReachability : public ReachabilitySource {
public:
    explicit FixedReachability(Reachability r = Reachability::LocalNetwork) : value_(static_cast<int>(r)) {}
    Reachability current() const override {
        return static_cast<Reachability>(value_.load(std::memory_order_relaxed));
    }
    void set(Reachability r) { value_.store(static_cast<int>(r), std::memory_order_relaxed); }

private:
    std::atomic<int> value_;
};

}  // namespace roket

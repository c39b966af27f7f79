#pragma once
// Device state the game may ask for: internet reachability and the platform it runs on.
#include <atomic>
#include <string_view>

namespace roket {

enum class Reachability { NotReachable = 0, Carrier = 1, LocalNetwork = 2 };
const char* reachabilityName(Reachability r);
bool parseReachability(std::string_view text, Reachability& out);

enum class DevicePlatform { Desktop, Android, IOS, Web };

// Reads as cheaply as a field: a probe (or an override) stores the latest answer here.
class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual Reachability current() const = 0;
    // Called once per frame on the main thread, so a probe can refresh itself cheaply.
    virtual void poll() {}
};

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

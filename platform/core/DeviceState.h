#pragma once
// What the engine asks of the device, as interfaces the device's parts implement: internet
// reachability and the platform it runs on (platform/services), the vibration motor
// (platform/interface) and the share sheet (platform/services).
#include <string>

namespace roket {

enum class Reachability { NotReachable = 0, Carrier = 1, LocalNetwork = 2 };

enum class DevicePlatform { Desktop, Android, IOS, Web };

// Reads as cheaply as a field: a probe (or an override) stores the latest answer here.
class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual Reachability current() const = 0;
    // Called once per frame on the main thread, so a probe can refresh itself cheaply.
    virtual void poll() {}
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void vibrate(int milliseconds) = 0;
};

class ShareTarget {
public:
    virtual ~ShareTarget() = default;
    // Whether a share can be offered now.
    virtual bool available() const = 0;
    // `fragment` ("replay=...", or empty) goes after a '#' on the page's own address.
    virtual void share(const std::string& text, const std::string& fragment) = 0;
};

}  // namespace roket

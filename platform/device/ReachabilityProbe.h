#pragma once
// Internet reachability on Linux, found without sending a byte: an interface that is up, has an
// address and carries a default route (IPv4 or IPv6) means the device is on a local network.
//
// poll() is called once per frame by the engine; the probe looks at the system at most a few
// times a second and keeps its answer in a field, so current() costs a load. No thread, no shell:
// it reads /proc/net/route and /proc/net/ipv6_route and asks getifaddrs().
//
// When the sources cannot be read (not Linux, a locked-down sandbox) it says so once in the log
// and reports a local network: an offline overlay over a game that may well be online would be
// the worse mistake.
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Device.h"

namespace roket {

class Log;

class ReachabilityProbe : public ReachabilitySource {
public:
    // `interval` is the least time between two looks at the system.
    explicit ReachabilityProbe(Log& log, std::chrono::milliseconds interval = std::chrono::milliseconds(400));

    Reachability current() const override { return value_.current(); }
    void poll() override;
    // Looks at the system now, whatever the interval.
    void refresh();

    // The parts, separately testable.
    struct InterfaceState {
        std::string name;
        bool up = false;
        bool loopback = false;
        bool hasAddress = false;  // an IPv4 or IPv6 address
    };
    // Names of the interfaces that carry a usable default route, from the text of
    // /proc/net/route and /proc/net/ipv6_route (either may be empty).
    static std::set<std::string> defaultRouteInterfaces(std::string_view ipv4Routes,
                                                        std::string_view ipv6Routes);
    static Reachability decide(const std::set<std::string>& defaultRoutes,
                               const std::vector<InterfaceState>& interfaces);

private:
    Log& log_;
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point last_{};
    bool looked_ = false;
    bool warned_ = false;
    FixedReachability value_{Reachability::LocalNetwork};
};

}  // namespace roket

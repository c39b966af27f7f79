/*
 * Works out whether the machine looks connected by joining two views of the system: routing-table
 * text names the interfaces with a default route, and the interface list tells which of them are
 * running with a usable address. poll() limits how often this happens and hands over to refresh(),
 * which gathers both views, passes them through defaultRouteInterfaces() and decide(), and stores
 * the answer in value_ for current() to return. Those two static functions touch no members, so
 * they depend on their arguments alone.
 */
#include "platform/device/ReachabilityProbe.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"

#if (defined(__linux__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#define ROKET_HAVE_IFADDRS 1
#endif

namespace roket {

namespace {

// Route flags from <linux/route.h>, spelled out so the parser also builds where that header is missing.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// The whole text must be hexadecimal: "0003" gives 3, while "3x" stops at the x and fails. `out`
// may be written even on failure, so test the result first.
bool parseHex(const std::string& text, unsigned long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 16);
    return end && *end == '\0';
}

bool allZeros(const std::string& text) {
    return !text.empty() && text.find_first_not_of('0') == std::string::npos;
}

}  // namespace

ReachabilityProbe::ReachabilityProbe(Log& log, std::chrono::milliseconds interval)
    : log_(log), interval_(interval) {}

void ReachabilityProbe::poll() {
    const auto now = std::chrono::steady_clock::now();
    // looked_ lets the first call through whatever last_ holds. With a 400 ms interval, a call 399
    // ms after the last look returns and one at 400 ms looks again. A direct refresh() leaves
    // last_ alone, so it does not postpone the next poll.
    if (looked_ && now - last_ < interval_) return;
    last_ = now;
    refresh();
}

std::set<std::string> ReachabilityProbe::defaultRouteInterfaces(std::string_view ipv4Routes,
                                                                std::string_view ipv6Routes) {
    std::set<std::string> names;
    {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after one header line.
        std::istringstream lines{std::string(ipv4Routes)};
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gateway, flags, refs, use, metric, mask;
            if (!(fields >> iface >> destination >> gateway >> flags >> refs >> use >> metric >> mask))
                continue;
            unsigned long f = 0;
            // Flags 0003 pass (up, not rejecting); 0201 is up but refuses traffic, so it is
            // dropped.
            if (!parseHex(flags, f) || !(f & kRouteUp) || (f & kRouteReject)) continue;
            // The mask must be zero too, since a zero destination with a longer mask covers only
            // part of the address space.
            if (allZeros(destination) && allZeros(mask) && iface != "lo") names.insert(iface);
        }
    }
    {
        // Destination, its prefix length, source, its prefix length, next hop, metric, refs, use,
        // flags, interface; no header.
        std::istringstream lines{std::string(ipv6Routes)};
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
            if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >>
                  use >> flags >> iface))
                continue;
            unsigned long f = 0;
            if (!parseHex(flags, f) || !(f & kRouteUp) || (f & kRouteReject)) continue;
            // A zero prefix length plays the part of the IPv4 mask here. An interface with both
            // kinds of default route is kept once by the set.
            if (allZeros(destination) && allZeros(prefix) && iface != "lo") names.insert(iface);
        }
    }
    return names;
}

Reachability ReachabilityProbe::decide(const std::set<std::string>& defaultRoutes,
                                       const std::vector<InterfaceState>& interfaces) {
    // getifaddrs lists an interface once per address; what counts is the interface as a whole.
    std::map<std::string, InterfaceState> byName;
    for (const InterfaceState& i : interfaces) {
        // A new entry starts with every flag false, so a row without an address cannot undo one
        // that has it.
        InterfaceState& s = byName[i.name];
        s.name = i.name;
        s.up = s.up || i.up;
        s.loopback = s.loopback || i.loopback;
        s.hasAddress = s.hasAddress || i.hasAddress;
    }
    for (const std::string& name : defaultRoutes) {
        auto it = byName.find(name);
        // A route whose interface is absent from the list is passed over, and one match is enough.
        // With no default routes the answer is NotReachable.
        if (it != byName.end() && it->second.up && !it->second.loopback && it->second.hasAddress)
            return Reachability::LocalNetwork;
    }
    return Reachability::NotReachable;
}

// In a browser the page's online state answers instead (ReachabilityProbeBrowser.cpp).
#ifndef __EMSCRIPTEN__
namespace {
// An empty file still counts as read: no routes is an answer, unlike a file that cannot be opened.
bool readWhole(const char* path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

void ReachabilityProbe::refresh() {
    looked_ = true;
    std::string ipv4, ipv6;
    const bool haveIpv4 = readWhole("/proc/net/route", ipv4);
    const bool haveIpv6 = readWhole("/proc/net/ipv6_route", ipv6);
    std::vector<InterfaceState> interfaces;
    bool haveInterfaces = false;
#ifdef ROKET_HAVE_IFADDRS
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        haveInterfaces = true;
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_name) continue;
            InterfaceState s;
            s.name = a->ifa_name;
            // An interface can be enabled with no working link, such as an unplugged cable, so
            // both flags are required.
            s.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
            s.loopback = a->ifa_flags & IFF_LOOPBACK;
            // ifa_addr can be null, and other address families leave hasAddress false.
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
                s.hasAddress = in->sin_addr.s_addr != 0;
            } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
                // A link-local address alone reaches only the local segment.
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
                s.hasAddress =
                    !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr);
            }
            interfaces.push_back(std::move(s));
        }
        // The names were copied into strings above, so nothing in `interfaces` points into the
        // freed list.
        freeifaddrs(list);
    }
#endif
    // One readable table is enough, as a system without IPv6 may lack the second; the other text
    // then stays empty and adds no names.
    if ((!haveIpv4 && !haveIpv6) || !haveInterfaces) {
        if (!warned_) {
            log_.warning("reachability",
                         "cannot read the routes or interfaces of this system; assuming a local network");
            warned_ = true;
        }
        value_.set(Reachability::LocalNetwork);
        return;
    }
    const Reachability found = decide(defaultRouteInterfaces(ipv4, ipv6), interfaces);
    // Compared before value_ is overwritten, so only changes are logged; a first finding of
    // LocalNetwork equals the starting value and logs nothing.
    if (found != value_.current())
        log_.info("reachability", std::string("internet reachability: ") + reachabilityName(found));
    value_.set(found);
}

#endif

}  // namespace roket

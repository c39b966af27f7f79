// The reachability probe: default routes read from the kernel's route tables, and the decision
// from the interfaces that carry them. No traffic, no shell.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/ReachabilityProbe.h"

using namespace roket;

namespace {

using Names = std::set<std::string>;
using Interface = ReachabilityProbe::InterfaceState;

// Column layout of the kernel's IPv4 route table. The IPv6 samples further down have no such line,
// because the kernel writes that table without a header.
const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Puts the header first and ends each row with a newline, so a case lists only its rows. With no
// rows the result is the header alone.
std::string routes(const std::vector<std::string>& lines) {
    std::string text = kHeader;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(ReachabilityProbe, FindsTheInterfaceOfTheDefaultRouteInASampleRouteTable) {
    // Only the first row has both destination and mask at zero, which is what makes a route the
    // default. The other two are subnet routes that are up, so being up is not enough to be
    // picked.
    const std::string sample = routes({
        "wlp2s0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0",
        "wlp2s0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0",
        "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0",
    });
    EXPECT_EQ(ReachabilityProbe::defaultRouteInterfaces(sample, ""), (Names{"wlp2s0"}));
}

// Each case passes both tables, and a default route in either one is enough to name its interface.
// The result is a set, so the order of the rows does not matter.
TEST(ReachabilityProbe, CountsOnlyDefaultRoutesThatAreUpAndNotRejectedNorOnLoopback) {
    struct Case {
        const char* what;
        std::string ipv4;
        std::string ipv6;
        Names expected;
    };
    // The flags are hexadecimal bits: 1 is up, 2 is through a gateway, 200 is reject. So 0003
    // counts, 0002 fails for lack of the up bit, and 0201 is up but still refused. A gateway is
    // not required: 0001 counts for wg0. The row cut short ends before its flags and mask, and
    // must be skipped without spoiling the parse. In the IPv6 rows the prefix length after the
    // destination plays the mask's part: 00 is a default route, 40 a subnet.
    const std::vector<Case> cases = {
        {"a header alone", kHeader, "", {}},
        {"nothing at all", "", "", {}},
        {"only a local subnet",
         routes({"eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0"}),
         "",
         {}},
        {"a default route that is down",
         routes({"eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0"}),
         "",
         {}},
        {"a rejecting default route",
         routes({"eth0\t00000000\t00000000\t0201\t0\t0\t100\t00000000\t0\t0\t0"}),
         "",
         {}},
        {"a default route on loopback",
         routes({"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0"}),
         "",
         {}},
        {"a default route without a gateway (point to point)",
         routes({"wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0"}),
         "",
         {"wg0"}},
        {"two default routes",
         routes({"eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0",
                 "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0"}),
         "",
         {"eth0", "wlan0"}},
        {"a line cut short", routes({"eth0\t00000000\t0101A8C0"}), "", {}},
        {"flags that are not hexadecimal",
         routes({"eth0\t00000000\t0101A8C0\tzz\t0\t0\t100\t00000000\t0\t0\t0"}),
         "",
         {}},
        {"an IPv6 default route",
         kHeader,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 "
         "00000400 00000001 00000000 00000003     eth0\n",
         {"eth0"}},
        {"the IPv6 unreachable default on loopback",
         kHeader,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 "
         "ffffffff 00000001 00000000 00200200       lo\n",
         {}},
        {"an IPv6 subnet route",
         kHeader,
         "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 "
         "00000100 00000001 00000000 00000001     eth0\n",
         {}},
    };
    // The label is printed on a failure, and the loop goes on to the remaining cases.
    for (const Case& c : cases)
        EXPECT_EQ(ReachabilityProbe::defaultRouteInterfaces(c.ipv4, c.ipv6), c.expected) << c.what;
}

TEST(ReachabilityProbe, ALocalNetworkNeedsTheRoutedInterfaceUpWithAnAddress) {
    // The braces of an interface give its name, then whether it is up, whether it is loopback and
    // whether it has an address.
    struct Case {
        const char* what;
        Names routed;
        std::vector<Interface> interfaces;
        Reachability expected;
    };
    // An interface may appear on several lines, so a first line without an address must not settle
    // the answer. Loopback is refused here as well, even when the routed names contain it.
    const std::vector<Case> cases = {
        {"up with an address", {"eth0"}, {{"eth0", true, false, true}}, Reachability::LocalNetwork},
        {"the address on another line of the same interface",
         {"eth0"},
         {{"eth0", true, false, false}, {"eth0", true, false, true}},
         Reachability::LocalNetwork},
        {"down", {"eth0"}, {{"eth0", false, false, true}}, Reachability::NotReachable},
        {"without an address", {"eth0"}, {{"eth0", true, false, false}}, Reachability::NotReachable},
        {"loopback", {"lo"}, {{"lo", true, true, true}}, Reachability::NotReachable},
        {"the routed interface is gone",
         {"wlan0"},
         {{"eth0", true, false, true}},
         Reachability::NotReachable},
        {"no default route", {}, {{"eth0", true, false, true}}, Reachability::NotReachable},
        {"one of two routed interfaces will do",
         {"eth0", "wlan0"},
         {{"eth0", false, false, true}, {"wlan0", true, false, true}},
         Reachability::LocalNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachabilityProbe::decide(c.routed, c.interfaces), c.expected) << c.what;
}

// This reads the machine the test runs on, so either answer is accepted and only its stability is
// checked.
TEST(ReachabilityProbe, LooksAtTheSystemOnItsFirstPollAndNotAgainWithinItsInterval) {
    Log log;
    std::vector<std::string> lines;
    log.setLevel(LogLevel::Debug);
    log.setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // An hour is far longer than the loop below takes, so its hundred polls all fall within one
    // interval.
    ReachabilityProbe probe(log, std::chrono::hours(1));
    probe.poll();
    const Reachability first = probe.current();
    EXPECT_TRUE(first == Reachability::NotReachable || first == Reachability::LocalNetwork);
    // Counted after the first poll, so that whatever the first look logged is not held against the
    // later ones.
    const std::size_t logged = lines.size();
    for (int i = 0; i < 100; ++i) probe.poll();
    EXPECT_EQ(probe.current(), first);
    EXPECT_EQ(lines.size(), logged);  // nothing new was looked at, nothing new was said
}

}  // namespace

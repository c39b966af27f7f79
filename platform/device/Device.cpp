/*
 * Converts reachability values to the words none, carrier and lan and back; both functions must
 * use the same words.
 */
#include "platform/device/Device.h"

namespace roket {

const char* reachabilityName(Reachability r) {
    switch (r) {
        case Reachability::NotReachable:
            return "none";
        case Reachability::Carrier:
            return "carrier";
        case Reachability::LocalNetwork:
            return "lan";
    }
    return "?";
}

// Matches whole lower-case words; on other text, out keeps its old value.
bool parseReachability(std::string_view text, Reachability& out) {
    if (text == "none")
        out = Reachability::NotReachable;
    else if (text == "carrier")
        out = Reachability::Carrier;
    else if (text == "lan")
        out = Reachability::LocalNetwork;
    else
        return false;
    return true;
}

}  // namespace roket

// The reachability probe in a browser: the page's own idea of being online (navigator.onLine,
// which follows the 'online' and 'offline' events), and a carrier's network when the browser says
// the connection is cellular. Replaces the system-reading refresh() of ReachabilityProbe.cpp.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/device/ReachabilityProbe.h"

namespace roket {

void ReachabilityProbe::refresh() {
    looked_ = true;
    // 0: offline, 1: cellular, 2: anything else that is online.
    // clang-format off
    const int state = EM_ASM_INT({
        if (typeof navigator === "undefined" || navigator.onLine === undefined) return 2;
        if (!navigator.onLine) return 0;
        var connection = navigator.connection;
        return connection && connection.type === "cellular" ? 1 : 2;
    });
    // clang-format on
    const Reachability found = state == 0   ? Reachability::NotReachable
                               : state == 1 ? Reachability::Carrier
                                            : Reachability::LocalNetwork;
    if (found != value_.current())
        log_.info("reachability", std::string("internet reachability: ") + reachabilityName(found));
    value_.set(found);
}

}  // namespace roket
#endif

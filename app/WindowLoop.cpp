#include "WindowLoop.h"

#include <cstdio>

namespace roket {

int runWindow(Application&) {
    std::fprintf(stderr, "roket: the window is not built yet; run with --headless\n");
    return 2;
}

}  // namespace roket

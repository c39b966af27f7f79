// runWindow for builds without a window: a plain run plays the headless demo.
#include <cstdio>

#include "app/Application.h"
#include "app/WindowLoop.h"

namespace roket {

int runWindow(Application& app) {
    if (app.options().window) {
        std::fprintf(stderr, "roket: --window: this build has no window\n");
        return 2;
    }
    std::fprintf(stderr,
                 "roket: this build has no window; playing the headless demo with the built-in player\n");
    return kPlayHeadlessDemo;
}

}  // namespace roket

#include "WindowLoop.h"

#include <cstdio>
#include <memory>

#include "app/Application.h"
#include "app/StartMarks.h"
#include "app/WindowRun.h"

namespace roket {

int runWindow(Application& app) {
    // On the heap: in a browser the frames go on after this function (and main) have returned.
    auto open = std::make_shared<OpenWindow>(app.log());
    Window& window = open->window;
    // The phone's portrait shape unless `--screen` asks for another (screenshots of every shape).
    // A second copy of the game says so on screen, in the game's language (app/SaveNotice.h).
    if (!window.open("Roket", app.options().screenWidth, app.options().screenHeight)) {
        if (app.options().window) {
            std::fprintf(stderr, "roket: --window: no window can be opened: %s\n", window.error().c_str());
            return 2;
        }
        std::fprintf(stderr, "roket: no display (%s); playing the headless demo with the built-in player\n",
                     window.error().c_str());
        return kPlayHeadlessDemo;
    }
    startMark("window open");
    open->run = std::make_unique<WindowRun>(app, window);
    return driveWindow(app, std::move(open));
}

}  // namespace roket

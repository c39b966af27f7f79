// The window loop in a browser: the page calls each frame at the display's pace, and this program
// must never block it.
#include "app/BrowserLoop.h"
#include "app/WindowRun.h"

#include <emscripten.h>

namespace roket {

void WindowRun::restWhileNothingToShow() {}

void WindowRun::keepToTheDisplayRate(Uint64) {}

namespace {
// The open window and its loop, for a rebuild after a lost WebGL context.
std::weak_ptr<OpenWindow> openWindow;
Application* openApp = nullptr;
}  // namespace

int driveWindow(Application& app, std::shared_ptr<OpenWindow> open) {
    openWindow = open;
    openApp = &app;
    open->run->begin();
    runInBrowser(app, [open] {
        if (open->run->frame()) return true;
        open->run->end();
        return false;
    });
    return 0;
}

}  // namespace roket

// The page's WebGL context came back after a loss (web/phone.js): everything drawn with the old one
// is gone. The loop and its renderer go (every texture with them), the window gets a new renderer,
// and a new loop draws the scene as it stands from its first frame: art, text and layers made again.
extern "C" EMSCRIPTEN_KEEPALIVE int roket_rebuild_drawing() {
    auto open = roket::openWindow.lock();
    if (!open || !roket::openApp) return 0;
    open->run.reset();
    const bool ok = open->window.rebuildRenderer();
    open->run = std::make_unique<roket::WindowRun>(*roket::openApp, open->window);
    open->run->begin();
    return ok ? 1 : 0;
}

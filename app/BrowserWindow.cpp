// The window loop in a browser: the page calls each frame at the display's pace, and this program
// must never block it.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/BrowserLoop.h"
#include "app/WindowRun.h"

namespace roket {

namespace {
// The page's one window loop, for its figures (the loop lives as long as the page).
std::weak_ptr<OpenWindow> pageWindow;
std::string pageFigures;
}  // namespace

void WindowRun::restWhileNothingToShow() {}

void WindowRun::keepToTheDisplayRate(Uint64) {}

int driveWindow(Application& app, std::shared_ptr<OpenWindow> open) {
    pageWindow = open;
    open->run->begin();
    runInBrowser(app, [open] {
        if (open->run->frame()) return true;
        open->run->end();
        return false;
    });
    return 0;
}

}  // namespace roket

// The pixel budget's scale and the present intervals (WindowRun::paceFigures), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roket_draw_figures() {
    const auto open = roket::pageWindow.lock();
    roket::pageFigures = open && open->run ? open->run->paceFigures() : "{}";
    return roket::pageFigures.c_str();
}

// The window loop in a browser: the page calls each frame at the display's pace, and this program
// must never block it.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/BrowserLoop.h"
#include "app/StartMarks.h"
#include "app/WindowRun.h"

namespace roket {

namespace {
// The page's one open window and its loop (they live as long as the page): for its figures, and
// for a rebuild after a lost WebGL context.
std::weak_ptr<OpenWindow> openWindow;
std::string pageFigures;
}  // namespace

void WindowRun::restWhileNothingToShow() {}

void WindowRun::keepToTheDisplayRate(Uint64) {}

int driveWindow(Application& app, std::shared_ptr<OpenWindow> open) {
    openWindow = open;
    open->run->begin();
    startMark("splash presented");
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
    const auto open = roket::openWindow.lock();
    roket::pageFigures = open && open->run ? open->run->paceFigures() : "{}";
    return roket::pageFigures.c_str();
}

// The page's WebGL context came back after a loss (web/phone.js): everything drawn with the old one
// is gone. The renderer goes (every texture with it), the window gets a new one, and the next frame
// draws the scene as it stands: art, text and layers made again. The loop, its session and the
// sound stay: SDL's audio callback runs on through the loss and must find its device where it was.
extern "C" EMSCRIPTEN_KEEPALIVE int roket_rebuild_drawing() {
    auto open = roket::openWindow.lock();
    if (!open || !open->run) return 0;
    return open->run->rebuildDrawing() ? 1 : 0;
}

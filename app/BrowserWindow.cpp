// The window loop in a browser: the page calls each frame at the display's pace, and this program
// must never block it.
#include "app/BrowserLoop.h"
#include "app/WindowRun.h"

namespace roket {

void WindowRun::restWhileNothingToShow() {}

void WindowRun::keepToTheDisplayRate(Uint64) {}

int driveWindow(Application& app, std::shared_ptr<OpenWindow> open) {
    open->run->begin();
    runInBrowser(app, [open] {
        if (open->run->frame()) return true;
        open->run->end();
        return false;
    });
    return 0;
}

}  // namespace roket

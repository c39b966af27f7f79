// The window loop on a desktop: the loop is this program's own, and it paces itself.
#include "app/WindowRun.h"

namespace roket {

void WindowRun::restWhileNothingToShow() {
    SDL_Delay(50);  // nothing to show: keep the game's clock going without spinning
}

void WindowRun::keepToTheDisplayRate(Uint64 frameStart) {
    // Where presenting does not wait for the display (or nothing new was presented), wait here, so
    // the loop runs at the display's rate.
    if (!window_.vsync() || !session_.presentedThisFrame()) {
        const double budget = 1.0 / window_.refreshRate();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency_;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
}

// By value to match the browser's driveWindow, which keeps the window past this call.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int driveWindow(Application&, std::shared_ptr<OpenWindow> open) { return open->run->run(); }

}  // namespace roket

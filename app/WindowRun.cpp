#include "WindowRun.h"

#include <algorithm>

#include "app/Application.h"
#include "platform/draw/Renderer.h"

namespace roket {

WindowRun::WindowRun(Application& app, Window& window)
    : app_(app), window_(window), shots_(screenshotPlan(app.log())), session_(app, window) {}

void WindowRun::begin() {
    session_.begin();
    splashPresented_ = unixNanoseconds();
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
}

bool WindowRun::frame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    const long long frame = app_.frameIndex();
    // Screenshots are taken between drawing and presenting: the renderer draws during the step.
    if (auto it = shots_.find(frame); it != shots_.end() && shotDir_) {
        const std::string path = std::string(shotDir_) + "/" + it->second + ".png";
        session_.renderer().saveAfterNextDraw(path);
    }
    if (!session_.frame(dt)) return false;
    if (!session_.steppedDrawable()) {
        restWhileNothingToShow();
        return true;
    }
    if (session_.presentedThisFrame() && session_.presented() == 1) {
        firstPresent_ = unixNanoseconds();
        session_.startAudio();
        audioOpened_ = unixNanoseconds();
    }
    ++drawableFrames_;
    if (drawableFrames_ == kWarmUp) {
        cpuAtWarm_ = cpuSeconds();
        mainCpuAtWarm_ = threadCpuSeconds();
        wallAtWarm_ = unixNanoseconds();
        presentedAtWarm_ = session_.presented();
    }
    if (drawableFrames_ > kWarmUp) {
        ++warmFrames_;
        const FrameCost& cost = session_.renderer().lastCost();
        drawCalls_ += cost.drawCalls;
        overdraw_ += cost.overdraw;
        maxDrawCalls_ = std::max(maxDrawCalls_, cost.drawCalls);
        maxOverdraw_ = std::max(maxOverdraw_, cost.overdraw);
    }
    keepToTheDisplayRate(now);
    return true;
}

int WindowRun::end() {
    if (statsFile_) writeStats(statsFile_);
    for (auto& hook : app_.afterRun) hook(app_);
    session_.end();
    return 0;
}

}  // namespace roket

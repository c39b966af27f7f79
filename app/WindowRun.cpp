#include "WindowRun.h"

#include <algorithm>
#include <optional>

#include "app/Application.h"
#include "app/PauseRun.h"
#include "platform/core/Scene.h"
#include "platform/draw/Renderer.h"

namespace roket {

WindowRun::WindowRun(Application& app, Window& window)
    : app_(app), window_(window), shots_(screenshotPlan(app.log())), session_(app, window) {}

void WindowRun::begin() {
    session_.begin();
    std::optional<float> fixed;
    RenderScale::parseSetting(app_.options().renderScale.c_str(), fixed);  // checked with the options
    scale_.setFixed(fixed);
    scale_.setCeiling(RenderScale::ceilingFor(window_.pixelDensity()));
    session_.renderer().setWorldScale(scale_.scale());
    splashPresented_ = unixNanoseconds();
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken last, so the first frame's dt leaves out the setup above.
    last_ = SDL_GetPerformanceCounter();
}

bool WindowRun::frame() {
    if (const auto& limit = app_.options().frames; limit && app_.frameIndex() >= *limit) return false;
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
    followTheFrameTimes();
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

// The pixel budget follows the intervals between presents of frames drawn anew; the interval ended
// by a frame that was not drawn, or one after such a frame, says nothing about the fill.
void WindowRun::followTheFrameTimes() {
    const bool presented = session_.presentedThisFrame();
    const Uint64 now = SDL_GetPerformanceCounter();
    Engine& engine = app_.engine();
    // Comparing the load count, not just the name, makes a reload of the same scene count as a new
    // run.
    if (engine.hasScene() && engine.scene().name() == "Oyun" && engine.sceneLoads() != runSceneLoad_) {
        runSceneLoad_ = engine.sceneLoads();
        runFramesLeft_ = kRunStartFrames;
        ++runsStarted_;
    }
    // Read before the countdown, so the frame that notices the load is included: with 3 frames
    // left, exactly three are marked.
    const bool runStart = runFramesLeft_ > 0;
    if (runFramesLeft_ > 0) --runFramesLeft_;
    if (presented && presentedLast_) {
        const double interval = static_cast<double>(now - lastPresent_) / frequency_;
        // Over a second, the frames stopped (a hidden page, a stopped loop): a gap, not a frame late.
        if (interval > kGap)
            ++gaps_;
        else {
            // The counter has not been raised yet for this frame, so >= here selects the same
            // frames as the > test in frame().
            if (drawableFrames_ >= kWarmUp) presentIntervals_.push_back(interval);
            if (runStart) runStartIntervals_.push_back(interval);
        }
        scale_.setCeiling(RenderScale::ceilingFor(window_.pixelDensity()));
        // At 60 Hz the target is about 16.7 ms; a reported rate of 0 is raised to 1 to avoid
        // dividing by zero.
        if (scale_.observe(interval, 1.0 / std::max(1, window_.refreshRate())))
            app_.log().info("draw", "world drawn at " + std::to_string(scale_.scale()) + " of the screen");
    }
    session_.renderer().setWorldScale(scale_.scale());
    presentedLast_ = presented;
    if (presented) lastPresent_ = now;
}

bool WindowRun::rebuildDrawing() {
    const bool ok = session_.rebuildDrawing();
    session_.renderer().setWorldScale(scale_.scale());
    return ok;
}

int WindowRun::end() {
    if (statsFile_) writeStats(statsFile_);
    for (auto& hook : app_.afterRun) hook(app_);
    // However the window ended (closed, --frames, a scenario's quit), a run left under way counts.
    countRunUnderWay(app_.engine());
    if (app_.options().dump) app_.printDump();
    session_.end();
    return 0;
}

}  // namespace roket

#pragma once
// The real-time loop around a window session: frame pacing, screenshots and timing figures (window
// builds only). Stepped a frame at a time (begin(), frame() until it returns false, end()) so that
// a browser, which calls the game once per animation frame and must never be blocked, can drive it
// as well as run() does.
#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowSession.h"
#include "platform/draw/RenderScale.h"
#include "platform/draw/Window.h"

namespace roket {

class Application;
class Log;

// FRAME:NAME pairs from ROKET_SCREENSHOTS (with ROKET_SCREENSHOT_DIR set); bad entries are logged
// and skipped.
std::map<long long, std::string> screenshotPlan(Log& log);

// The clocks the timing figures are read from.
double cpuSeconds();
double threadCpuSeconds();
long long unixNanoseconds();

class WindowRun {
public:
    WindowRun(Application& app, Window& window);

    void begin();
    bool frame();
    // The pacing figures as one JSON object: the world scale and its changes, the present
    // intervals (p50, p99, max in ms, the count over two display intervals) after the warm-up and
    // in runs' first frames. The browser's figures read it (roket_draw_figures).
    std::string paceFigures() const;
    int end();
    // A lost drawing context came back: the session's renderer is made anew at the loop's scale.
    bool rebuildDrawing();
    int run() {
        begin();
        while (frame()) {
        }
        return end();
    }

private:
    // Where the loop waits between frames: a desktop sleeps to the display's rate, a browser calls
    // the next frame at that pace by itself and must never be blocked.
    void restWhileNothingToShow();
    void keepToTheDisplayRate(Uint64 frameStart);
    void followTheFrameTimes();
    // ROKET_WINDOW_STATS, written at the end.
    void writeStats(const char* path) const;

    Application& app_;
    Window& window_;
    const std::map<long long, std::string> shots_;
    const char* shotDir_ = std::getenv("ROKET_SCREENSHOT_DIR");
    const char* statsFile_ = std::getenv("ROKET_WINDOW_STATS");
    const long long opened_ = unixNanoseconds();
    WindowSession session_;
    long long splashPresented_ = 0;
    long long firstPresent_ = 0;
    long long audioOpened_ = 0;
    double cpuAtWarm_ = 0.0;
    double mainCpuAtWarm_ = 0.0;
    long long warmFrames_ = 0;
    long long drawableFrames_ = 0;
    long long wallAtWarm_ = 0;
    long long presentedAtWarm_ = 0;
    double drawCalls_ = 0.0;
    double overdraw_ = 0.0;
    int maxDrawCalls_ = 0;
    double maxOverdraw_ = 0.0;
    static constexpr long long kWarmUp = 30;
    double frequency_ = 1.0;
    Uint64 last_ = 0;
    // The pixel budget's scale, followed from the presented intervals (or fixed by the settings).
    RenderScale scale_;
    bool presentedLast_ = false;
    Uint64 lastPresent_ = 0;
    // Seconds between consecutive presents (of frames drawn anew), after the warm-up.
    std::vector<double> presentIntervals_;
    // The same for the first kRunStartFrames frames of each run (the game scene loaded anew).
    static constexpr int kRunStartFrames = 120;
    std::vector<double> runStartIntervals_;
    long long runSceneLoad_ = -1;
    int runFramesLeft_ = 0;
    int runsStarted_ = 0;
    static constexpr double kGap = 1.0;
    int gaps_ = 0;
};

// The window and the loop drawing into it (destroyed first: members go in reverse order).
struct OpenWindow {
    explicit OpenWindow(Log& log) : window(log) {}
    Window window;
    std::unique_ptr<WindowRun> run;
};

// Runs the opened window's loop: to its end on a desktop; handed to the page in a browser, where
// the frames go on after this returns. Returns the exit code.
int driveWindow(Application& app, std::shared_ptr<OpenWindow> open);

}  // namespace roket

#include "WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Application.h"
#include "content/Scenes.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"

#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#ifdef ROKET_HAS_WINDOW
#include "app/WindowSession.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Window.h"
#endif

namespace roket {

std::string preferredLanguageCode() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    return code;
}

namespace {

// The demo shown where there is no display: the built-in player climbs for a minute of game time
// in a store of its own, so the player's saved values are never touched.
int runHeadlessDemo(const Options& base) {
    Options o = base;
    o.headless = true;
    o.bot = true;
    o.scene = "Oyun";
    o.store = "memory";
    o.dump = false;
    if (!o.frames) o.frames = 3600;
    resetClassWideValues();
    Application demo(o);
    if (!demo.start()) return 2;
    return demo.runHeadless();  // the built-in player prints the height it reached
}

#ifdef ROKET_HAS_WINDOW

bool safeName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

// FRAME:NAME pairs from the environment; bad entries are logged and skipped.
std::map<long long, std::string> screenshotPlan(Log& log) {
    std::map<long long, std::string> plan;
    const char* list = std::getenv("ROKET_SCREENSHOTS");
    if (!list || !std::getenv("ROKET_SCREENSHOT_DIR")) return plan;
    std::string all = list;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find(',', start), all.size());
        const std::string item = all.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        char* stop = nullptr;
        const long long frame = colon == std::string::npos ? -1 : std::strtoll(item.c_str(), &stop, 10);
        const std::string name = colon == std::string::npos ? "" : item.substr(colon + 1);
        if (frame < 0 || stop != item.c_str() + colon || !safeName(name)) {
            log.warning("window", "ROKET_SCREENSHOTS: '" + item + "' is not FRAME:NAME; skipped");
            continue;
        }
        plan[frame] = name;
    }
    return plan;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

long long unixNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The real-time loop around a session: frame pacing, screenshots and timing figures. Stepped a
// frame at a time (begin(), frame() until it returns false, end()) so that a browser, which calls
// the game once per animation frame and must never be blocked, can drive it as well as run() does.
class WindowRun {
public:
    WindowRun(Application& app, Window& window)
        : app_(app), window_(window), shots_(screenshotPlan(app.log())), session_(app, window) {}

    void begin();
    bool frame();
    int end();
    int run() {
        begin();
        while (frame()) {
        }
        return end();
    }

private:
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
};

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
#ifndef __EMSCRIPTEN__
        SDL_Delay(50);  // nothing to show: keep the game's clock going without spinning
#endif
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
#ifndef __EMSCRIPTEN__  // a browser calls the next frame at the display's pace by itself
    // Where presenting does not wait for the display (or nothing new was presented), wait here, so
    // the loop runs at the display's rate.
    if (!window_.vsync() || !session_.presentedThisFrame()) {
        const double budget = 1.0 / window_.refreshRate();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency_;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
#endif
    return true;
}

int WindowRun::end() {
    if (statsFile_) {
        std::ofstream out(statsFile_);
        out << "window_open_unix_ns " << opened_ << "\n";
        out << "first_present_unix_ns " << splashPresented_ << "\n";
        out << "first_game_frame_unix_ns " << firstPresent_ << "\n";
        out << "audio_open_unix_ns " << audioOpened_ << "\n";
        out << "frames " << session_.presented() << "\n";
        const double cpu = warmFrames_ > 0 ? (cpuSeconds() - cpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
        const double mainCpu =
            warmFrames_ > 0 ? (threadCpuSeconds() - mainCpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
        out << "cpu_ms_per_frame " << cpu << "\n";
        out << "main_thread_cpu_ms_per_frame " << mainCpu << "\n";
        out << "renderer " << window_.rendererName() << "\n";
        // After the warm-up: how much of the wall time the process kept a core busy, how many
        // frames were drawn anew, and the fill of the frames recorded.
        const double wall = warmFrames_ > 0 ? (unixNanoseconds() - wallAtWarm_) * 1e-9 : 0.0;
        out << "cpu_s_per_s " << (wall > 0.0 ? (cpuSeconds() - cpuAtWarm_) / wall : 0.0) << "\n";
        out << "frames_stepped " << session_.stepped() << "\n";
        out << "frames_presented_after_warm_up " << session_.presented() - presentedAtWarm_ << " of "
            << warmFrames_ << "\n";
        out << "draw_calls_per_frame " << (warmFrames_ > 0 ? drawCalls_ / warmFrames_ : 0.0) << "\n";
        out << "draw_calls_most " << maxDrawCalls_ << "\n";
        out << "overdraw " << (warmFrames_ > 0 ? overdraw_ / warmFrames_ : 0.0) << "\n";
        out << "overdraw_most " << maxOverdraw_ << "\n";
    }
    for (auto& hook : app_.afterRun) hook(app_);
    session_.end();
    return 0;
}

// The window and the loop drawing into it (destroyed first: members go in reverse order).
struct OpenWindow {
    explicit OpenWindow(Log& log) : window(log) {}
    Window window;
    std::unique_ptr<WindowRun> run;
};

#endif

}  // namespace

int runWindow(Application& app) {
#ifdef ROKET_HAS_WINDOW
    // On the heap: in a browser the frames go on after this function (and main) have returned.
    auto open = std::make_shared<OpenWindow>(app.log());
    Window& window = open->window;
    if (!window.open("Roket", 450, 800)) {
        if (app.options().window) {
            std::fprintf(stderr, "roket: --window: no window can be opened: %s\n", window.error().c_str());
            return 2;
        }
        std::fprintf(stderr, "roket: no display (%s); playing the headless demo with the built-in player\n",
                     window.error().c_str());
        return runHeadlessDemo(app.options());
    }
    open->run = std::make_unique<WindowRun>(app, window);
#ifdef __EMSCRIPTEN__
    open->run->begin();
    runInBrowser(app, [open] {
        if (open->run->frame()) return true;
        open->run->end();
        return false;
    });
    return 0;
#else
    return open->run->run();
#endif
#else
    if (app.options().window) {
        std::fprintf(stderr, "roket: --window: this build has no window\n");
        return 2;
    }
    std::fprintf(stderr,
                 "roket: this build has no window; playing the headless demo with the built-in player\n");
    return runHeadlessDemo(app.options());
#endif
}

}  // namespace roket

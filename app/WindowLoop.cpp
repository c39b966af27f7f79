#include "WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include "app/Application.h"
#include "content/Scenes.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

#ifdef ROKET_HAS_WINDOW
#include "app/WindowSession.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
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

// The real-time loop around a session: frame pacing, screenshots and timing figures.
int runSession(Application& app, Window& window) {
    Log& log = app.log();
    const long long opened = unixNanoseconds();
    const std::map<long long, std::string> shots = screenshotPlan(log);
    const char* shotDir = std::getenv("ROKET_SCREENSHOT_DIR");
    const char* statsFile = std::getenv("ROKET_WINDOW_STATS");

    WindowSession session(app, window);
    session.begin();
    const long long splashPresented = unixNanoseconds();
    long long firstPresent = 0;
    long long audioOpened = 0;
    double cpuAtWarm = 0.0;
    double mainCpuAtWarm = 0.0;
    long long warmFrames = 0;
    constexpr long long kWarmUp = 30;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Screenshots are taken between drawing and presenting: the renderer draws during the step.
    Renderer& renderer = session.renderer();
    while (true) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / frequency;
        last = now;
        const long long frame = app.frameIndex();
        const long long before = session.presented();
        if (auto it = shots.find(frame); it != shots.end() && shotDir) {
            const std::string path = std::string(shotDir) + "/" + it->second + ".png";
            renderer.saveAfterNextDraw(path);
        }
        if (!session.frame(dt)) break;
        if (session.presented() == before) {
            SDL_Delay(50);  // nothing to show: keep the game's clock going without spinning
            continue;
        }
        if (session.presented() == 1) {
            firstPresent = unixNanoseconds();
            session.startAudio();
            audioOpened = unixNanoseconds();
        }
        if (session.presented() == kWarmUp) {
            cpuAtWarm = cpuSeconds();
            mainCpuAtWarm = threadCpuSeconds();
        }
        if (session.presented() > kWarmUp) ++warmFrames;
        // Where presenting does not wait for the display, wait here, so the loop runs at its rate.
        if (!window.vsync()) {
            const double budget = 1.0 / window.refreshRate();
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }

    if (statsFile) {
        std::ofstream out(statsFile);
        out << "window_open_unix_ns " << opened << "\n";
        out << "first_present_unix_ns " << splashPresented << "\n";
        out << "first_game_frame_unix_ns " << firstPresent << "\n";
        out << "audio_open_unix_ns " << audioOpened << "\n";
        out << "frames " << session.presented() << "\n";
        const double cpu = warmFrames > 0 ? (cpuSeconds() - cpuAtWarm) * 1000.0 / warmFrames : 0.0;
        const double mainCpu =
            warmFrames > 0 ? (threadCpuSeconds() - mainCpuAtWarm) * 1000.0 / warmFrames : 0.0;
        out << "cpu_ms_per_frame " << cpu << "\n";
        out << "main_thread_cpu_ms_per_frame " << mainCpu << "\n";
        out << "renderer " << window.rendererName() << "\n";
    }
    for (auto& hook : app.afterRun) hook(app);
    session.end();
    return 0;
}

#endif

}  // namespace

int runWindow(Application& app) {
#ifdef ROKET_HAS_WINDOW
    Window window(app.log());
    if (!window.open("Roket", 450, 800)) {
        if (app.options().window) {
            std::fprintf(stderr, "roket: --window: no window can be opened: %s\n", window.error().c_str());
            return 2;
        }
        std::fprintf(stderr, "roket: no display (%s); playing the headless demo with the built-in player\n",
                     window.error().c_str());
        return runHeadlessDemo(app.options());
    }
    return runSession(app, window);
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

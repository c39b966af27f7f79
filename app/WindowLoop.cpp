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
#include "platform/MixerAudio.h"
#include "platform/Renderer.h"
#include "platform/ScreenSpace.h"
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

DevicePlatform platformOfThisDevice() {
    const std::string p = SDL_GetPlatform();
    if (p == "Android") return DevicePlatform::Android;
    if (p == "iOS") return DevicePlatform::IOS;
    if (p == "Emscripten") return DevicePlatform::Web;
    return DevicePlatform::Desktop;
}

Key keyFor(SDL_Keycode k, bool& known) {
    known = true;
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        default:
            known = false;
            return Key::Count;
    }
}

class WindowRun {
public:
    WindowRun(Application& app, Window& window)
        : app_(app),
          engine_(app.engine()),
          log_(app.log()),
          window_(window),
          renderer_(window.renderer(), log_),
          audio_(log_) {}

    int run();

private:
    void handle(const SDL_Event& e);
    void windowEvent(const SDL_WindowEvent& w);
    void sendAway(bool away, const char* why);
    void pauseGameIfPlaying();
    void refreshSize();
    void startAudio();
    int touchId(SDL_FingerID finger, bool create);

    Application& app_;
    Engine& engine_;
    Log& log_;
    Window& window_;
    Renderer renderer_;
    MixerAudio audio_;
    bool running_ = true;
    bool minimised_ = false;
    bool away_ = false;
    Vec2 pixels_{};
    float density_ = 1.0f;
    std::map<SDL_FingerID, int> fingers_;
    int nextTouch_ = 1;
};

void WindowRun::pauseGameIfPlaying() {
    if (engine_.hasScene() && engine_.scene().name() == "Oyun" && engine_.timeScale() == 1.0f)
        engine_.callOperation("OyunYoneticisi", "OyunDurdurma");
}

// Focus lost, minimised, sent to the background: the run pauses as the pause button does and the
// sound stops. Coming back restores the sound; the player resumes the game from the pause screen.
void WindowRun::sendAway(bool away, const char* why) {
    if (away == away_) return;
    away_ = away;
    audio_.suspendAll(away);
    log_.info("window", std::string(away ? "sent away (" : "back (") + why + ")");
    if (away) pauseGameIfPlaying();
}

void WindowRun::startAudio() {
    if (!audio_.open()) return;
    engine_.setAudio(&audio_);
    // Sources that were started before there was a device start sounding now.
    if (engine_.hasScene())
        for (SceneObject* o : engine_.scene().objects())
            if (auto* source = o->get<AudioSource>();
                source && source->state() == AudioSource::State::Playing)
                audio_.play(*source, false);
    if (away_) audio_.suspendAll(true);
}

void WindowRun::refreshSize() {
    const Vec2 px = window_.pixelSize();
    const float density = window_.pixelDensity();
    if (!(px == pixels_)) {
        if (pixels_.x > 0.0f)
            log_.info("window", "now " + std::to_string(static_cast<int>(px.x)) + "x" +
                                    std::to_string(static_cast<int>(px.y)) + " pixels");
        if (px.x < 8.0f || px.y < 8.0f) log_.info("window", "too small to draw anything; the game goes on");
        pixels_ = px;
    }
    if (density != density_) {
        log_.info("window",
                  "pixel density now " + std::to_string(density) + "; art is drawn anew at that density");
        density_ = density;
        renderer_.densityChanged();
    }
    if (px.x > 0.0f && px.y > 0.0f) engine_.setScreenSize(px);
}

int WindowRun::touchId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    const int id = nextTouch_++;
    fingers_[finger] = id;
    return id;
}

void WindowRun::windowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sendAway(true, "focus lost");
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sendAway(false, "focus");
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            sendAway(true, "minimised");
            break;
        // X11 hides and shows a new window while setting it up: not a reason to pause.
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshSize();
            break;
        case SDL_WINDOWEVENT_ENTER:
            engine_.input().setMousePresent(true);
            break;
        default:
            break;
    }
}

void WindowRun::handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            running_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            sendAway(true, "background");
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            sendAway(false, "foreground");
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            log_.info("window", "the renderer lost its textures; drawing them anew");
            renderer_.densityChanged();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool known = false;
            const Key k = keyFor(e.key.keysym.sym, known);
            if (!known) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;
            in.feedKey(k, down);
            if (down && k == Key::Escape) pauseGameIfPlaying();
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p;
            if (!fingerToScreen(e.tfinger.x, e.tfinger.y, pixels_, p)) break;
            const int id = touchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == 0) break;  // a finger that went down before the window saw it
            if (e.type == SDL_FINGERDOWN)
                in.feedTouch(id, p, TouchPhase::Began);
            else if (e.type == SDL_FINGERMOTION)
                in.feedTouch(id, p, TouchPhase::Moved);
            else {
                in.feedTouch(id, p, TouchPhase::Ended);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p;
            if (!pointsToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                window_.pointSize(), pixels_, p))
                break;
            in.setMousePresent(true);
            in.feedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p;
            if (!pointsToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                window_.pointSize(), pixels_, p))
                break;
            in.setMousePresent(true);
            in.feedMouseMotion(p);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            in.feedMouseWheel(e.wheel.preciseY);
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture && audio_.isOpen()) audio_.deviceLost();
            break;
        default:
            break;
    }
}

int WindowRun::run() {
    const long long opened = unixNanoseconds();
    const std::map<long long, std::string> shots = screenshotPlan(log_);
    const char* shotDir = std::getenv("ROKET_SCREENSHOT_DIR");
    const char* statsFile = std::getenv("ROKET_WINDOW_STATS");

    if (const std::string folder = userDataFolder(); !folder.empty())
        renderer_.images().setDiskCache(folder + "art-cache");
    engine_.setPlatform(platformOfThisDevice());
    engine_.input().setMousePresent(engine_.platform() == DevicePlatform::Desktop ||
                                    engine_.platform() == DevicePlatform::Web);
    refreshSize();
    // The window shows the scene's colour at once, while the first frame's art is rasterised.
    renderer_.clearOnly(engine_);
    SDL_RenderPresent(window_.renderer());
    const long long splashPresented = unixNanoseconds();
    long long audioOpened = 0;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long firstPresent = 0;
    long long presented = 0;
    double cpuAtWarm = 0.0;
    double mainCpuAtWarm = 0.0;
    long long warmFrames = 0;
    constexpr long long kWarmUp = 30;

    while (running_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (!running_) break;
        refreshSize();
        const bool drawable = !minimised_ && pixels_.x >= 8.0f && pixels_.y >= 8.0f;
        engine_.setRenderer(drawable ? &renderer_ : nullptr);

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / frequency;
        last = now;
        const long long frame = app_.frameIndex();
        if (!app_.step(dt)) break;

        if (!drawable) {
            SDL_Delay(50);  // nothing to show: keep the game's clock going without spinning
            continue;
        }
        if (auto it = shots.find(frame); it != shots.end() && shotDir)
            renderer_.saveScreenshot(std::string(shotDir) + "/" + it->second + ".png");
        SDL_RenderPresent(window_.renderer());
        ++presented;
        if (presented == 1) {
            firstPresent = unixNanoseconds();
            // Opening the sound device can take a tenth of a second: not before the game is on screen.
            startAudio();
            audioOpened = unixNanoseconds();
        }
        if (presented == kWarmUp) {
            cpuAtWarm = cpuSeconds();
            mainCpuAtWarm = threadCpuSeconds();
        }
        if (presented > kWarmUp) ++warmFrames;

        // Where presenting does not wait for the display, wait here, so the loop runs at its rate.
        if (!window_.vsync()) {
            const double budget = 1.0 / window_.refreshRate();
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
        out << "frames " << presented << "\n";
        const double cpu = warmFrames > 0 ? (cpuSeconds() - cpuAtWarm) * 1000.0 / warmFrames : 0.0;
        const double mainCpu =
            warmFrames > 0 ? (threadCpuSeconds() - mainCpuAtWarm) * 1000.0 / warmFrames : 0.0;
        out << "cpu_ms_per_frame " << cpu << "\n";
        out << "main_thread_cpu_ms_per_frame " << mainCpu << "\n";
        out << "renderer " << window_.rendererName() << "\n";
    }
    for (auto& hook : app_.afterRun) hook(app_);
    engine_.setRenderer(nullptr);
    engine_.setAudio(nullptr);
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
    WindowRun run(app, window);
    return run.run();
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

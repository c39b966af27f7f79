#include "platform/draw/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace roket {

Window::Window(Log& log) : log_(log) {}

Window::~Window() {
    // The renderer draws into the window, so it goes first, and the video subsystem is shut down
    // last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoReady_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Window::open(const char* title, int width, int height) {
    // Smooth scaling for art and text; the app keeps running its own pause when sent away.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking SDL would only have its drivers complain on standard error first.
    auto named = [](const char* variable) {
        const char* v = SDL_getenv(variable);
        return v && *v;  // an empty value names nothing either
    };
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
        error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // With only an X display named, SDL would go on to Wayland when it cannot reach it, and Wayland's
    // library would complain about XDG_RUNTIME_DIR: the display that could not be reached is the news.
    const char* x11 = SDL_getenv("DISPLAY");
    const bool onlyX11 = named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER");
    if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#else
    const bool onlyX11 = false;
    const char* x11 = nullptr;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = onlyX11 ? std::string("the display DISPLAY=") + x11 +
                               " cannot be reached: no X server answers there, or it refuses this user"
                         : SDL_GetError();
        if (error_.empty()) error_ = "no video driver";
        return false;
    }
    videoReady_ = true;
    // SDL falls back to drivers that draw nowhere; for the player that is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
        error_ = name.empty() ? "no video driver" : "no display, only the '" + name + "' video driver";
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    // A window larger than the display would open partly off it (centred on a small screen, its
    // title bar out of reach): it is shrunk to fit, keeping its shape, and centred on the display.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        const double fit =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        const int w = std::max(1, static_cast<int>(width * fit));
        const int h = std::max(1, static_cast<int>(height * fit));
        log_.info("window", std::to_string(width) + "x" + std::to_string(height) +
                                " does not fit the display's " + std::to_string(usable.w) + "x" +
                                std::to_string(usable.h) + "; opening at " + std::to_string(w) + "x" +
                                std::to_string(h));
        width = w;
        height = h;
    }
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                               width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    id_ = SDL_GetWindowID(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        log_.info("window",
                  std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name ? info.name : "";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Vec2 px = pixelSize();
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    log_.info("window", "opened " + std::to_string(static_cast<int>(px.x)) + "x" +
                            std::to_string(static_cast<int>(px.y)) + " pixels at " + std::to_string(x) + "," +
                            std::to_string(y) + ", renderer " + rendererName_ + (vsync_ ? ", vsync" : ""));
    return true;
}

// Pointers taken earlier from renderer() are dead after this call, whether or not it succeeds, so
// holders must fetch the new one. On failure renderer_ is null while the window stays open.
bool Window::rebuildRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        log_.error("window", std::string("cannot draw in the window again (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    log_.info("window", "renderer made again");
    return true;
}

Vec2 Window::pixelSize() const {
    int w = 0, h = 0;
    // Without a renderer the size in points stands in for pixels, which makes the density come out
    // as 1; with no window either, the size is 0 x 0.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0)
        return {static_cast<float>(w), static_cast<float>(h)};
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::pointSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Window::pixelDensity() const {
    const Vec2 pt = pointSize();
    const Vec2 px = pixelSize();
    // A window 450 points wide with 900 drawable pixels has a density of 2; a width of zero gives
    // 1 instead of a division by zero.
    return pt.x > 0.0f ? px.x / pt.x : 1.0f;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when the display leaves it unspecified, so only a positive one is
    // passed on.
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace roket

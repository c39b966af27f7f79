/*
 * Opens the SDL window with a renderer and answers questions about its size, density and refresh
 * rate. open() goes in steps: hints, video subsystem, driver check, window, then renderer. When a
 * step fails it stores the reason in error_ and returns false, leaving what was already made to
 * the destructor. The size queries read SDL afresh on each call, so they follow a resize or a move
 * to another display.
 */
#include "platform/draw/Window.h"

#include <SDL.h>
#include <SDL_image.h>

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
    // Android's back button then reaches the app as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Stops SDL from also reporting each touch as a mouse event, which would make one tap count
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking SDL would only have its drivers complain on standard error first.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        // Keeps error() from being empty after a failure when SDL gives no text.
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
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    id_ = SDL_GetWindowID(window_);
    // The -1 lets SDL pick the first driver that supports the flags asked for.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        log_.info("window",
                  std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        // The fallback does not insist on vsync, which is why vsync_ is read below from what the
        // renderer reports and not from what was requested.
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
    log_.info("window", "opened " + std::to_string(static_cast<int>(px.x)) + "x" +
                            std::to_string(static_cast<int>(px.y)) + " pixels, renderer " + rendererName_ +
                            (vsync_ ? ", vsync" : ""));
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

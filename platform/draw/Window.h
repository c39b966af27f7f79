#pragma once
// The game's window: portrait (450 x 800 points by default), resizable, high-density aware,
// with a renderer that waits for the display's refresh where it can.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace roket {

class Log;

class Window {
public:
    explicit Window(Log& log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false with error() saying why (no display, no renderer).
    bool open(const char* title, int width, int height);
    const std::string& error() const { return error_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::uint32_t id() const { return id_; }
    // Drawable pixels, and the window's size in points (mouse events use points).
    Vec2 pixelSize() const;
    Vec2 pointSize() const;
    float pixelDensity() const;
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when it does not say).
    int refreshRate() const;
    const std::string& rendererName() const { return rendererName_; }
    // A new renderer in the same window, for a browser whose WebGL context was lost and has come
    // back: every texture of the old one is gone with it (destroy them first). False when none
    // could be made.
    bool rebuildRenderer();

private:
    Log& log_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::uint32_t id_ = 0;
    bool vsync_ = false;
    bool videoReady_ = false;
    std::string rendererName_;
};

}  // namespace roket

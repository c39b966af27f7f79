#pragma once
// The game's frame drawn in-process by the real renderer on SDL's software rasteriser, without a
// window: what a player would see, pixel for pixel, for checks of what is drawn (text contrast).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/draw/Renderer.h"

namespace roket::testing {

class OffscreenFrame {
public:
    OffscreenFrame(int width, int height) : width_(width), height_(height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_, log_);
    }
    ~OffscreenFrame() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the engine's current state in full; RGBA, rows from the top.
    std::vector<std::uint8_t> draw(Engine& engine) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        renderer_->invalidate();
        renderer_->render(engine, 1.0f);
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4);
        return pixels;
    }

private:
    int width_, height_;
    Log log_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace roket::testing

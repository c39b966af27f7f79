#pragma once
// Screenshots as a test reads them: pixels of a saved PNG, compared over rectangles.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Math.h"

namespace roket::testing {

struct Picture {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
    explicit operator bool() const { return surface != nullptr; }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    const Uint8* pixel(int x, int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
};

inline Picture loadPicture(const std::filesystem::path& p) {
    Picture pic;
    if (SDL_Surface* raw = IMG_Load(p.c_str())) {
        pic.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
    }
    return pic;
}

// Calls f(x, y) for each pixel of the rectangle (SDL pixels) that lies inside the picture.
template <class F>
void eachPixel(const Picture& a, Rect r, F&& f) {
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(a.width(), static_cast<int>(r.x + r.width));
    const int y1 = std::min(a.height(), static_cast<int>(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(x, y);
}

// Mean brightness (0..255) over a rectangle.
inline double brightness(const Picture& a, Rect r) {
    double sum = 0.0;
    long n = 0;
    eachPixel(a, r, [&](int x, int y) {
        const Uint8* p = a.pixel(x, y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
        ++n;
    });
    return n ? sum / n : 0.0;
}

// Mean absolute difference per channel (0..255) over a rectangle.
inline double difference(const Picture& a, const Picture& b, Rect r) {
    double sum = 0.0;
    long n = 0;
    eachPixel(a, r, [&](int x, int y) {
        const Uint8* p = a.pixel(x, y);
        const Uint8* q = b.pixel(x, y);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
        n += 3;
    });
    return n ? sum / n : 0.0;
}

}  // namespace roket::testing

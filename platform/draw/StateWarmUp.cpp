// The drawing states a run uses, each drawn once while the menu idles. A GL driver makes the code
// for a combination of shader, texture format, filtering, blend mode and destination the first time
// a draw uses it (Mesa's llvmpipe compiles it, a phone's driver or the browser's WebGL links its
// program): about 0.1 s for a run's set on a machine with no shader cache, which would land on the
// first frames of the first run. So every combination the renderer draws with is drawn here, a few
// pixels each, into a render target and the back buffer, from textures made as the art, the text,
// the world's target and the halos' layer are made.
//
// Nothing of it is seen: it is drawn only in a frame that draws (and presents) nothing, and every
// frame that is drawn covers the whole back buffer before it is presented; in a browser, only into
// a render target.
#include <SDL.h>

#include <array>
#include <utility>
#include <vector>

#include "platform/draw/Renderer.h"

namespace roket {

namespace {

// The back buffer, then a render target like the world's. A WebGL canvas shows whatever was drawn
// into it in an animation frame, presented or not, so in a browser only the render target is drawn
// into (WebGL's programs do not depend on where they draw).
#ifdef __EMSCRIPTEN__
constexpr int kFirstDestination = 1;
#else
constexpr int kFirstDestination = 0;
#endif
constexpr int kDestinations = 2;

SDL_Texture* textureOf(SDL_Renderer* renderer, Uint32 format, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return nullptr;
    // Alpha from clear to opaque, as art's edges are.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, 200, 120, 60, static_cast<Uint8>(x * 255 / (w - 1)));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

SDL_BlendMode Renderer::glowAddMode() {
    // Added as it stands: the layer holds each halo's colour already multiplied by its strength.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

void Renderer::releaseWarmTextures() {
    for (SDL_Texture* t : warmTextures_) SDL_DestroyTexture(t);
    warmTextures_.clear();
}

void Renderer::noteState(SDL_Texture* texture, SDL_BlendMode blend, bool warming) {
    DrawState state;
    state.blend = blend;
    state.intoTarget = SDL_GetRenderTarget(renderer_) != nullptr;
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, &state.format, nullptr, &w, &h) == 0) {
        state.textured = true;
        SDL_GetTextureScaleMode(texture, &state.scale);
        state.powerOfTwoWide = (w & (w - 1)) == 0;
        state.powerOfTwoHigh = (h & (h - 1)) == 0;
    }
    (warming ? statesWarmedSeen_ : statesDrawn_).insert(state);
}

bool Renderer::drawingStatesWarm() const { return statesWarmed_ > 0 && warmTextures_.empty(); }

bool Renderer::warmDrawingStates(double seconds) {
    const std::array<SDL_BlendMode, 4> blends{SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE, SDL_BLENDMODE_ADD,
                                              glowAddMode()};
    // Each of the sources below, and drawing without a texture.
    constexpr int kSources = 4 * 4 + 1;
    const int steps = kDestinations * static_cast<int>(blends.size()) * kSources;
    if (statesWarmed_ == 0) statesWarmed_ = kFirstDestination * static_cast<int>(blends.size()) * kSources;
    if (statesWarmed_ >= steps) return true;
    if (softwareRasteriser_ || !SDL_RenderTargetSupported(renderer_)) {
        statesWarmed_ = steps;
        return true;
    }
    if (warmTextures_.empty()) {
        // Every kind of texture the renderer draws from, in each of the sizes a driver may make
        // other code for (a side a power of two or not, the commonest first): RGBA32 surfaces, as
        // ImageCache and the interface's disc make; ARGB8888 ones, as SDL_ttf renders them; the
        // world's target (filtered up) and the halos' layer (read texel for texel). Last, a target
        // to draw into, like the world's.
        bool made = true;
        auto keep = [&](SDL_Texture* texture, SDL_ScaleMode scale) {
            if (!texture) {
                made = false;
                return;
            }
            SDL_SetTextureScaleMode(texture, scale);
            warmTextures_.push_back(texture);
        };
        for (const auto& [w, h] : {std::pair{5, 3}, {4, 4}, {4, 3}, {5, 4}}) {
            keep(textureOf(renderer_, SDL_PIXELFORMAT_RGBA32, w, h), SDL_ScaleModeLinear);
            keep(textureOf(renderer_, SDL_PIXELFORMAT_ARGB8888, w, h), SDL_ScaleModeLinear);
            keep(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
                 SDL_ScaleModeLinear);
            keep(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
                 SDL_ScaleModeNearest);
        }
        keep(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 7, 5),
             SDL_ScaleModeLinear);
        if (!made) {
            releaseWarmTextures();
            statesWarmed_ = steps;  // a driver that cannot make these draws none of them either
            return true;
        }
    }

    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);
    const SDL_Color tint{255, 230, 200, 180};
    const SDL_Vertex v[4] = {{{0.0f, 0.0f}, tint, {0.0f, 0.0f}},
                             {{3.0f, 0.0f}, tint, {1.0f, 0.0f}},
                             {{3.0f, 3.0f}, tint, {1.0f, 1.0f}},
                             {{0.0f, 3.0f}, tint, {0.0f, 1.0f}}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    const SDL_FRect small{0.0f, 0.0f, 3.0f, 3.0f};
    const SDL_FRect scaledUp{0.0f, 0.0f, 7.0f, 5.0f};  // filtered up, as the world's copy is
    // One state at a time until the time is up: a driver's compile is what takes the time.
    while (statesWarmed_ < steps &&
           static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency < seconds) {
        const int step = statesWarmed_++;
        const int destination = step / (static_cast<int>(blends.size()) * kSources);
        const SDL_BlendMode blend = blends[static_cast<std::size_t>(step / kSources) % blends.size()];
        const int source = step % kSources;
        SDL_SetRenderTarget(renderer_, destination == 0 ? drawingInto : warmTextures_.back());
        if (source < kSources - 1) {
            SDL_Texture* texture = warmTextures_[static_cast<std::size_t>(source)];
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            if (noteStates_) noteState(texture, blend, true);
            SDL_RenderGeometry(renderer_, texture, v, 4, index, 6);
            SDL_SetTextureColorMod(texture, 250, 240, 230);
            SDL_SetTextureAlphaMod(texture, 200);
            SDL_RenderCopyF(renderer_, texture, nullptr, &small);
            SDL_RenderCopyF(renderer_, texture, nullptr, &scaledUp);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, 30, 40, 60, 128);
            if (noteStates_) noteState(nullptr, blend, true);
            SDL_RenderFillRectF(renderer_, &small);
            SDL_RenderGeometry(renderer_, nullptr, v, 4, index, 6);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderTarget(renderer_, drawingInto);
        // Made now, while the menu waits, not at the first draw that needs it.
        SDL_RenderFlush(renderer_);
    }
    if (statesWarmed_ < steps) return false;
    releaseWarmTextures();
    return true;
}

}  // namespace roket

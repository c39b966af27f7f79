// The render target the world is drawn into under the pixel budget (see RenderScale.h). Made on
// demand at the size a frame asks for, so a lost context or a new size only needs
// releaseWorldTarget(): the next frame makes it again and draws the world into it in full.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/draw/Renderer.h"

namespace roket {

void Renderer::setWorldScale(float scale) {
    const float s = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    if (s == worldScale_) return;
    worldScale_ = s;
    invalidate();
}

void Renderer::releaseWorldTarget() {
    if (worldTarget_) SDL_DestroyTexture(worldTarget_);
    worldTarget_ = nullptr;
    worldTargetWidth_ = worldTargetHeight_ = 0;
    invalidate();
}

SDL_Texture* Renderer::worldTargetFor(int width, int height) {
    if (worldTargetFailed_) return nullptr;
    if (worldTarget_ && width == worldTargetWidth_ && height == worldTargetHeight_) return worldTarget_;
    if (worldTarget_) SDL_DestroyTexture(worldTarget_);
    worldTarget_ = nullptr;
    if (SDL_RenderTargetSupported(renderer_))
        worldTarget_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!worldTarget_) {
        worldTargetFailed_ = true;
        log_.info("draw", std::string("no render target for the world (") + SDL_GetError() +
                              "); it is drawn at the full density");
        return nullptr;
    }
    // Scaled up with filtering, copied over every pixel as it stands.
    SDL_SetTextureScaleMode(worldTarget_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(worldTarget_, SDL_BLENDMODE_NONE);
    worldTargetWidth_ = width;
    worldTargetHeight_ = height;
    stale_ = true;
    return worldTarget_;
}

}  // namespace roket

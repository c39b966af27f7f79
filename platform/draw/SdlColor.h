#pragma once
// The game's colours (0..1 floats) as SDL's 8-bit channels, for both halves of the renderer.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace roket {

inline Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

}  // namespace roket

#include "ArkaplanHareketEtme.h"

#include "platform/core/Engine.h"
#include "platform/draw/SpriteRenderer.h"

namespace roket {

// The offset is never wrapped: the renderer repeats the texture, so any offset draws.
void ArkaplanHareketEtme::perFrame() {
    const Vec2 uv = rend->textureOffset;
    const float d = suruklenmeHizi * engine().clock().frameTime();
    rend->textureOffset = {uv.x + d, uv.y + d};
}

}  // namespace roket

#include "KarakterTemasi.h"

#include "gameflow/OyunEfektleri.h"
#include "platform/core/SceneObject.h"

namespace roket {

void KarakterTemasi::triggerContact(SceneObject& other) {
    if (!efektler) return;
    const Vec3 p = other.position();
    if (other.compareTag("Coin")) efektler->coinToplandi({p.x, p.y});
    if (other.compareTag("DusecekMetero")) efektler->meteorCarpti({p.x, p.y});
}

}  // namespace roket

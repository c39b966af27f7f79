#include "KarakterTemasi.h"

#include "gameflow/OyunEfektleri.h"
#include "platform/core/SceneObject.h"

namespace roket {

void KarakterTemasi::triggerContact(SceneObject& other) {
    if (!efektler || !other.compareTag("Coin")) return;
    const Vec3 p = other.position();
    efektler->coinToplandi({p.x, p.y});
}

}  // namespace roket

/*
 * Forwards the climber's coin and meteor contacts, told apart by tag, to ilerleme first and then
 * to efektler.
 */
#include "KarakterTemasi.h"

#include "gameflow/IlerlemeTakibi.h"
#include "gameflow/OyunEfektleri.h"
#include "platform/core/SceneObject.h"

namespace roket {

void KarakterTemasi::triggerContact(SceneObject& other) {
    if (ilerleme && other.compareTag("Coin")) ilerleme->coinAlindi(other);
    if (ilerleme && other.compareTag("DusecekMetero")) ilerleme->meteorCarpti();
    // A null efektler skips only the effects, since ilerleme has already been told of the contact.
    if (!efektler) return;
    const Vec3 p = other.position();
    if (other.compareTag("Coin")) efektler->coinToplandi({p.x, p.y});
    if (other.compareTag("DusecekMetero")) efektler->meteorCarpti({p.x, p.y});
}

}  // namespace roket

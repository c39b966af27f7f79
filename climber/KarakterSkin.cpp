/*
 * Reads the chosen character number from the store on creation and every frame and puts the
 * matching image on the object's sprite renderer, so a changed choice shows at the next frame,
 * while two named operations switch the animator on and off.
 */
#include "KarakterSkin.h"

#include "common/StoreKeys.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/store/Store.h"

namespace roket {

void KarakterSkin::created() {
    anim->setEnabled(false);
    gorseliUygula();
}

void KarakterSkin::perFrame() { gorseliUygula(); }

void KarakterSkin::animac() { anim->setEnabled(true); }

void KarakterSkin::animkapa() { anim->setEnabled(false); }

const std::string* KarakterSkin::gorselFor(std::int32_t number) const {
    // 0, never chosen, is character 1.
    if (number == 0) number = 1;
    // Keeps number - 1 inside gorseller: 15 reads index 14, while 16 or -1 gives nullptr and
    // gorseliUygula leaves the present image alone.
    if (number < 1 || number > karakter::kSayi) return nullptr;
    return &gorseller[static_cast<std::size_t>(number - 1)];
}

void KarakterSkin::gorseliUygula() {
    const std::string* gorsel = gorselFor(engine().store().getInt(keys::kSecilenKarakterNo));
    if (!gorsel) return;
    object().get<SpriteRenderer>()->image = *gorsel;
}

const OperationTable* KarakterSkin::operations() const {
    static const Operations<KarakterSkin> ops{
        {"animac", &KarakterSkin::animac},
        {"animkapa", &KarakterSkin::animkapa},
    };
    return &ops;
}

}  // namespace roket

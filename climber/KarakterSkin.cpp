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
    switch (number) {
        case 0:
        case 1:
            return &Quarn;
        case 2:
            return &Tovrun;
        case 3:
            return &Zibel;
        case 4:
            return &Pelko;
        case 5:
            return &K5;
        case 6:
            return &K6;
        case 7:
            return &K7;
        case 8:
            return &K8;
        case 9:
            return &K9;
        case 10:
            return &K10;
        case 11:
            return &K11;
        case 12:
            return &K12;
        case 13:
            return &K13;
        case 14:
            return &K14;
        case 15:
            return &K15;
        default:
            return nullptr;
    }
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

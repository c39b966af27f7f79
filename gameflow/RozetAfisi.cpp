#include "RozetAfisi.h"

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void RozetAfisi::goster(const std::string& metin) { sira_.push_back(metin); }

void RozetAfisi::perFrame() {
    Engine& e = engine();
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
        const bool var = ilerleme::kazanildi(e.store(), ilerleme::rozet(i));
        // Badges already held when the scene opened were shown when they were earned.
        if (var && !vardi_[static_cast<std::size_t>(i)] && !ilkKare_)
            goster(onEk + adlar[static_cast<std::size_t>(i)]);
        vardi_[static_cast<std::size_t>(i)] = var;
    }
    ilkKare_ = false;

    bool ortulu = false;
    for (SceneObject* o : ortuler) ortulu = ortulu || (o && o->activeInScene());
    if (ortulu) {
        // What waited is old news once the run is over or left.
        sira_.clear();
        kalan_ = 0.0f;
        if (afis) afis->setActive(false);
        return;
    }
    // On unscaled time: frame time stands still at a time scale of 0.
    kalan_ -= e.clock().unscaledFrameTime();
    if (kalan_ <= 0.0f && !sira_.empty()) {
        if (yazi) yazi->text = sira_.front();
        sira_.pop_front();
        kalan_ = kSure;
        ++gosterilen_;
    }
    if (afis) afis->setActive(kalan_ > 0.0f);
}

}  // namespace roket

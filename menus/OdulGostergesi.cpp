/*
 * Finds rewards and purchases by comparing the stored coin total and the number of owned
 * characters with those of the frame before.
 */
#include "OdulGostergesi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Karakterler.h"
#include "common/StoreKeys.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void OdulGostergesi::cal(AudioSource* ses) {
    if (!ses || engine().store().getInt(keys::kSesDurum) == 1) return;
    ses->playOnce();
}

void OdulGostergesi::perFrame() {
    Store& store = engine().store();
    const std::int32_t coin = store.getInt(keys::kCoinDegeri);
    int sahip = 0;
    for (std::int32_t n = 2; n <= karakter::kSayi; ++n)
        sahip += store.getInt(karakter::karakter(n).satinAlindi) == 1 ? 1 : 0;
    // Open since the frame before: a rise in the frame that opened it is the run's last coin.
    const bool acik = !yalnizcaAcikken || yalnizcaAcikken->activeInScene();
    // Lowers what the last frame's reward raised; a reward in this frame can raise it again below.
    if (indir_ && artiAnimator) artiAnimator->setFloat("Odul", 0.0f);
    indir_ = false;
    // The first frame has nothing to compare with and only records, or the whole saved total would
    // count as a reward.
    if (!ilk_) {
        if (coin > sonCoin_ && acik && acikti_) {
            // Wide, so that a total at either end of its range cannot overflow the difference.
            miktar_ = static_cast<long long>(coin) - sonCoin_;
            sayim_ = 0.0f;
            cal(odulSesi);
            if (artiAnimator) {
                artiAnimator->setFloat("Odul", 1.0f);
                indir_ = true;
            }
        }
        if (sahip > sonSahip_) cal(satinAlmaSesi);
    }
    ilk_ = false;
    acikti_ = acik;
    sonCoin_ = coin;
    sonSahip_ = sahip;

    if (!artiText) return;
    // The start value 1e9 keeps the text untouched until a first reward sets the count to 0. With
    // 40 coins over 0.6 s, 0.3 s shows +20; unscaled time keeps it counting at time scale 0.
    if (sayim_ < 1e8f) {
        sayim_ += engine().clock().unscaledFrameTime();
        const float kesir = sayimSuresi > 0.0f ? std::min(1.0f, sayim_ / sayimSuresi) : 1.0f;
        const auto gosterilen = std::llround(static_cast<double>(miktar_) * kesir);
        artiText->text = "+" + std::to_string(gosterilen);
    }
}

}  // namespace roket

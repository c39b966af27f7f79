/*
 * Redraws the shop's ownership signs from the store each frame, so a purchase, a new choice or a
 * wipe shows without any call to this class. One pass over the characters sets label, lock, frame
 * and price colour together.
 */
#include "KarakterIsaretleri.h"

#include <string>

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
const Color kPriceShort{1.0f, 0.38f, 0.34f, 1.0f};
const Color kOwned{0.6f, 0.95f, 0.6f, 1.0f};
const Color kChosen{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void KarakterIsaretleri::perFrame() {
    const Store& store = engine().store();
    const std::int32_t coins = store.getInt(keys::kCoinDegeri);
    std::int32_t chosen = store.getInt(keys::kSecilenKarakterNo);
    if (chosen == 0) chosen = 1;
    std::int32_t shown = store.getInt(keys::kKarakterNo);
    // Clamped for the comparison alone: a stored 0 or less counts as character 1, a number past
    // the last as the last.
    if (shown <= 0) shown = 1;
    if (shown > karakter::kSayi) shown = karakter::kSayi;

    for (std::int32_t n = 1; n <= karakter::kSayi; ++n) {
        // The shop's own rule: character 1 is free, others are owned only with a flag of exactly 1.
        const karakter::Karakter& k = karakter::karakter(n);
        const bool owned = n == 1 || store.getInt(k.satinAlindi) == 1;
        const std::int32_t price = k.fiyat;
        TextLabel& label = *listeEtiketleri[n - 1];
        // Chosen is tested before owned, so the chosen character shows its word instead of the
        // owned sign.
        if (n == chosen) {
            label.text = seciliYazisi;
            label.color = kChosen;
        } else if (owned) {
            label.text = sahipYazisi;
            label.color = kOwned;
        } else {
            label.text = std::to_string(price);
            label.color = coins >= price ? uygunFiyatRengi : kPriceShort;
        }
        kilitler[n - 1]->setActive(!owned);
        seciliCerceveler[n - 1]->setActive(n == chosen);
        // Character 1 has no purchase panel, so the array starts at character 2: n = 2 writes
        // index 0.
        if (n >= 2) fiyatEtiketleri[n - 2]->color = coins >= price ? uygunFiyatRengi : kPriceShort;
    }
    seciliIsareti->setActive(chosen == shown);
}

}  // namespace roket

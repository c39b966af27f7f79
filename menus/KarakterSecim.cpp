#include "KarakterSecim.h"

#include <string>

#include "common/Karakterler.h"
#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

// A number no row holds (none of the shop's buttons asks one) has no price: nothing is read past the table.
std::int32_t KarakterSecim::priceOf(std::int32_t character) {
    if (character < 1 || character > karakter::kSayi) return 0;
    return karakter::karakter(character).fiyat;
}

std::int32_t& KarakterSecim::ownedFlag(std::int32_t character) {
    return satinAlindi[static_cast<std::size_t>(character - 1)];
}

SceneObject& KarakterSecim::purchasePanel(std::int32_t character) const {
    return *satinAlmaMenuleri[static_cast<std::size_t>(character - 1)];
}

// Starts from the chosen character; from the first perFrame on, the member holds the browsed
// number instead.
void KarakterSecim::created() { karakterNo = engine().store().getInt(keys::kSecilenKarakterNo); }

void KarakterSecim::perFrame() {
    Store& store = engine().store();
    karakterNo = store.getInt(keys::kKarakterNo);
    Wallet(store, para).look();
    for (std::int32_t n = 2; n <= karakter::kSayi; ++n) {
        const std::int32_t owned = store.getInt(karakter::karakter(n).satinAlindi);
        // Owned no more (the data were wiped): its offer is back, as a fresh menu shows it.
        if (ownedFlag(n) == 1 && owned != 1) purchasePanel(n).setActive(true);
        ownedFlag(n) = owned;
    }

    // Out-of-range numbers show the nearest character; the stored number is left as it is.
    if (karakterNo <= 0) karakterNo = 1;
    if (karakterNo > karakter::kSayi) karakterNo = karakter::kSayi;
    const std::int32_t shown = karakterNo;
    std::int32_t n = 1;
    for (SceneObject* picture : resimler) picture->setActive(n++ == shown);

    if (shown == 1) {
        store.setInt(keys::kSecilenKarakterNo, 1);
        return;
    }
    // Only a flag of exactly 1 counts as owned.
    if (ownedFlag(shown) == 1) {
        store.setInt(keys::kSecilenKarakterNo, shown);
        purchasePanel(shown).setActive(false);
    }
}

void KarakterSecim::buy(std::int32_t character) {
    if (character < 2 || character > karakter::kSayi) return;  // character 1 is everyone's
    Store& store = engine().store();
    if (!Wallet(store, para).spend(priceOf(character))) return;
    ownedFlag(character) = 1;
    purchasePanel(character).setActive(false);
    store.setInt(karakter::karakter(character).satinAlindi, 1);
}

// The next refresh reloads the browsed number from the store, so these two change nothing seen.
void KarakterSecim::KarakterArttir() { karakterNo += 1; }
void KarakterSecim::KarakterAzalt() { karakterNo -= 1; }
void KarakterSecim::Onayla() {}

void KarakterSecim::anaMenuyeDon() {
    for (SceneObject* picture : resimler) picture->setActive(false);
}

const OperationTable* KarakterSecim::operations() const {
    static const Operations<KarakterSecim> ops = [] {
        Operations<KarakterSecim> o{};
        for (std::int32_t n = 2; n <= karakter::kSayi; ++n)
            o.add(std::string(karakter::karakter(n).ad) + "SatinAlma",
                  [n](KarakterSecim& self) { self.buy(n); });
        o.add("KarakterArttir", &KarakterSecim::KarakterArttir);
        o.add("KarakterAzalt", &KarakterSecim::KarakterAzalt);
        o.add("Onayla", &KarakterSecim::Onayla);
        o.add("anaMenuyeDon", &KarakterSecim::anaMenuyeDon);
        return o;
    }();
    return &ops;
}

}  // namespace roket

#include "KarakterSecim.h"

#include <string>

#include "common/StoreKeys.h"
#include "common/Wallet.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
// The store key of character n's ownership flag (n from 2 to 15).
std::string ownedKey(std::int32_t character) { return keys::satinAlindi(character); }
}  // namespace

std::int32_t KarakterSecim::priceOf(std::int32_t character) {
    if (character <= 4) return 500;
    if (character <= 8) return 1250;
    return 2000;
}

std::array<SceneObject*, 15> KarakterSecim::pictures() const {
    return {K1, K2, K3, K4, K5, K6, K7, K8, K9, K10, K11, K12, K13, K14, K15};
}

std::array<SceneObject*, 14> KarakterSecim::purchasePanels() const {
    return {K2SatinAlmaMenu,  K3SatinAlmaMenu,  K4SatinAlmaMenu,  K5SatinAlmaMenu,  K6SatinAlmaMenu,
            K7SatinAlmaMenu,  K8SatinAlmaMenu,  K9SatinAlmaMenu,  K10SatinAlmaMenu, K11SatinAlmaMenu,
            K12SatinAlmaMenu, K13SatinAlmaMenu, K14SatinAlmaMenu, K15SatinAlmaMenu};
}

std::int32_t& KarakterSecim::ownedFlag(std::int32_t character) {
    switch (character) {
        case 2:
            return K2SatinAlindi;
        case 3:
            return K3SatinAlindi;
        case 4:
            return K4SatinAlindi;
        case 5:
            return K5SatinAlindi;
        case 6:
            return K6SatinAlindi;
        case 7:
            return K7SatinAlindi;
        case 8:
            return K8SatinAlindi;
        case 9:
            return K9SatinAlindi;
        case 10:
            return K10SatinAlindi;
        case 11:
            return K11SatinAlindi;
        case 12:
            return K12SatinAlindi;
        case 13:
            return K13SatinAlindi;
        case 14:
            return K14SatinAlindi;
        default:
            return K15SatinAlindi;
    }
}

void KarakterSecim::created() { karakterNo = engine().store().getInt(keys::kSecilenKarakterNo); }

void KarakterSecim::perFrame() {
    Store& store = engine().store();
    karakterNo = store.getInt(keys::kKarakterNo);
    Wallet(store, para).look();
    for (std::int32_t n = 2; n <= 15; ++n) {
        const std::int32_t owned = store.getInt(ownedKey(n));
        // Owned no more (the data were wiped): its offer is back, as a fresh menu shows it.
        if (ownedFlag(n) == 1 && owned != 1) purchasePanels()[n - 2]->setActive(true);
        ownedFlag(n) = owned;
    }

    // Out-of-range numbers show the nearest character; the stored number is left as it is.
    if (karakterNo <= 0) karakterNo = 1;
    if (karakterNo >= 16) karakterNo = 15;
    const std::int32_t shown = karakterNo;
    std::int32_t n = 1;
    for (SceneObject* picture : pictures()) picture->setActive(n++ == shown);

    if (shown == 1) {
        store.setInt(keys::kSecilenKarakterNo, 1);
        return;
    }
    // Only a flag of exactly 1 counts as owned.
    if (ownedFlag(shown) == 1) {
        store.setInt(keys::kSecilenKarakterNo, shown);
        purchasePanels()[shown - 2]->setActive(false);
    }
}

void KarakterSecim::buy(std::int32_t character) {
    Store& store = engine().store();
    if (!Wallet(store, para).spend(priceOf(character))) return;
    ownedFlag(character) = 1;
    purchasePanels()[character - 2]->setActive(false);
    store.setInt(ownedKey(character), 1);
}

// The next refresh reloads the browsed number from the store, so these two change nothing seen.
void KarakterSecim::KarakterArttir() { karakterNo += 1; }
void KarakterSecim::KarakterAzalt() { karakterNo -= 1; }
void KarakterSecim::Onayla() {}

void KarakterSecim::anaMenuyeDon() {
    for (SceneObject* picture : pictures()) picture->setActive(false);
}

const OperationTable* KarakterSecim::operations() const {
    static const Operations<KarakterSecim> ops = [] {
        Operations<KarakterSecim> o{};
        for (std::int32_t n = 2; n <= 15; ++n)
            o.add("K" + std::to_string(n) + "SatinAlma", [n](KarakterSecim& self) { self.buy(n); });
        o.add("KarakterArttir", &KarakterSecim::KarakterArttir);
        o.add("KarakterAzalt", &KarakterSecim::KarakterAzalt);
        o.add("Onayla", &KarakterSecim::Onayla);
        o.add("anaMenuyeDon", &KarakterSecim::anaMenuyeDon);
        return o;
    }();
    return &ops;
}

}  // namespace roket

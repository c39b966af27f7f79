/*
 * Keeps a set of toggles and one stored integer in step: each frame the store sets the toggles,
 * and a change carries the differing toggle's state back.
 */
#include "TitresimAyari.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

bool TitresimAyari::acik(Store& store) { return store.getInt(keys::kTitresimDurum) != 1; }

void TitresimAyari::perFrame() {
    // Shows the stored switch (a wipe turns it back on) without storing anything.
    const bool on = acik(engine().store());
    for (Toggle* t : anahtarlar)
        if (t) t->initialise(on);
}

void TitresimAyari::TitresimDurumuGuncelle() {
    // perFrame levels all toggles with the store, so the one that differs is the one just changed.
    // The first found decides.
    for (Toggle* t : anahtarlar)
        if (t && t->isOn() != acik(engine().store())) {
            engine().store().setInt(keys::kTitresimDurum, t->isOn() ? 0 : 1);
            return;
        }
}

const OperationTable* TitresimAyari::operations() const {
    static const Operations<TitresimAyari> ops{
        {"TitresimDurumuGuncelle", &TitresimAyari::TitresimDurumuGuncelle},
    };
    return &ops;
}

}  // namespace roket

/*
 * Keeps several toggles and one stored switch in step: a frame copies the store into the toggles,
 * and the operation copies a changed toggle back.
 */
#include "HayaletAyari.h"

#include "common/StoreKeys.h"
#include "gameflow/Hayalet.h"
#include "platform/core/Engine.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void HayaletAyari::perFrame() {
    // Shows the stored switch (a wipe turns it back on) without storing anything.
    const bool on = Hayalet::acik(engine().store());
    for (Toggle* t : anahtarlar)
        if (t) t->initialise(on);
}

void HayaletAyari::HayaletDurumuGuncelle() {
    Store& store = engine().store();
    // perFrame leaves the toggles equal to the store, so the first that differs holds the new
    // choice; when none differs, nothing is written.
    for (Toggle* t : anahtarlar)
        if (t && t->isOn() != Hayalet::acik(store)) {
            store.setInt(keys::kHayaletDurum, t->isOn() ? 0 : 1);
            return;
        }
}

const OperationTable* HayaletAyari::operations() const {
    static const Operations<HayaletAyari> ops{
        {"HayaletDurumuGuncelle", &HayaletAyari::HayaletDurumuGuncelle},
    };
    return &ops;
}

}  // namespace roket

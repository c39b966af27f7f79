/*
 * Holds two toggles to two stored switches; the store has the final word, since each frame
 * overwrites the toggles from it.
 */
#include "SesAyarlariMenu.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void SesAyarlariMenu::perFrame() {
    Store& store = engine().store();
    MuzikDurum = store.getInt(keys::kMuzikDurum);
    SesDurum = store.getInt(keys::kSesDurum);
    // Only 1 means off; any other stored value shows the switch on.
    AnaMenuMuzik->setOn(MuzikDurum != 1);
    AnaMenuSes->setOn(SesDurum != 1);
}

// The stored sense is inverted: a toggle on stores 0, off stores 1. It must be stored on the
// change, before perFrame sets the toggle back to the old value.
void SesAyarlariMenu::MuzikDurumuGuncelle() {
    engine().store().setInt(keys::kMuzikDurum, AnaMenuMuzik->isOn() ? 0 : 1);
}

void SesAyarlariMenu::SesDurumuGuncelle() {
    engine().store().setInt(keys::kSesDurum, AnaMenuSes->isOn() ? 0 : 1);
}

const OperationTable* SesAyarlariMenu::operations() const {
    static const Operations<SesAyarlariMenu> ops{
        {"MuzikDurumuGuncelle", &SesAyarlariMenu::MuzikDurumuGuncelle},
        {"SesDurumuGuncelle", &SesAyarlariMenu::SesDurumuGuncelle},
    };
    return &ops;
}

}  // namespace roket

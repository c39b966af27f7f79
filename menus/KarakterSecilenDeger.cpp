#include "KarakterSecilenDeger.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

void KarakterSecilenDeger::perFrame() {
    // The panel's own flag: the shop hides the panel itself, not a parent of it.
    if (!anaMenu->activeSelf()) return;
    Store& store = engine().store();
    karakterNo = store.getInt(keys::kSecilenKarakterNo);
    store.setInt(keys::kKarakterNo, karakterNo);
}

}  // namespace roket

#include "AnaMenuYuksekSkor.h"

#include "gameflow/OyunYoneticisi.h"
#include "gameflow/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void AnaMenuYuksekSkor::perFrame() {
    Store& store = engine().store();
    const float best = store.getFloat(keys::kYuksekSkor);
    const float last = store.getFloat(keys::kSonOyundakiSkor);
    // The same two-decimal pattern as the score shown during a run.
    yuksekSkorText->get<TextLabel>()->text = OyunYoneticisi::formatScore(best);
    sonSkorText->get<TextLabel>()->text = OyunYoneticisi::formatScore(last);
}

}  // namespace roket

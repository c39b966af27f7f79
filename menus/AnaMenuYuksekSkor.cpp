#include "AnaMenuYuksekSkor.h"

#include "common/ScoreFormat.h"
#include "common/StoreKeys.h"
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
    yuksekSkorText->get<TextLabel>()->text = formatScore(best);
    sonSkorText->get<TextLabel>()->text = formatScore(last);
}

}  // namespace roket

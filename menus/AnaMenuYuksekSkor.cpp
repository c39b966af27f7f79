#include "AnaMenuYuksekSkor.h"

#include "gameflow/OyunYoneticisi.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace roket {

void AnaMenuYuksekSkor::perFrame() {
    Store& store = engine().store();
    const float best = store.getFloat("yuksekSkor");
    const float last = store.getFloat("SonOyundakiSkor");
    // The same two-decimal pattern as the score shown during a run.
    yuksekSkorText->get<TextLabel>()->text = OyunYoneticisi::formatScore(best);
    sonSkorText->get<TextLabel>()->text = OyunYoneticisi::formatScore(last);
}

}  // namespace roket

#include "DurdurmaKontrol.h"

#include "common/ReturnFlag.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AdService.h"

namespace roket {

// The direction buttons are up exactly while the player plays: the manager hides them for the
// pause and game-over screens.
bool DurdurmaKontrol::playing() const {
    return YonTuslari->activeSelf() && !CanvasDurdurma->activeSelf() && !CanvasKaybettin->activeSelf();
}

void DurdurmaKontrol::Durdur() {
    // A run that ends in a frame's physics steps hides the button only in that frame's per-frame
    // work, after the presses were handed out: the pause screen would open over the game-over one.
    if (playing()) yonetici->OyunDurdurma();
}

void DurdurmaKontrol::perFrame() {
    Engine& e = engine();
    const bool advert = e.ads() && e.ads()->advertOnScreen();
    // On the way back to the menu the run is left for good: the key neither pauses nor resumes.
    // The game-over screen hides the direction buttons: the key does nothing there. Under an
    // advert the key is the advert's; under a cover it does what a tap would: nothing.
    if (e.input().keyWentDown(Key::Escape) && ReturnFlag::AnaMenuyeDonBasildi == 0 && !advert &&
        !CanvasKaybettin->activeSelf()) {
        if (CanvasDurdurma->activeSelf()) {
            if (!DevamButonu || e.tapWouldReach(DevamButonu)) yonetici->OyunDevam();
        } else if (playing() && e.tapWouldReach(DurdurButonu)) {
            yonetici->OyunDurdurma();
        }
    }
    DurdurButonu->setActive(YonTuslari->activeSelf());
}

const OperationTable* DurdurmaKontrol::operations() const {
    static const Operations<DurdurmaKontrol> ops{
        {"Durdur", &DurdurmaKontrol::Durdur},
    };
    return &ops;
}

}  // namespace roket

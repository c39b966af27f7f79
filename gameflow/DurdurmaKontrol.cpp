#include "DurdurmaKontrol.h"

#include "gameflow/OyunYoneticisi.h"
#include "menus/AnaMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"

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
    // On the way back to the menu the run is left for good: the key neither pauses nor resumes.
    // The game-over screen hides the direction buttons: the key does nothing there.
    if (engine().input().keyWentDown(Key::Escape) && AnaMenu::AnaMenuyeDonBasildi == 0) {
        if (CanvasDurdurma->activeSelf())
            yonetici->OyunDevam();
        else if (playing())
            yonetici->OyunDurdurma();
    }
    DurdurButonu->setActive(YonTuslari->activeSelf());
}

bool DurdurmaKontrol::invoke(std::string_view name) {
    if (name != "Durdur") return false;
    Durdur();
    return true;
}

}  // namespace roket

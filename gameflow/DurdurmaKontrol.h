#pragma once
// The pause controls of the game scene: the pause button and the phone's back key.
//
// The pause button belongs to play: it is shown only while the direction buttons are, and a press
// that lands in the frame a run ended does nothing. The back key pauses a run in play and resumes
// it from the pause screen; on the game-over screen it is the Menu button's (never a restart).
// The key does what a tap on its button would: nothing under an advert or a curtain.
#include <string_view>

#include "platform/core/Script.h"

namespace roket {

class OyunYoneticisi;
class SceneObject;

class DurdurmaKontrol : public Script {
public:
    const char* className() const override { return "DurdurmaKontrol"; }

    OyunYoneticisi* yonetici = nullptr;
    SceneObject* DurdurButonu = nullptr;
    SceneObject* YonTuslari = nullptr;
    SceneObject* CanvasDurdurma = nullptr;
    SceneObject* CanvasKaybettin = nullptr;
    SceneObject* DevamButonu = nullptr;

    void perFrame() override;
    const OperationTable* operations() const override;

    // Bound to the pause button.
    void Durdur();

private:
    bool playing() const;
};

}  // namespace roket

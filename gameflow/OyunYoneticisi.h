#pragma once
// The game scene's manager: background, start of a run, game over, pause, resume, restart, the
// score text, in-game sound and the interstitial cadence.
#include <cstdint>
#include <string>

#include "platform/core/ClassWide.h"
#include "platform/core/Script.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"

namespace roket {

class SceneObject;

class OyunYoneticisi : public Script {
public:
    const char* className() const override { return "OyunYoneticisi"; }

    SceneObject* colArkaplan = nullptr;
    SceneObject* geceArkaplan = nullptr;
    SceneObject* dagArkaplan = nullptr;
    SceneObject* yesilArkaplan = nullptr;
    SceneObject* CanvasDurdurma = nullptr;
    SceneObject* CanvasKaybettin = nullptr;
    SceneObject* CanvasOyunici = nullptr;
    SceneObject* MenuLogo = nullptr;
    SceneObject* YonTuslari = nullptr;
    SceneObject* MeteorUyari = nullptr;
    AudioSource* roketSesi = nullptr;
    AudioSource* tirmanmaSesi = nullptr;
    AudioSource* oyunMuzigi = nullptr;
    std::int32_t sesCheck = 0;
    std::int32_t sesCheck2 = 0;
    std::int32_t sesCheck3 = 0;
    std::int32_t oyunBittiSayac = 0;
    SceneObject* Karakter = nullptr;
    SceneObject* Kamera = nullptr;
    TextLabel* skorText = nullptr;
    SceneObject* skorBaslik = nullptr;
    std::string RandomRoketIsmi;
    std::int32_t networkVerisi = 0;
    std::int32_t muziKapama = 0;
    std::int32_t sesKapama = 0;
    float guncelSkor = 0.0f;

    // The run ends once the climber sinks this far below the camera's centre or leaves its frame,
    // this far to either side.
    static constexpr float kSinkLimit = 1.3f;
    static constexpr float kFrameHalfWidth = 0.5f;

    // Class-wide values.
    static std::int32_t AnaMenuyeDon;
    static std::int32_t arkaPlanRandom;
    static std::int32_t sesVerisi;
    static std::int32_t CanvasDurum;
    // Every class-wide value with its value at launch.
    static const ClassWideList& classWide();

    void created() override;
    void beforeFirstFrame() override;
    void physicsStep() override;
    const OperationTable* operations() const override;

    void OyunBitti();
    void YenidenBaslat();
    void OyunDurdurma();
    void OyunDevam();

private:
    // A run ends once: a fall out of the frame and a meteor's flag in the same step (or a flag
    // left pending while the game-over screen is up and the run goes on under the curtain back to
    // the menu) count as one game over for the interstitial's cadence.
    bool bittiSayildi_ = false;
};

}  // namespace roket

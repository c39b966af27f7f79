#pragma once
// The coin bar's answer to a change of the stored coin total: a credited reward chimes and
// counts up beside the bar ("+45"); a purchase rings the till. It only reads stored values.
#include <cstdint>

#include "platform/core/Script.h"

namespace roket {

class Animator;
class AudioSource;
class SceneObject;
class TextLabel;

class OdulGostergesi : public Script {
public:
    const char* className() const override { return "OdulGostergesi"; }

    TextLabel* artiText = nullptr;     // "+45", counting up
    Animator* artiAnimator = nullptr;  // its rise and fade, "Odul"
    AudioSource* odulSesi = nullptr;
    AudioSource* satinAlmaSesi = nullptr;
    // Rises of the total count as rewards only while this is up (the game-over screen: during
    // play coins are picked up). None: always.
    SceneObject* yalnizcaAcikken = nullptr;
    float sayimSuresi = 0.6f;  // seconds of the count-up

    void perFrame() override;

private:
    void cal(AudioSource* ses);
    bool ilk_ = true;
    bool acikti_ = false;
    std::int32_t sonCoin_ = 0;
    int sonSahip_ = 0;
    long long miktar_ = 0;
    float sayim_ = 1e9f;
    bool indir_ = false;
};

}  // namespace roket

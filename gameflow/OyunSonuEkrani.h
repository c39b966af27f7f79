#pragma once
// The game-over screen's content: the run's score, the best score, the run's coins, a "YENİ
// REKOR" badge (`YeniRekor`) under the best when the run raised the best stored before it, and
// the amount the double-coins offer would add. Without the offer the rows below it move up, so
// the panel has no empty gap.
//
// The score is the height at the end, which a fall leaves below the run's peak: beside the badge
// stands the run's best height (`zirveDegeri`), the figure that set the new best.
//
// The screen is put up at the moment the run ends, but its canvas comes in only after a short
// beat (`girisBeklemesi`, unscaled seconds), so the player sees what ended the run; until then
// it draws nothing and its buttons take no presses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;
class Canvas;
class TextLabel;
class UiElement;
class UiImage;

class OyunSonuEkrani : public Script {
public:
    const char* className() const override { return "OyunSonuEkrani"; }

    SceneObject* CanvasKaybettin = nullptr;
    TextLabel* skorDegeri = nullptr;
    TextLabel* enYuksekDegeri = nullptr;
    TextLabel* coinDegeri = nullptr;
    SceneObject* YeniRekor = nullptr;
    const std::int32_t* toplananCoin = nullptr;   // the run's coins
    const std::int32_t* teklifMiktari = nullptr;  // what the double-coins reward adds
    SceneObject* teklif = nullptr;                // the offer's panel
    SceneObject* teklifButonu = nullptr;          // its watch button
    TextLabel* teklifBaslik = nullptr;
    std::string teklifMetni;  // the offer's heading, before its amount
    UiImage* panel = nullptr;
    std::vector<UiElement*> altSiralar;  // the rows under the offer, raised when it is away
    float teklifYuksekligi = 0.0f;       // reference pixels the offer takes, with its margin
    SceneObject* Karakter = nullptr;     // the climber, whose peak this run is followed
    TextLabel* zirveDegeri = nullptr;    // the run's best height, beside the badge
    std::string zirveMetni;              // its heading, before the figure
    Canvas* tuval = nullptr;             // CanvasKaybettin's canvas, shown after the beat
    float girisBeklemesi = 0.6f;

    void perFrame() override;
    // After the rows moved, their buttons take no press for this long: a second tap meant for
    // the offer's button must not land on the one that has just slid under the finger.
    static constexpr float kHareketSonrasiBekleme = 0.3f;

    void beforeFirstFrame() override;
    void afterFrame() override;
    // Whether this run raised the best score stored before it began.
    bool yeniRekor() const;
    // The highest score of this run so far.
    float zirve() const { return zirve_; }
    // Whether the screen has come in (after the beat).
    bool gorunuyor() const;

private:
    float oncekiRekor_ = 0.0f;
    float zirve_ = 0.0f;
    float bekleme_ = 0.0f;        // unscaled seconds since the screen was put up
    float uygulanan_ = 0.0f;      // the rows' shift standing on their places now
    float kayma_ = -1.0f;         // the rows' shift last frame; negative before the screen's first frame
    float siraBeklemesi_ = 0.0f;  // seconds the moved rows still wait
};

}  // namespace roket

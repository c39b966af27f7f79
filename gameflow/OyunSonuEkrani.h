#pragma once
// The game-over screen's content: the run's score, the best score, the run's coins, a "YENİ
// REKOR" badge (`YeniRekor`) under the best when the run raised the best stored before it, and
// the amount the double-coins offer would add. Without the offer the rows below it move up, so
// the panel has no empty gap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Script.h"

namespace roket {

class SceneObject;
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
    // After the rows moved, their buttons take no press for this long: a second tap meant for
    // the offer's button must not land on the one that has just slid under the finger.
    static constexpr float kHareketSonrasiBekleme = 0.3f;

    void beforeFirstFrame() override;
    void afterFrame() override;
    // Whether this run raised the best score stored before it began.
    bool yeniRekor() const;

private:
    float oncekiRekor_ = 0.0f;
    std::vector<float> altSiraYerleri_;
    float panelYuksekligi_ = 0.0f;
    float panelYeri_ = 0.0f;
    bool yerlerAlindi_ = false;
    float kayma_ = -1.0f;   // the rows' shift last frame; negative before the screen's first frame
    float bekleme_ = 0.0f;  // seconds the moved rows still wait
};

}  // namespace roket

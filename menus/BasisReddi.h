#pragma once
// A press that cannot act says why: the button shakes, a refusal sound plays (while the effects
// switch "SesDurum" is not 1) and, when there is a reason to give ("350 COINS SHORT"), it shows for
// a moment just above the button. It changes nothing else.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Script.h"

namespace roket {

class Animator;
class AudioSource;
class Button;
class TextLabel;
class UiElement;

class BasisReddi : public Script {
public:
    const char* className() const override { return "BasisReddi"; }

    AudioSource* retSesi = nullptr;
    UiElement* nedenArkasi = nullptr;  // the reason's backing, hidden while idle; placed by the press
    TextLabel* neden = nullptr;        // the reason, inside the backing
    float gosterimSuresi = 1.6f;       // seconds the reason stays, the last quarter fading

    // `shake` is the button's own "Bos" shake; `why` may be empty.
    void reddet(Button& button, Animator* shake, const std::string& why);

    void perFrame() override;

private:
    void fade(float alpha);
    // Just above the button on the screen as it is now: a turned screen moves the button.
    void place();
    Button* dugme_ = nullptr;             // the button the reason stands above
    Vec2 ekran_{};                        // the screen it was placed on
    std::vector<Animator*> indirilecek_;  // shakes raised this frame, lowered at the next
    std::vector<Animator*> bekleyen_;
    float kalan_ = 0.0f;
};

}  // namespace roket

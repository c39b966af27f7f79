#pragma once
// A press that cannot act says why: the button shakes, a refusal sound plays (while the effects
// switch "SesDurum" is not 1) and, when there is a reason to give ("350 COINS SHORT"), it shows for
// a moment near the button: centred over it (or over the panel that carries it) or, where that
// would run to the screen's edge, centred on the screen; clear of the edges and of every other
// control. It changes nothing else.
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
    // Reference pixels the reason keeps from the screen's edges, and from what it stands beside.
    static constexpr float kKenar = 16.0f;
    static constexpr float kAra = 6.0f;

    // `shake` is the button's own "Bos" shake; `why` may be empty.
    void reddet(Button& button, Animator* shake, const std::string& why);

    void perFrame() override;

private:
    void fade(float alpha);
    // Where the reason's backing stands for a refusal of this button: its offset from the lower-left
    // corner, in reference pixels.
    Vec2 yerBul(const Button& button) const;
    // Places it for the screen as it is now: a turned screen moves the button.
    void place();
    Button* dugme_ = nullptr;             // the button the reason stands by
    Vec2 ekran_{};                        // the screen it was placed on
    std::vector<Animator*> indirilecek_;  // shakes raised this frame, lowered at the next
    std::vector<Animator*> bekleyen_;
    float kalan_ = 0.0f;
};

}  // namespace roket

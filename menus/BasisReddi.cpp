#include "BasisReddi.h"

#include <algorithm>

#include "gameflow/StoreKeys.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void BasisReddi::reddet(Button& button, Animator* shake, const std::string& why) {
    Engine& e = engine();
    if (shake) {
        shake->setFloat("Bos", 1.0f);
        bekleyen_.push_back(shake);
    }
    if (retSesi && e.store().getInt(keys::kSesDurum) != 1) retSesi->playOnce();
    if (!neden || !nedenArkasi || why.empty()) return;
    dugme_ = &button;
    place();
    neden->text = why;
    fade(1.0f);
    nedenArkasi->object().setActive(true);
    kalan_ = gosterimSuresi;
}

void BasisReddi::place() {
    // Just above the button, kept on the screen; in reference pixels from the lower-left corner.
    const Vec2 screen = engine().screenSize();
    ekran_ = screen;
    const float scale = UiElement::scaleFor(screen);
    const Rect r = dugme_->screenRect(screen);
    UiElement& back = *nedenArkasi;
    const float half = back.size.x * 0.5f + 4.0f;
    const float widthRef = screen.x / scale;
    float x = (r.x + r.width * 0.5f) / scale;
    x = std::clamp(x, half, std::max(half, widthRef - half));
    const float y = std::min((r.y + r.height) / scale + back.size.y * 0.5f + 6.0f,
                             screen.y / scale - back.size.y * 0.5f - 4.0f);
    back.anchor = {0.0f, 0.0f};
    back.offset = {x, y};
}

void BasisReddi::fade(float alpha) {
    neden->color.a = alpha;
    if (auto* back = dynamic_cast<UiImage*>(nedenArkasi)) back->color.a = alpha * 0.92f;
}

void BasisReddi::perFrame() {
    // A shake starts when "Bos" rises; lowering it a frame later lets the next press start it again.
    for (Animator* a : indirilecek_) a->setFloat("Bos", 0.0f);
    indirilecek_.swap(bekleyen_);
    bekleyen_.clear();
    if (!neden || !nedenArkasi || kalan_ <= 0.0f) return;
    kalan_ -= engine().clock().unscaledFrameTime();
    if (dugme_ && !(engine().screenSize() == ekran_)) place();
    fade(std::clamp(kalan_ / (gosterimSuresi * 0.25f), 0.0f, 1.0f));
    if (kalan_ <= 0.0f) nedenArkasi->object().setActive(false);
}

}  // namespace roket

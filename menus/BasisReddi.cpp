#include "BasisReddi.h"

#include <algorithm>
#include <vector>

#include "common/StoreKeys.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {

bool ustuste(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether the element is drawn: active, and on a canvas that is shown.
bool ciziliyor(const SceneObject& o) {
    if (o.destroyPending() || !o.activeInScene()) return false;
    const Canvas* c = canvasOf(o);
    return c && c->shown;
}

}  // namespace

// Centred over the button, or over the small panel that carries it (a purchase's price and buy
// button), when it fits there clear of the screen's edges, else centred on the screen; just above,
// stepping higher over any control it would cover, or below when there is no room above.
Vec2 BasisReddi::yerBul(const Button& button) const {
    const Engine& e = engine();
    const Vec2 screen = e.screenSize();
    const float scale = UiElement::scaleFor(screen);
    UiElement& back = *nedenArkasi;
    // The safe area's lower-left corner: where the backing stands at anchor and offset 0.
    back.anchor = {0.0f, 0.0f};
    back.offset = {0.0f, 0.0f};
    const Rect origin = back.screenRect(screen);
    const float w = origin.width, h = origin.height;
    const Vec2 corner{origin.x + w * 0.5f, origin.y + h * 0.5f};
    const SafeInsets safe = e.safeInsets();
    const float margin = kKenar * scale, gap = kAra * scale;
    const float left = safe.left + margin, right = screen.x - safe.right - margin;
    const float bottom = safe.bottom + margin, top = screen.y - safe.top - margin;

    Rect ref = button.screenRect(screen);
    if (const SceneObject* p = button.object().parent())
        if (const auto* panel = p->get<UiImage>()) {
            const Rect r = panel->screenRect(screen);
            if (r.height <= screen.y * 0.2f && r.x <= ref.x && r.x + r.width >= ref.x + ref.width) ref = r;
        }
    float cx = ref.x + ref.width * 0.5f;
    if (cx - w * 0.5f < left || cx + w * 0.5f > right)
        cx = safe.left + (screen.x - safe.left - safe.right) * 0.5f;

    std::vector<Rect> controls;
    for (const SceneObject* o : e.scene().objects()) {
        if (o == &button.object() || !ciziliyor(*o)) continue;
        if (const auto* b = o->get<Button>()) controls.push_back(b->screenRect(screen));
        if (const auto* t = o->get<Toggle>()) controls.push_back(t->screenRect(screen));
    }
    auto covered = [&](float y) -> const Rect* {
        const Rect r{cx - w * 0.5f, y, w, h};
        for (const Rect& c : controls)
            if (ustuste(r, c)) return &c;
        return nullptr;
    };
    auto at = [&](float y) { return Vec2{(cx - corner.x) / scale, (y + h * 0.5f - corner.y) / scale}; };
    // Upward from just above the reference, over each control in the way.
    for (float y = ref.y + ref.height + gap; y + h <= top;) {
        const Rect* c = covered(y);
        if (!c) return at(y);
        y = c->y + c->height + gap;
    }
    // Downward from just below it.
    for (float y = ref.y - gap - h; y >= bottom;) {
        const Rect* c = covered(y);
        if (!c) return at(y);
        y = c->y - gap - h;
    }
    return at(std::clamp(ref.y + ref.height + gap, bottom, std::max(bottom, top - h)));
}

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

// Again whenever the screen turns while the reason is up: the button moves with the screen.
void BasisReddi::place() {
    ekran_ = engine().screenSize();
    nedenArkasi->offset = yerBul(*dugme_);
    nedenArkasi->anchor = {0.0f, 0.0f};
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

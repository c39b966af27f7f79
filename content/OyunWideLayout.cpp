// Sideways phones, tablets and desktop windows in the game scene. The camera shows the course as
// written (its height is fixed, so a wider screen only shows more sky beside it); the row of
// direction buttons spans the whole screen, so the buttons stand in the side space at its edges,
// clear of the rockets, instead of over the course.
#include <algorithm>
#include <string_view>

#include "content/SceneParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

class YonTuslariGenisligi : public Script {
public:
    const char* className() const override { return "YonTuslariGenisligi"; }
    UiElement* sira = nullptr;  // the row of direction buttons
    float enAz = UiElement::kReferenceWidth;

    void created() override { fit(); }
    void perFrame() override { fit(); }

private:
    void fit() {
        if (!sira) return;
        const Vec2 screen = engine().screenSize();
        const float scale = UiElement::scaleFor(screen);
        if (scale <= 0.0f) return;
        const SafeInsets safe = engine().safeInsets();
        const float usable = std::max(0.0f, screen.x - safe.left - safe.right) / scale;
        sira->size.x = std::max(enAz, usable);
    }
};

}  // namespace

void buildOyunWideLayout(Scene&, OyunParts& parts) {
    if (!parts.arrows) return;
    auto* row = parts.arrows->get<UiElement>();
    if (!row) return;
    auto& fit = parts.arrows->add<YonTuslariGenisligi>();
    fit.sira = row;
    fit.enAz = row->size.x;
}

}  // namespace roket

// Sideways phones, tablets and desktop windows in the game scene. The camera shows the course as
// written (its height is fixed, so a wider screen only shows more sky beside it); the row of
// direction buttons spans the whole screen, so the buttons stand in the side space at its edges,
// clear of the rockets, instead of over the course. Where a screen's panel (pause, game over)
// would cover the score card in part, as it does sideways and on a tablet, the in-game canvas
// steps back while that screen is up: the screen shows the run's figures itself.
#include <algorithm>
#include <string_view>
#include <vector>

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

class SkorKartiOrtusu : public Script {
public:
    const char* className() const override { return "SkorKartiOrtusu"; }
    Canvas* oyunIci = nullptr;  // the in-game canvas
    UiElement* kart = nullptr;  // its score card
    struct Ekran {
        SceneObject* tuval;  // a screen's canvas object
        UiElement* panel;
    };
    std::vector<Ekran> ekranlar;

    // After the frame's work, where the game-over screen sizes its panel; before the drawing.
    void afterFrame() override {
        if (!oyunIci || !kart) return;
        const Vec2 screen = engine().screenSize();
        const Rect card = kart->screenRect(screen);
        bool covered = false;
        for (const Ekran& e : ekranlar) {
            const Canvas* c = e.tuval ? e.tuval->get<Canvas>() : nullptr;
            if (!c || !c->shown || !e.tuval->activeInScene() || !e.panel) continue;
            const Rect p = e.panel->screenRect(screen);
            covered = covered || (card.x < p.x + p.width && p.x < card.x + card.width &&
                                  card.y < p.y + p.height && p.y < card.y + card.height);
        }
        oyunIci->shown = !covered;
    }
};

}  // namespace

void buildOyunWideLayout(Scene& scene, OyunParts& parts) {
    if (parts.inGame && parts.inGame->get<Canvas>()) {
        auto& cover = scene.create("SkorKartiOrtusu").add<SkorKartiOrtusu>();
        cover.oyunIci = parts.inGame->get<Canvas>();
        cover.kart = parts.scoreCard;
        if (parts.pauseScreen && parts.pausePanel)
            cover.ekranlar.push_back({parts.pauseScreen, parts.pausePanel});
        if (parts.overScreen && parts.overPanel)
            cover.ekranlar.push_back({parts.overScreen, parts.overPanel});
    }
    if (!parts.arrows) return;
    auto* row = parts.arrows->get<UiElement>();
    if (!row) return;
    auto& fit = parts.arrows->add<YonTuslariGenisligi>();
    fit.sira = row;
    fit.enAz = row->size.x;
}

}  // namespace roket

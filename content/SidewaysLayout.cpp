// Phones held sideways, tablets and desktop windows: the menus laid out across the width.
//
// Sideways the interface's reference screen is 800 x 450 (platform/interface/Ui.h), so a control
// keeps the size it has upright; what would not fit in a column that short stands beside it
// instead. A screen's builder writes each element's sideways place beside the element
// (SidewaysPlaces in content/SceneParts.h); upright it keeps the place it was built with. One
// script per scene reads the screen's shape every frame and moves its elements across when it
// turns (a desktop window resized, a phone rotated), at any moment: the elements' animated offsets
// (a panel's drop-in, a refused button's shake) and what scripts add to a place (the game-over
// rows raised) go along with them.
#include <vector>

#include "content/SceneParts.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

struct Placement {
    Vec2 anchor, offset, size;
};

class EkranDuzeni : public Script {
public:
    const char* className() const override { return "EkranDuzeni"; }
    struct Yer {
        UiElement* element;
        Placement upright;   // as built
        Placement sideways;  // from the table
    };
    std::vector<Yer> yerler;

    void created() override { fit(); }
    void perFrame() override { fit(); }

private:
    bool sideways_ = false;  // as built: upright

    void fit() {
        const bool now = UiElement::sideways(engine().screenSize());
        if (now == sideways_) return;
        sideways_ = now;
        for (Yer& y : yerler) move(*y.element, now ? y.upright : y.sideways, now ? y.sideways : y.upright);
    }

    // From one of its places to the other. The places are the ones the element rests in; what
    // stands on top of them now (a drop-in's tween half done, the game-over rows raised into the
    // offer's place, the panel shortened with them) is carried across as it stands, and the
    // element's offset tweens are moved by as much as its place moves.
    static void move(UiElement& e, const Placement& from, const Placement& to) {
        const Vec2 by{to.offset.x - from.offset.x, to.offset.y - from.offset.y};
        e.anchor = to.anchor;
        e.offset = {e.offset.x + by.x, e.offset.y + by.y};
        e.size = {to.size.x + (e.size.x - from.size.x), to.size.y + (e.size.y - from.size.y)};
        for (const auto& c : e.object().components()) {
            auto* a = dynamic_cast<Animator*>(c.get());
            if (!a) continue;
            for (AnimationClip& clip : a->clips())
                for (AnimationTrack& track : clip.tracks) {
                    if (!track.child.empty()) continue;
                    const float d = track.property == AnimatedProperty::UiOffsetX   ? by.x
                                    : track.property == AnimatedProperty::UiOffsetY ? by.y
                                                                                    : 0.0f;
                    if (d != 0.0f)
                        for (auto& key : track.keys) key.second += d;
                }
        }
    }
};

}  // namespace

void arrangeSideways(Scene& scene, const SidewaysPlaces& places) {
    auto& script = scene.create("EkranDuzeni").add<EkranDuzeni>();
    // The upright places are taken here, once the scene's interface is built.
    for (const SidewaysPlaces::Place& p : places.places) {
        UiElement& e = *p.element;
        script.yerler.push_back(
            {&e, {e.anchor, e.offset, e.size}, {p.anchor, p.offset, p.size.x > 0.0f ? p.size : e.size}});
    }
}

}  // namespace roket

/*
 * Finds the interface element under a point and turns touches and mouse buttons into clicks and
 * flips. The pointer, the queries and tapLandsOn share one hit test, interfaceHitAt, so they agree
 * on what covers what. dispatch remembers a press by its id from beginning to end, often over
 * several frames, and tests at both ends. The focus is updated last, after the frame's clicks.
 */
#include "platform/interface/Pointer.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

InterfaceHit interfaceHitAt(const Scene& scene, Vec2 screen, Vec2 point) {
    InterfaceHit best;
    bool found = false;
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        if (o->destroyPending() || !o->activeInScene()) continue;
        if (const Canvas* cv = canvasOf(*o); cv && !cv->shown) continue;
        for (auto& c : o->components()) {
            auto* e = dynamic_cast<UiElement*>(c.get());
            if (!e || !e->blocksPointer) continue;
            if (!e->screenRect(screen).contains(point)) continue;
            int canvasOrder = 0;
            for (SceneObject* p = o; p; p = p->parent())
                if (auto* cv = p->get<Canvas>()) {
                    canvasOrder = cv->sortingOrder;
                    break;
                }
            // At equal canvas order a later object, or a later element of the same object, wins.
            // Hits of order 2 at index 3, order 2 at index 5 and order 0 at index 7 give index 5.
            if (!found || canvasOrder > best.canvasOrder ||
                (canvasOrder == best.canvasOrder && i >= best.index)) {
                best = InterfaceHit{e, canvasOrder, i};
                found = true;
            }
        }
    }
    return best;
}

void InterfacePresses::click(const Scene& scene, const std::string& buttonName) {
    SceneObject* o = scene.find(buttonName);
    if (!o || !o->activeInScene() || o->destroyPending()) return;
    if (auto* b = o->get<Button>()) b->click();
}

void InterfacePresses::dispatch(const Scene& scene, Vec2 screen, const Input& input) {
    auto begin = [&](int id, Vec2 p) {
        InterfaceHit h = interfaceHitAt(scene, screen, p);
        const bool interactive =
            h.element && (dynamic_cast<Button*>(h.element) || dynamic_cast<Toggle*>(h.element));
        // Target 0 marks a press begun elsewhere, so sliding onto a button and letting go does
        // nothing.
        presses_[id] = PressState{true, interactive ? h.element->object().id() : 0};
    };
    auto end = [&](int id, Vec2 p) {
        auto it = presses_.find(id);
        if (it == presses_.end() || !it->second.active) return;
        const std::uint64_t target = it->second.target;
        // Erased before the click: a bound operation that led to clear() would otherwise leave the
        // iterator dangling.
        presses_.erase(it);
        if (target == 0) return;
        // Tested afresh, so a control that was hidden, covered or moved away since the press gets
        // nothing.
        InterfaceHit h = interfaceHitAt(scene, screen, p);
        if (!h.element || h.element->object().id() != target) return;
        if (auto* b = dynamic_cast<Button*>(h.element))
            b->click();
        else if (auto* t = dynamic_cast<Toggle*>(h.element))
            t->flip();
    };
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began)
            begin(t.id, t.position);
        else if (t.phase == TouchPhase::Ended)
            end(t.id, t.position);
        else if (t.phase == TouchPhase::Canceled)
            presses_.erase(t.id);
    }
    // Down comes before up, so a click that begins and ends within one frame still completes.
    if (input.mouseButtonWentDown()) begin(-1, input.mousePosition());
    if (input.mouseButtonWentUp()) end(-1, input.mousePosition());
    bool pointerPressed = input.mouseButtonWentDown();
    for (const Touch& t : input.touches()) pointerPressed = pointerPressed || t.phase == TouchPhase::Began;
    focus_.update(scene, screen, input, pointerPressed);
}

std::unique_ptr<InterfaceIntake> makeInterfaceIntake() { return std::make_unique<InterfacePresses>(); }

UiElement* interfaceElementUnder(const Scene& scene, Vec2 screen, Vec2 point) {
    return interfaceHitAt(scene, screen, point).element;
}

bool tapLandsOn(const Scene& scene, Vec2 screen, const SceneObject& control) {
    const UiElement* e = control.get<UiElement>();
    if (!e) return false;
    // Judged at the centre alone: a button whose middle is covered fails even if its edges show.
    return interfaceHitAt(scene, screen, e->screenRect(screen).centre()).element == e;
}

}  // namespace roket

#include "platform/interface/Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Pointer.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

struct Candidate {
    UiElement* element;
    Vec2 centre;
};

bool isControl(const UiElement* e) {
    return dynamic_cast<const Button*>(e) || dynamic_cast<const Toggle*>(e);
}

// Every button and toggle a tap would reach now, in scene order.
std::vector<Candidate> reachable(const Scene& scene, Vec2 screen) {
    std::vector<Candidate> out;
    for (SceneObject* o : scene.objects()) {
        if (o->destroyPending() || !o->activeInScene()) continue;
        for (auto& c : o->components()) {
            auto* e = dynamic_cast<UiElement*>(c.get());
            if (!e || !isControl(e) || !e->blocksPointer) continue;
            const Vec2 centre = e->screenRect(screen).centre();
            if (interfaceHitAt(scene, screen, centre).element == e) out.push_back({e, centre});
        }
    }
    return out;
}

// Top to bottom, then left to right, rows a few pixels apart counting as one.
bool readsBefore(const Candidate& a, const Candidate& b) {
    if (std::fabs(a.centre.y - b.centre.y) > 8.0f) return a.centre.y > b.centre.y;
    return a.centre.x < b.centre.x;
}

// The nearest control in a direction: far off to the side counts double.
const Candidate* neighbour(const std::vector<Candidate>& all, const Candidate& from, Vec2 direction) {
    const Candidate* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& c : all) {
        if (c.element == from.element) continue;
        const Vec2 d{c.centre.x - from.centre.x, c.centre.y - from.centre.y};
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < 1.0f) continue;
        const float side = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.0f * side;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

void press(UiElement* e) {
    if (auto* b = dynamic_cast<Button*>(e))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(e))
        t->flip();
}

}  // namespace

void KeyFocus::clear() {
    focused_ = 0;
    mainsBefore_.clear();
}

UiElement* KeyFocus::focused(const Scene& scene) const {
    if (!focused_) return nullptr;
    for (SceneObject* o : scene.objects())
        if (o->id() == focused_ && !o->destroyPending() && o->activeInScene())
            for (auto& c : o->components())
                if (auto* e = dynamic_cast<UiElement*>(c.get()); e && isControl(e)) return e;
    return nullptr;
}

void KeyFocus::update(const Scene& scene, Vec2 screen, const Input& input, bool pointerPressed) {
    // A touch or click hides the ring; any key, in a run too, shows it: the player has a keyboard
    // or a pad in hand, and the pause or game-over screen that follows shows its ring at once.
    const bool wasShown = ring_;
    if (pointerPressed) ring_ = false;
    for (const Key k :
         {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Return, Key::Tab, Key::Escape})
        if (input.keyWentDown(k) && !pointerPressed) ring_ = true;

    std::vector<Candidate> all = reachable(scene, screen);
    if (std::any_of(all.begin(), all.end(), [](const Candidate& c) { return c.element->playControl; })) {
        clear();  // a run in play: the keys are the game's
        return;
    }
    all.erase(
        std::remove_if(all.begin(), all.end(), [](const Candidate& c) { return !c.element->focusable; }),
        all.end());
    std::stable_sort(all.begin(), all.end(), readsBefore);

    // A main action that has just come up takes the focus: its screen has opened.
    std::vector<std::uint64_t> mains;
    for (const Candidate& c : all)
        if (c.element->mainAction) mains.push_back(c.element->object().id());
    for (std::uint64_t m : mains)
        if (std::find(mainsBefore_.begin(), mainsBefore_.end(), m) == mainsBefore_.end()) focused_ = m;
    mainsBefore_ = mains;

    auto at = [&](std::uint64_t id) {
        return std::find_if(all.begin(), all.end(),
                            [&](const Candidate& c) { return c.element->object().id() == id; });
    };
    if (at(focused_) == all.end())
        focused_ = !mains.empty() ? mains.front() : all.empty() ? 0 : all.front().element->object().id();

    // The back key: the screen's own way back, where it marks one.
    if (input.keyWentDown(Key::Escape))
        for (const Candidate& c : all)
            if (c.element->backAction) {
                press(c.element);
                return;
            }
    if (!focused_) return;
    const auto current = at(focused_);

    // A move while the ring was hidden only shows where the focus is.
    const Vec2 directions[4] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
    const Key keys[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
    for (int i = 0; i < 4; ++i) {
        if (!input.keyWentDown(keys[i])) continue;
        if (wasShown)
            if (const Candidate* next = neighbour(all, *current, directions[i]))
                focused_ = next->element->object().id();
        return;
    }
    if (input.keyWentDown(Key::Tab)) {
        if (wasShown)
            focused_ = (current + 1 == all.end() ? all.front() : *(current + 1)).element->object().id();
        return;
    }
    if (input.keyWentDown(Key::Return) || input.keyWentDown(Key::Space)) press(current->element);
}

}  // namespace roket

// Phones held sideways, tablets and desktop windows: the menus laid out across the width.
//
// Sideways the interface's reference screen is 800 x 450 (platform/interface/Ui.h), so a control keeps
// the size it has upright; what would not fit in a column that short stands beside it instead. A
// screen's builder writes each element's sideways place beside the element (SidewaysPlaces in
// content/SceneParts.h); the elements not yet built that way have theirs in a table per scene here.
// Upright they keep the places they were built with. One script per scene reads the screen's shape every
// frame and moves the whole table across when it turns (a desktop window resized, a phone rotated), at any
// moment: the elements' animated offsets (a panel's drop-in, a refused button's shake) and what scripts add
// to a place (the game-over rows raised) go along with them.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/Ilerleme.h"
#include "content/SceneParts.h"
#include "menus/IlerlemePaneli.h"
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

// One element's place sideways; a size of zero keeps the size it was built with.
struct Sideways {
    std::string name;
    Vec2 anchor;
    Vec2 offset;
    Vec2 size{};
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

// The scene's arrangement script over the places its builders wrote beside their elements and
// the table. A name the scene lacks is a mistake in the table and stops the build. The upright
// places are taken here, once the scene's interface is built.
void arrange(Scene& scene, const SidewaysPlaces& places, const std::vector<Sideways>& table) {
    auto& script = scene.create("EkranDuzeni").add<EkranDuzeni>();
    auto add = [&script](UiElement& e, Vec2 anchor, Vec2 offset, Vec2 size) {
        script.yerler.push_back(
            {&e, {e.anchor, e.offset, e.size}, {anchor, offset, size.x > 0.0f ? size : e.size}});
    };
    for (const SidewaysPlaces::Place& p : places.places) add(*p.element, p.anchor, p.offset, p.size);
    for (const Sideways& s : table) {
        SceneObject* o = scene.find(s.name);
        UiElement* e = o ? o->get<UiElement>() : nullptr;
        if (!e) throw std::logic_error("sideways layout: no interface element \"" + s.name + "\"");
        add(*e, s.anchor, s.offset, s.size);
    }
}

// Two columns, each centred on its quarter of the width.
constexpr float kLeft = 0.27f, kRight = 0.73f;

}  // namespace

void arrangeGirisSideways(Scene& scene) {
    std::vector<Sideways> t = {
        // The main menu: the logo, the scores and the chosen character on the left; play, the
        // daily course and the shop on the right; settings, progress and gift stay along the foot.
        {"Logo", {kLeft, 1.0f}, {0.0f, -82.0f}, {300.0f, 122.0f}},
        {"SkorPaneli", {kLeft, 0.5f}, {0.0f, 24.0f}},
        {"KarakterZemini", {kLeft, 0.5f}, {0.0f, -120.0f}},
        {"MenuKarakterleri", {kLeft, 0.5f}, {0.0f, -120.0f}},
        {"OynaButonu", {kRight, 0.5f}, {0.0f, 118.0f}},
        {"GunlukParkurButonu", {kRight, 0.5f}, {0.0f, 40.0f}},
        {"MagazaButonu", {kRight, 0.5f}, {0.0f, -50.0f}},
        // The shop: the browsed character and its offer on the left, the list on the right.
        {"MagazaBaslik", {kLeft, 1.0f}, {30.0f, -40.0f}},
        {"MagazaKarakterZemini", {kLeft, 1.0f}, {0.0f, -165.0f}},
        {"MagazaKarakterleri", {kLeft, 1.0f}, {0.0f, -165.0f}},
        {"SeciliIsareti", {kLeft, 1.0f}, {0.0f, -320.0f}},
        {"KarakterListesi", {kRight, 0.5f}, {0.0f, -12.0f}},
        {"RozetAfisi", {kLeft, 1.0f}, {0.0f, -92.0f}},
        // The settings: the switches on the left, the course viewer and the reset on the right,
        // the way back under both.
        // The settings and the progress stand on the foot of the screen: where a 4:3 screen
        // leaves room above them, the logo stays whole over them.
        {"AyarlarPaneli", {0.5f, 0.0f}, {0.0f, 225.0f}, {720.0f, 410.0f}},
        {"AyarlarBaslik", {0.5f, 1.0f}, {0.0f, -44.0f}},
        {"AnaMenuMuzik", {0.27f, 1.0f}, {0.0f, -120.0f}},
        {"AnaMenuSes", {0.27f, 1.0f}, {0.0f, -192.0f}},
        {"AnaMenuTitresim", {0.27f, 1.0f}, {0.0f, -264.0f}},
        {"AnaMenuHayalet", {0.73f, 1.0f}, {0.0f, -264.0f}},
        {"ParkurButonu", {0.73f, 1.0f}, {0.0f, -120.0f}},
        {"VerileriSifirlaButonu", {0.73f, 1.0f}, {0.0f, -192.0f}},
        {"AyarlarGeriButonu", {0.5f, 0.0f}, {0.0f, 50.0f}},
        // The progress panel: the statistics on the left, the badges on the right.
        {"IlerlemePaneliArka", {0.5f, 0.0f}, {0.0f, 225.0f}, {760.0f, 420.0f}},
        {"IlerlemeBaslik", {0.5f, 1.0f}, {0.0f, -36.0f}},
        {"RozetlerBaslik", {0.74f, 1.0f}, {0.0f, -82.0f}},
        {"IlerlemeGeriButonu", {0.27f, 0.0f}, {0.0f, 50.0f}},
    };
    for (int i = 0; i < IlerlemePaneli::kSatirSayisi; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = -92.0f - 30.0f * static_cast<float>(i);
        t.push_back({"IstatistikAdi" + n, {0.26f, 1.0f}, {-58.0f, y}});
        t.push_back({"IstatistikDegeri" + n, {0.26f, 1.0f}, {98.0f, y}});
    }
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
        const int place = ilerleme::tanim(ilerleme::rozet(i)).yer;
        const float x = place % 2 == 0 ? -90.0f : 90.0f;
        const int row = place / 2;
        const float y = -124.0f - 44.0f * static_cast<float>(row);
        t.push_back({"Rozet" + std::to_string(i + 1), {0.74f, 1.0f}, {x, y}});
    }
    arrange(scene, {}, t);
}

void arrangeOyunSideways(Scene& scene, const SidewaysPlaces& places) {
    std::vector<Sideways> t = {
        // During a run: the score under the logo in the side space, clear of the course and of
        // the meteor warning over it; the guide's hint under the warning; a badge's banner in the
        // right side space, between the pause button and the arrow, clear of the climber's column
        // (the "too early" cue stands by the climber, wherever it is).
        {"SkorArka", {0.0f, 1.0f}, {120.0f, -130.0f}},
        {"skorBaslik", {0.0f, 1.0f}, {120.0f, -74.0f}},
        {"skorText", {0.0f, 1.0f}, {120.0f, -119.0f}},
        {"IlkOyunRehberi", {0.5f, 0.55f}, {0.0f, 0.0f}},
        {"RozetAfisi", {1.0f, 0.5f}, {-122.0f, -40.0f}, {220.0f, 46.0f}},
        {"RozetAfisiYazi", {0.5f, 0.5f}, {0.0f, 0.0f}, {204.0f, 36.0f}},
    };
    arrange(scene, places, t);
}

}  // namespace roket

// Feedback both scenes share: a click for every button tap, and the coin bar's answer to a reward
// or a purchase.
#include <memory>

#include "common/StoreKeys.h"
#include "content/Interface.h"
#include "content/SceneParts.h"
#include "menus/OdulGostergesi.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
constexpr float kRise = 1.2f;     // seconds of the "+45" rising into the coin bar
constexpr float kRiseBy = 22.0f;  // reference pixels it rises
}  // namespace

// The panel's offset at the time of the call becomes its resting place, so set its position first.
// The keys are absolute offsets built from that y: with y = 100 the panel starts at 60, overshoots
// to 106 at 0.14 s and settles on 100 at 0.2 s.
void addOpening(UiElement& panel) {
    constexpr float kOpen = 0.2f;
    const float y = panel.offset.y;
    auto& a = panel.object().add<Animator>();
    // Panels open over a frozen run too.
    a.unscaledTime = true;
    a.replayOnActivation = true;
    a.addClip({"Acilis",
               "",
               0.5f,
               false,
               kOpen,
               false,
               {{AnimatedProperty::UiOffsetY, {{0.0f, y - 40.0f}, {kOpen * 0.7f, y + 6.0f}, {kOpen, y}}, ""}},
               {}});
}

// Runs after a scene's builder, because it wraps the click handlers it finds: a button created
// later, or one whose onClick is assigned again, gets no click sound. A second call on the same
// scene would wrap the wrappers and play two sounds per tap.
void addTapSounds(Scene& scene) {
    auto& tap = scene.create("efekt_tap").add<AudioSource>("sounds/tap", false, false);
    AudioSource* source = &tap;
    for (SceneObject* o : scene.objects()) {
        auto* b = o->get<Button>();
        // The direction buttons have the jump's own sound.
        if (!b || o->name() == "SolButonu" || o->name() == "SagButonu") continue;
        // Copied before onClick is replaced; the new handler would otherwise have nothing left of
        // the old one to call.
        auto inner = b->onClick;
        b->onClick = [source, inner] {
            // The setting is read at each tap, where 1 means silent, and before the button's own
            // handler runs. A tap that changes the setting is therefore still heard or muted by
            // the old value.
            if (source->object().scene().engine().store().getInt(keys::kSesDurum) != 1) source->playOnce();
            if (inner) inner();
        };
    }
}

// Builds the label at the bottom of its rise and fully transparent, so nothing shows until the
// animation from addRewardCounter raises its alpha. For an offset.y of -30 it is built at -52.
TextLabel& makeRewardRise(Scene& scene, SceneObject& canvas, Vec2 anchor, Vec2 offset) {
    TextLabel& plus = makeLabel(scene, &canvas, "OdulArtisi", "", anchor, {offset.x, offset.y - kRiseBy},
                                {140.0f, 32.0f}, 26.0f);
    plus.color = {0.55f, 1.0f, 0.55f, 0.0f};
    plus.order = 20;
    return plus;
}

// Expects the label as makeRewardRise left it: the resting place is recovered by adding kRiseBy
// back, so -52 gives -30 again. Moving the label between the two calls moves the whole rise.
void addRewardCounter(Scene& scene, TextLabel& plus, SceneObject* onlyWhile) {
    const Vec2 offset{plus.offset.x, plus.offset.y + kRiseBy};  // where the count comes to rest
    auto& rise = plus.object().add<Animator>();
    rise.declare("Odul");
    rise.unscaledTime = true;
    // The count climbs for the full 1.2 s but stays opaque until 0.84 s, then fades out, ending
    // invisible as it was built.
    rise.addClip({"OdulSayimi",
                  "Odul",
                  0.5f,
                  false,
                  kRise,
                  false,
                  {{AnimatedProperty::UiOffsetY, {{0.0f, offset.y - kRiseBy}, {kRise, offset.y}}, ""},
                   {AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kRise * 0.7f, 1.0f}, {kRise, 0.0f}}, ""}},
                  {}});
    auto& counter = scene.create("OdulGostergesi").add<OdulGostergesi>();
    counter.artiText = &plus;
    counter.artiAnimator = &rise;
    counter.odulSesi = &scene.create("efekt_reward").add<AudioSource>("sounds/reward", false, false);
    counter.satinAlmaSesi = &scene.create("efekt_purchase").add<AudioSource>("sounds/purchase", false, false);
    counter.yalnizcaAcikken = onlyWhile;
}

}  // namespace roket

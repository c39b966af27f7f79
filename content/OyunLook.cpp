// The game scene's looks: the lights that darken with altitude, the drifting backgrounds, the
// camera shake and climbing bob, and the texts and colours of the in-game screens.
#include <string>

#include "camera/ArkaplanHareketEtme.h"
#include "camera/Isik.h"
#include "common/Karakterler.h"
#include "content/Interface.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/SpriteRenderer.h"

namespace roket {

namespace {

// Sets the game scene's light, scenery and movement by adding components to objects mostly already
// held in `parts`, so the camera, climber and backgrounds must exist first. The lights are handed
// to one `Isik`, each background gets its own `ArkaplanHareketEtme`, and the shake and bob become
// clips that wait on Animator parameters. The shake's Animator links two of the steps: the
// backgrounds are hung under its object, and the same Animator then receives the shake clips.
void buildLights(Scene& scene, OyunParts& parts) {
    using namespace look;
    SceneObject& atmosphereObject = scene.create("atmosferIsigi");
    auto& atmosphere = atmosphereObject.add<Light>(Light::Kind::Atmosphere);
    atmosphere.intensity = kAtmosphereStart;
    atmosphere.color = {1.0f, 1.0f, 1.0f, 1.0f};

    // Carries no component: it is a bare position in the world, which `Isik` receives as
    // `isikAzaltma`.
    SceneObject& stepPoint = scene.create("isikAzaltma");
    stepPoint.setPosition({kLightStepX, kLightStepStartY, 0.0f});

    SceneObject& isikObject = scene.create("Isik");
    auto& isik = isikObject.add<Isik>();
    isik.atmosferIsigi = &atmosphere;
    isik.Karakter = parts.climber;
    isik.isikAzaltma = &stepPoint;
    // The order ties lamp number to place: entries 0 to 4 are the left column from the first row
    // on, 5 to 9 the right. With i = 7, `roketIsigi8` gets the right column and row 2.
    Light** fields[10] = {&isik.roketIsigi1, &isik.roketIsigi2, &isik.roketIsigi3, &isik.roketIsigi4,
                          &isik.roketIsigi5, &isik.roketIsigi6, &isik.roketIsigi7, &isik.roketIsigi8,
                          &isik.roketIsigi9, &isik.roketIsigi10};
    // Warm lamps along both columns of rockets, riding with the camera so the rockets in view are
    // always lit, whichever rockets the course has placed.
    for (int i = 0; i < 10; ++i) {
        SceneObject& o = scene.create("roketIsigi" + std::to_string(i + 1), parts.camera);
        const float x = i < 5 ? kLeftColumnX : kRightColumnX;
        // The minus cancels the camera's own depth, so the lamps lie at depth 0 with the climber
        // instead of at the camera.
        o.setLocalPosition({x, kLightRowsY[i % 5], -parts.camera->localPosition().z});
        auto& l = o.add<Light>(Light::Kind::Point);
        l.intensity = kRocketLightStart;
        l.radius = kRocketLightRadius;
        l.color = {1.0f, 0.86f, 0.55f, 1.0f};
        *fields[i] = &l;
    }
}

void buildBackgrounds(Scene& scene, OyunParts& parts) {
    using namespace look;
    for (int i = 0; i < 4; ++i) {
        // The slot decides the lighting below: 1 is `geceArkaplan`. An empty slot is skipped
        // without shifting the others.
        SceneObject* bg = parts.backgrounds[i];
        if (!bg) continue;
        auto* r = bg->get<SpriteRenderer>();
        if (!r) continue;
        // Only the drawn area changes; the tile size set with the sprite stays, so the picture
        // repeats rather than stretches.
        r->size = {kBackgroundDrawWidth, kBackgroundDrawHeight};
        // Day backgrounds fall into dusk with the atmosphere light; the night one is painted dark.
        r->lit = i != 1;
        auto& drift = bg->add<ArkaplanHareketEtme>();
        drift.suruklenmeHizi = kDriftSpeed;
        drift.rend = r;
        // The scenery trembles with the shake while the climber is on a ladder.
        if (parts.cameraShake) bg->setParent(&parts.cameraShake->object());
    }
    (void)scene;
}

// Each pair is a time in seconds, then the value at that time.
AnimationTrack keys(AnimatedProperty p, std::vector<std::pair<float, float>> k) {
    return {p, std::move(k), ""};
}

void buildShakeAndBob(OyunParts& parts) {
    using namespace look;
    if (Animator* shake = parts.cameraShake) {
        const float t = kShakePeriod;
        // Sideways goes right, then left, while the height peaks at half time. Both tracks end on
        // their starting value, so a repeat does not jump.
        shake->addClip({"KameraSallanma",
                        "KameraShake",
                        0.5f,
                        false,
                        t,
                        true,
                        {keys(AnimatedProperty::PositionX,
                              {{0.0f, 0.0f}, {t * 0.25f, kShakeX}, {t * 0.75f, -kShakeX}, {t, 0.0f}}),
                         keys(AnimatedProperty::PositionY, {{0.0f, 0.0f}, {t * 0.5f, kShakeY}, {t, 0.0f}})},
                        {}});
        // Answers to the same parameter and threshold with the flag reversed, and brings both axes
        // the shake moves back to 0.
        shake->addClip({"KameraSakin",
                        "KameraShake",
                        0.5f,
                        true,
                        0.1f,
                        false,
                        {keys(AnimatedProperty::PositionX, {{0.0f, 0.0f}}),
                         keys(AnimatedProperty::PositionY, {{0.0f, 0.0f}})},
                        {}});
    }
    if (Animator* climber = parts.climberAnimator) {
        const float t = kBobPeriod;
        // One clip per character, with `ad` as its parameter. The sprite's offset moves, not the
        // climber's position, which the camera follows.
        for (const karakter::Karakter& k : karakter::kKarakterler) {
            const std::string p = k.ad;
            climber->addClip(
                {"Tirmanma" + p,
                 p,
                 0.5f,
                 false,
                 t,
                 true,
                 {keys(AnimatedProperty::SpriteOffsetY, {{0.0f, 0.0f}, {t * 0.5f, kBobHeight}, {t, 0.0f}})},
                 {}});
        }
    }
}

}  // namespace

// Both Animators are read once here; one put into `parts` later would get no clips.
void buildOyunLook(Scene& scene, OyunParts& parts) {
    buildLights(scene, parts);
    buildBackgrounds(scene, parts);
    buildShakeAndBob(parts);
}

}  // namespace roket

// The game scene's course: the climber's body and controller, the rockets, coins and meteors.
#include <string>

#include "climber/FizikAlgoritma3.h"
#include "climber/KarakterSkin.h"
#include "common/Karakterler.h"
#include "content/ClimberControls.h"
#include "content/CourseValues.h"
#include "content/Interface.h"
#include "content/OyunValues.h"
#include "content/SceneParts.h"
#include "course/Dogoin.h"
#include "course/GameobjectDestroy.h"
#include "course/Meteor.h"
#include "course/MeteorBoyutu.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"

namespace roket {

namespace {

using namespace oyun;

// "prefix" + number, built by appending (GCC 12 misreads the operator+ form at -O3 as an overlap).
std::string numbered(const char* prefix, int n) {
    std::string s(prefix);
    s.append(std::to_string(n));
    return s;
}

// A box collider given as fractions of the rocket image (from its centre, y up).
void addRocketBox(SceneObject& root, const char* name, float left, float right, float bottom, float top,
                  int layer, bool trigger) {
    // Each box goes on a child of its own, so that one rocket can carry three colliders on
    // different layers.
    SceneObject& part = root.scene().create(name, &root);
    // The edges are fractions of the image with 0 at its centre. A left of -0.25 and a right of
    // 0.75 give a box one image wide, centred a quarter of the width to the right. Left must stay
    // below right and bottom below top, or the size turns negative.
    const float w = (right - left) * kRocketImageWidth;
    const float h = (top - bottom) * kRocketImageHeight;
    const Vec2 centre{(left + right) * 0.5f * kRocketImageWidth, (bottom + top) * 0.5f * kRocketImageHeight};
    Collider& c = part.add<Collider>(Collider::Shape::Box, Vec2{w, h}, centre);
    c.setLayer(layer);
    c.setTrigger(trigger);
}

// The number picks the template's name, its picture and its ladder height together: 3 gives "R3",
// "rockets/R3" and the third ladder top. The lambda captures it by value because it runs after
// this function has returned.
Template rocketTemplate(int number) {
    const std::string name = numbered("R", number);
    return Template{
        name, [number](SceneObject& root) {
            root.setLocalScale({kRocketScale, kRocketScale, kRocketScale});
            root.add<SpriteRenderer>(numbered("rockets/R", number), kRocketImageWidth, kRocketImageHeight)
                .sortingOrder = kRocketSortingOrder;
            // Numbers count from 1 and the table from 0, so 0 or a number past the table's end
            // would read outside it.
            const float top = kLadderTops[number - 1];
            addRocketBox(root, "Merdiven", kLadderLeft, kLadderRight, kLadderBottom, top, kLayerLadder, true);
            // This box straddles the ladder's top. With a top of 0.40 and a half of 0.05 it spans
            // 0.35 to 0.45, so its lower half overlaps the ladder box and a climber near the end
            // can touch both.
            addRocketBox(root, "MerdivenSonu", kLadderLeft, kLadderRight, top - kLadderEndHalf,
                         top + kLadderEndHalf, kLayerLadderEnd, true);
            // The hull is the solid one of the three boxes; the two ladder boxes are triggers.
            addRocketBox(root, "Govde", kHullLeft, kHullRight, kHullBottom, kHullTop, kLayerDefault, false);
            // The camera never goes down, so a rocket that has left the view below is never needed
            // again; the earlier course has no other way to remove its rockets.
            root.add<GameobjectDestroy>();
        }};
}

Template coinTemplate() {
    return Template{
        "Coin", [](SceneObject& root) {
            root.setTag("Coin");
            auto& picture = root.add<SpriteRenderer>("coin", kCoinSize, kCoinSize);
            // Drawn under the countdown marker (7 and 8) and the climber's glow (9).
            picture.sortingOrder = 5;
            picture.lit = false;  // gold stays gold at night
            // A circle takes its radius in both components, where a box takes its full width and
            // height.
            Collider& c = root.add<Collider>(Collider::Shape::Circle, Vec2{kCoinRadius, kCoinRadius}, Vec2{});
            c.setLayer(kLayerPickup);
            c.setTrigger(true);
            root.add<GameobjectDestroy>();
        }};
}

Template meteorTemplate() {
    return Template{
        "meteor", [](SceneObject& root) {
            root.setTag("DusecekMetero");
            // buildOyunFeedback wraps this template by its name and restyles this sprite, raising
            // the order to 21, so a change to the picture here must be checked there too.
            root.add<SpriteRenderer>("meteor", kMeteorImageWidth, kMeteorImageHeight).sortingOrder = 20;
            auto& body = root.add<PhysicsBody>(PhysicsBody::Type::Dynamic);
            body.setGravityScale(kMeteorGravityScale);
            body.setMass(kMeteorMass);
            // The circle is moved from the image's centre to the rock, so the rest of the picture
            // does not count as a hit.
            Collider& c = root.add<Collider>(Collider::Shape::Circle, Vec2{kMeteorRadius, kMeteorRadius},
                                             Vec2{0.0f, kMeteorRockOffset});
            c.setLayer(kLayerPickup);
            c.setTrigger(true);
            auto& size = root.add<MeteorBoyutu>();
            // A world height. kMeteorDistance also sets the dropper's distance below, so changing
            // it moves the height where growth starts as well.
            size.baslangic = kClimberStartY + kMeteorDistance + kMeteorGrowAbove;
            size.artis = kMeteorGrowth;
            size.enCok = kMeteorMostScale;
            root.add<GameobjectDestroy>();
        }};
}

}  // namespace

// The climber, camera and warning in parts must exist before this runs. The templates are
// registered first because the coin and meteor droppers look theirs up by name further down.
void buildOyunCourse(Scene& scene, OyunParts& parts) {
    scene.physics().setGravity({0.0f, kWorldGravity});
    for (int i = 1; i <= 5; ++i) scene.addTemplate(rocketTemplate(i));
    scene.addTemplate(coinTemplate());
    scene.addTemplate(meteorTemplate());

    SceneObject& climber = *parts.climber;
    auto& body = climber.add<PhysicsBody>(PhysicsBody::Type::Dynamic);
    // Without this, contacts could tip the climber's box over.
    body.setFixedRotation(true);
    body.setMass(kClimberMass);
    Collider& solid =
        climber.add<Collider>(Collider::Shape::Box, Vec2{kClimberBodyWidth, kClimberBodyHeight}, Vec2{});
    solid.setLayer(kLayerClimber);
    // A second box on the same body and layer: the first one collides, this one senses overlaps.
    Collider& trigger = climber.add<Collider>(Collider::Shape::Box,
                                              Vec2{kClimberTriggerWidth, kClimberTriggerHeight}, Vec2{});
    trigger.setLayer(kLayerClimber);
    trigger.setTrigger(true);

    auto& animator = climber.add<Animator>();
    for (const karakter::Karakter& k : karakter::kKarakterler) animator.declare(k.ad);
    // The shake has an object of its own under the camera, apart from the game-over shake, which
    // buildOyunFeedback puts on the camera itself.
    SceneObject& shakeObject = scene.create("KameraShakeIcin", parts.camera);
    auto& shake = shakeObject.add<Animator>();
    shake.declare("KameraShake");
    // Filled in before either branch below passes parts on to the controller's wiring.
    parts.climberAnimator = &animator;
    parts.cameraShake = &shake;

    auto& skin = climber.add<KarakterSkin>();
    // Characters count from 1 and the picture slots from 0: character 1 fills slot 0, so gorseller
    // needs at least kSayi slots.
    for (std::int32_t n = 1; n <= karakter::kSayi; ++n)
        skin.gorseller[static_cast<std::size_t>(n - 1)] = karakter::karakter(n).gorsel;
    skin.anim = &animator;

    // The earlier course brings its own controller, spawn point and opening rockets.
    if (parts.earlierCourse) {
        // Each branch adds one controller to the climber, whose body and colliders are already in
        // place. The spawn line belongs to the current controller; the earlier course makes a
        // spawn point instead.
        buildOyunEarlierCourse(scene, parts);
    } else {
        SceneObject& spawnLine = scene.create("olusturmaCizgi");
        spawnLine.setPosition({kSpawnLineX, 0.0f, 0.0f});

        auto& controller = climber.add<FizikAlgoritma3>();
        wireClimberController(controller, scene, parts);
        controller.olusturmaCizgi = &spawnLine;
    }

    SceneObject& coinMarker = scene.create("coinOlusturmaNoktasi");
    coinMarker.setPosition({0.0f, kClimberStartY - kCoinMarkerBelowStart, 0.0f});
    SceneObject& coinLayer = scene.create("Dogoin");
    auto& coins = coinLayer.add<Dogoin>();
    // The name must match the one given in coinTemplate.
    coins.Coin = scene.findTemplate("Coin");
    coins.Karakter = &climber;
    coins.coinOlusturmaNoktasi = &coinMarker;

    SceneObject& meteorMarker = scene.create("meteorOlusturmaNoktasi");
    meteorMarker.setPosition({0.0f, kClimberStartY + kMeteorMarkerAboveStart, 0.0f});
    SceneObject& meteorDropper = scene.create("Meteor");
    auto& meteors = meteorDropper.add<Meteor>();
    meteors.meteorOlusturmaNoktasi = &meteorMarker;
    meteors.Karakter = &climber;
    meteors.meteor = scene.findTemplate("meteor");
    meteors.dusmeHizi = kMeteorPush;
    meteors.meteorUzaklik = kMeteorDistance;
    // Both fields take the same object, which the countdown and the effects in buildOyunFeedback
    // share too.
    meteors.MeteorUyariObje = parts.warning;
    meteors.MeteorUyariTransform = parts.warning;
}

}  // namespace roket

/*
 * A two-state cycle driven by the climber's height against the spawn point. Armed, passing the
 * point drops a meteor and raises the point by 3.5; warning, passing it again raises it by 8 and
 * arms the next drop. The warning marker is switched at the end of each frame from the state
 * reached by then.
 */
#include "Meteor.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace roket {

ObjectHandle Meteor::meteorKlon;
float Meteor::meteorX = 0.0f;
std::int32_t Meteor::meteorOlustuMu = 0;

const ClassWideList& Meteor::classWide() {
    static const ClassWideList list = ClassWideList("Meteor")
                                          .handle("meteorKlon", meteorKlon)
                                          .value("meteorX", meteorX, 0.0f)
                                          .value("meteorOlustuMu", meteorOlustuMu, 0);
    return list;
}

void Meteor::perFrame() {
    if (const float cy = Karakter->position().y, h = meteorOlusturmaNoktasi->position().y;
        cy - h > kMostCatchUp)
        meteorOlusturmaNoktasi->setPosition({0.0f, cy - kMostCatchUp, 0.0f});

    // The drop.
    if (Karakter->position().y > meteorOlusturmaNoktasi->position().y && a == 1) {
        // Kept class-wide because the warning marker reads it in later frames.
        meteorX = engine().random().range(0.0f, 0.4f);
        SceneObject& klon =
            object().scene().instantiate(*meteor, {meteorX, Karakter->position().y + meteorUzaklik});
        meteorKlon = &klon;
        // The push follows the downward direction of this script's own object, not of the new
        // meteor.
        const Vec2 up = object().up();
        klon.get<PhysicsBody>()->addForce(up * -dusmeHizi);
        meteorOlusturmaNoktasi->setPosition({0.0f, meteorOlusturmaNoktasi->position().y + 3.5f, 0.0f});
        a = a + 1;
    }

    // The warning, with the heights read again.
    if (Karakter->position().y > meteorOlusturmaNoktasi->position().y && a == 2) {
        // A point at 20 drops once the climber is above 20, warns until 23.5 and drops again above
        // 31.5. A climber already beyond the raised point runs both steps in one frame, so the
        // warning does not show.
        meteorOlusturmaNoktasi->setPosition({0.0f, meteorOlusturmaNoktasi->position().y + 8.0f, 0.0f});
        a = a - 1;
    }
    if (a == 2) {
        MeteorUyariTransform->setPosition({meteorX, MeteorUyariTransform->position().y, 0.0f});
        MeteorUyariObje->setActive(true);
    }
    if (a == 1) MeteorUyariObje->setActive(false);
}

}  // namespace roket

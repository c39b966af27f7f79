/*
 * Lays the rocket course in steps as the climber rises. layCourse compares the climber's height
 * with the marker object olusturmaNoktasi; once the climber is above it, placeRockets adds two
 * rows and moves the marker up. The row counters and the marker's multiplier advance together, so
 * changing one step means changing the others.
 */
#include "OyununFizigi.h"

#include <string>

#include "climber/CourseGrid.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace roket {

float OyununFizigi::uzaklikY = climber::kRowPitch;
float OyununFizigi::soldakiYNoktasi = climber::kFirstRowY;
std::int32_t OyununFizigi::e = 0;
ObjectHandle OyununFizigi::clone;

const ClassWideList& OyununFizigi::classWide() {
    static const ClassWideList list = ClassWideList("OyununFizigi")
                                          .value("uzaklikY", uzaklikY, climber::kRowPitch)
                                          .value("soldakiYNoktasi", soldakiYNoktasi, climber::kFirstRowY)
                                          .value("e", e, 0)
                                          .handle("clone", clone);
    return list;
}

void OyununFizigi::beforeFirstFrame() {
    rb = object().get<PhysicsBody>();
    rb->setGravityScale(climber::kFreeGravityScale);
}

SceneObject* OyununFizigi::place(int number, float x, float y, bool mirrored) {
    const Template* t = rocketTemplate(number);
    if (!t) return nullptr;
    SceneObject& copy = engine().scene().instantiate(*t, {x, y});
    // The negative x scale flips the rocket to face the other way; left-column copies keep the
    // scale they were instantiated with.
    if (mirrored) copy.setLocalScale({-kRightRocketScale, kRightRocketScale, kRightRocketScale});
    return &copy;
}

// Two rows of the grid per placement: row k has its left rocket at y0 + k U and its right one
// half a pitch higher.
void OyununFizigi::placeRockets() {
    Random& random = engine().random();
    const int d1 = random.range(1, 6);
    const int d2 = random.range(1, 6);
    const int d3 = random.range(1, 6);
    const int d4 = random.range(1, 6);

    const float lower = static_cast<float>(roketIlkSayac) * uzaklikY;
    // Only this rocket's handle is kept, and each placement overwrites it, so the space bar cannot
    // reach older rows.
    clone = place(d1, soldakiXNoktasi, soldakiYNoktasi + lower, false);
    place(d2, sagdakiXNoktasi, sagdakiYNoktasi + lower, true);
    roketIlkSayac += 2;

    const float upper = static_cast<float>(roketIkinciSayac) * uzaklikY;
    place(d3, soldakiXNoktasi, soldakiYNoktasi + upper, false);
    place(d4, sagdakiXNoktasi, sagdakiYNoktasi + upper, true);
    roketIkinciSayac += 2;

    // With y0 as the first row and U as the pitch, the first call places rows 2 and 3 and sets the
    // marker at y0 + 0.75U + 2U. Each further 2.6666667 times 0.75U lifts it by 2U, matching the
    // two rows added.
    olusturmaNoktasi->setPosition(
        {0.0f, olusturmaNoktasiY + olusturmaSayaci * (uzaklikY * 3.0f * 0.25f), 0.0f});
    olusturmaSayaci += 2.6666667f;
}

void OyununFizigi::layCourse() {
    Engine& eng = engine();
    // At most one placement per call; a climber still above the moved marker gets the next pair at
    // the following call.
    if (Karakter->position().y > olusturmaNoktasi->position().y) placeRockets();
    if (eng.input().keyWentDownForPhysics(Key::Space)) {
        if (SceneObject* last = clone.get()) eng.scene().destroy(last);
    }
}

}  // namespace roket

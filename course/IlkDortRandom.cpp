/*
 * In its first frame this draws four template numbers and places the copies alternately left and
 * right, each half of `uzaklikY` above the one before. The counter `a` then turns later frames
 * away.
 */
#include "IlkDortRandom.h"

#include "climber/OyununFizigi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace roket {

void IlkDortRandom::place(std::int32_t number, float x, float y, bool mirrored) {
    const Template* templates[] = {R1, R2, R3, R4, R5};
    // A number outside 1 to 5 or an unset template leaves that place empty.
    if (number < 1 || number > 5 || !templates[number - 1]) return;
    SceneObject& copy = engine().scene().instantiate(*templates[number - 1], {x, y});
    // The negative x scale flips the copy; unmirrored copies keep the scale they were instantiated
    // with.
    if (mirrored) copy.setLocalScale({-kRightScale, kRightScale, kRightScale});
}

void IlkDortRandom::perFrame() {
    if (a != 0) return;
    const float y0 = OyununFizigi::soldakiYNoktasi;
    const float u = OyununFizigi::uzaklikY;
    Random& random = engine().random();
    RandomDeger = random.range(1, 6);
    RandomDegerb = random.range(1, 6);
    RandomDegerc = random.range(1, 6);
    RandomDegerd = random.range(1, 6);
    place(RandomDeger, kLeftX, y0, false);
    place(RandomDegerb, kRightX, y0 + 0.5f * u, true);
    place(RandomDegerc, kLeftX, y0 + u, false);
    place(RandomDegerd, kRightX, y0 + 1.5f * u, true);
    a += 1;
}

}  // namespace roket

#pragma once
// Sits on each meteor: when the rock is placed, sizes it by the height it was dropped at. Rocks of
// the first minute keep their drawn size; above that height each further unit of the course makes
// the next rock a little larger, up to a ceiling, so a rock bars more of an end's window later in a
// run. The rock is scaled as a whole (picture and hitbox together), so what is drawn, what hits and
// anything that foresees the rock from its collider agree.
#include "platform/core/Script.h"

namespace roket {

class MeteorBoyutu : public Script {
public:
    const char* className() const override { return "MeteorBoyutu"; }

    float baslangic = 0.0f;  // drop height up to which the rock keeps its size
    float artis = 0.0f;      // size gained per unit of height above that, as a share of the base
    float enCok = 1.0f;      // the most the size may grow to, as a multiple of the base

    // The rock's scale at drop height `y`.
    static float scaleAt(float y, float from, float growth, float most);

    void created() override;
};

}  // namespace roket

/*
 * Scales the object once, from its height when created() runs.
 */
#include "MeteorBoyutu.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace roket {

// Raising `most` to at least 1 keeps clamp's bounds ordered.
float MeteorBoyutu::scaleAt(float y, float from, float growth, float most) {
    return std::clamp(1.0f + growth * (y - from), 1.0f, std::max(most, 1.0f));
}

// At exactly 1 the existing scale stays untouched.
void MeteorBoyutu::created() {
    const float s = scaleAt(object().position().y, baslangic, artis, enCok);
    if (s != 1.0f) object().setLocalScale({s, s, 1.0f});
}

}  // namespace roket

/*
 * Remembers the object's offset from `Kokpit` once, then reapplies it after each frame.
 */
#include "KameraTakipR.h"

#include "platform/core/SceneObject.h"

namespace roket {

void KameraTakipR::beforeFirstFrame() { orijin = object().position() - Kokpit->position(); }

void KameraTakipR::afterFrame() { object().setPosition(Kokpit->position() + orijin); }

}  // namespace roket

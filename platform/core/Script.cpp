/*
 * Reaches the engine through the owning object's scene, so scripts store no engine pointer.
 */
#include "platform/core/Script.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

Engine& Script::engine() const { return object().scene().engine(); }

}  // namespace roket

/*
 * Reaches the engine through the owning object's scene, so the script must already be attached.
 */
#include "Script.h"

#include "Scene.h"
#include "SceneObject.h"

namespace roket {

Engine& Script::engine() const { return object().scene().engine(); }

}  // namespace roket

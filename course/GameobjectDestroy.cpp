/*
 * Hands its own object to the scene for destruction on leaving view.
 */
#include "GameobjectDestroy.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void GameobjectDestroy::leftView() { object().scene().destroy(&object()); }

}  // namespace roket

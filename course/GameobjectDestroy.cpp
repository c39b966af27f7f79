#include "GameobjectDestroy.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace roket {

void GameobjectDestroy::leftView() { object().scene().destroy(&object()); }

}  // namespace roket

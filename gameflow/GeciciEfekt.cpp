/*
 * Publishes `Bitir` by name in the operation table; calling it has the scene destroy this object.
 */
#include "GeciciEfekt.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void GeciciEfekt::Bitir() { object().scene().destroy(&object()); }

const OperationTable* GeciciEfekt::operations() const {
    static const Operations<GeciciEfekt> ops{
        {"Bitir", &GeciciEfekt::Bitir},
    };
    return &ops;
}

}  // namespace roket

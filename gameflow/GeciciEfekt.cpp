#include "GeciciEfekt.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

void GeciciEfekt::Bitir() { object().scene().destroy(&object()); }

bool GeciciEfekt::invoke(std::string_view name) {
    if (name != "Bitir") return false;
    Bitir();
    return true;
}

}  // namespace roket

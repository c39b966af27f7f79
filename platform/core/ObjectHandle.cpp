/*
 * Keeps an object as its id and a weak link to its registry, and looks the id up at each read, so
 * no raw pointer is left to dangle.
 */
#include "platform/core/ObjectHandle.h"

#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"

namespace roket {

ObjectHandle::ObjectHandle(const SceneObject* object) {
    if (!object) return;
    id_ = object->id();
    registry_ = object->registry();
}

SceneObject* ObjectHandle::get() const {
    if (id_ == 0) return nullptr;
    const std::shared_ptr<ObjectRegistry> registry = registry_.lock();
    if (!registry) return nullptr;
    auto it = registry->live.find(id_);
    SceneObject* o = it == registry->live.end() ? nullptr : it->second;
    // A destroyed object stays registered until it is deleted, so its flag decides as well.
    return (o && !o->destroyPending()) ? o : nullptr;
}

}  // namespace roket

#include "platform/core/ObjectHandle.h"

#include "platform/core/SceneObject.h"

namespace roket {

SceneObject* findLiveObject(std::uint64_t id);

ObjectHandle::ObjectHandle(const SceneObject* object) : id_(object ? object->id() : 0) {}

SceneObject* ObjectHandle::get() const {
    if (id_ == 0) return nullptr;
    SceneObject* o = findLiveObject(id_);
    return (o && !o->destroyPending()) ? o : nullptr;
}

}  // namespace roket

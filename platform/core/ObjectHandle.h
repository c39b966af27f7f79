#pragma once
// A reference to a scene object that may outlive it: reads as empty once the object has been
// destroyed or its scene unloaded. Used for class-wide values that hold placed copies.
#include <cstdint>

namespace roket {

class SceneObject;
class Engine;

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const SceneObject* object);  // NOLINT(google-explicit-constructor)
    SceneObject* get() const;                 // nullptr when gone
    explicit operator bool() const { return get() != nullptr; }
    std::uint64_t id() const { return id_; }
    void reset() { id_ = 0; }

private:
    std::uint64_t id_ = 0;
};

}  // namespace roket

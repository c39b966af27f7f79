#pragma once
// A reference to a scene object that may outlive it: reads as empty once the object has been
// destroyed or its scene unloaded. Used for class-wide values that hold placed copies.
#include <cstdint>
#include <memory>

namespace roket {

class SceneObject;
struct ObjectRegistry;

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const SceneObject* object);  // NOLINT(google-explicit-constructor)
    SceneObject* get() const;                 // nullptr when gone
    explicit operator bool() const { return get() != nullptr; }
    std::uint64_t id() const { return id_; }
    void reset() {
        id_ = 0;
        registry_.reset();
    }

private:
    std::uint64_t id_ = 0;
    // The engine's live objects, looked up at each read; empty once that engine is gone.
    std::weak_ptr<ObjectRegistry> registry_;
};

}  // namespace roket

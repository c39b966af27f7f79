#pragma once
// Base of everything attached to a scene object: scripts, physics bodies, renderers, UI.
#include <string>

namespace roket {

class SceneObject;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *owner_; }
    // Called by SceneObject when the component is attached.
    virtual void attached() {}
    // Called just before the object is removed from its scene.
    virtual void detaching() {}
    // Called when code moved, turned or scaled the object (not when physics did).
    virtual void placementChanged() {}
    // Called when the object's active-in-scene state may have changed.
    virtual void activationChanged() {}

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace roket

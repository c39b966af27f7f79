#pragma once
// Base class of the game's scripts.
//
// Lifecycle (all hooks optional, all on the main thread):
//   created()          once, when the object is first active in a loaded scene: at scene load,
//                      on its first activation, or inside the call that places a template copy.
//   beforeFirstFrame() once, before the script's first perFrame() or physicsStep(); run at step 2
//                      of the frame after the script was created.
//   physicsStep()      once per fixed physics step (0.02 s of scaled time), before the world step.
//   triggerContact()   after the world step, once when a trigger overlap with `other` begins.
//   perFrame()         once per frame, also at time scale 0.
//   afterFrame()       once per frame, after every perFrame() and the animators.
//   leftView()         when the object's renderer goes from seen by a camera to seen by none.
// Only scripts on objects active in the scene receive hooks, in scene-object order, then
// component order.
//
// What a hook may do: destroy objects, place template copies and load scenes. All three are
// deferred: destroyed objects stop receiving hooks at once and are removed at the end of the
// physics step or frame; copies receive their first per-frame hooks from the next frame; a scene
// load happens at the end of the frame. A hook must not keep raw pointers to objects across a
// scene load (use ObjectHandle for values that outlive a scene).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Operations.h"

namespace roket {

class Engine;
class SceneObject;

class Script : public Component {
public:
    // The class name, as used by scenarios, buttons and the state dump.
    virtual const char* className() const = 0;

    virtual void created() {}
    virtual void beforeFirstFrame() {}
    virtual void physicsStep() {}
    virtual void triggerContact(SceneObject& /*other*/) {}
    virtual void perFrame() {}
    virtual void afterFrame() {}
    virtual void leftView() {}

    // The class's public operations, declared once (see Operations.h); none by default.
    virtual const OperationTable* operations() const { return nullptr; }

    // Calls the public operation `name` (a button, an animation event, a scenario's `call`).
    // Returns false when the class has no such operation.
    virtual bool invoke(std::string_view name) {
        const OperationTable* ops = operations();
        return ops && ops->call(*this, name);
    }
    // Whether invoke(name) would find an operation: checked when a button is bound.
    virtual bool hasOperation(std::string_view name) const {
        const OperationTable* ops = operations();
        return ops && ops->has(name);
    }

    Engine& engine() const;

private:
    friend class Engine;
    friend class Scene;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace roket

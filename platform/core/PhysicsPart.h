#pragma once
// What the engine and the scene ask of the physics part (platform/physics), which implements it:
// one world per scene, stepped at the fixed rate.
#include <memory>

namespace roket {

class PhysicsWorld;
class Scene;

class SceneSimulation {
public:
    virtual ~SceneSimulation() = default;
    // One fixed step.
    virtual void step(float dt) = 0;
    // Reports the contacts that began during the last step to the scripts.
    virtual void deliverContacts() = 0;
};

// A scene's world: owned as a simulation, handed out to scripts as itself.
struct ScenePhysics {
    std::unique_ptr<SceneSimulation> simulation;
    PhysicsWorld* world = nullptr;
};
ScenePhysics makeScenePhysics(Scene& scene);

}  // namespace roket

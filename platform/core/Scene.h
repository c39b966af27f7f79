#pragma once
// A loaded scene: its objects in scene order, its templates and its physics world.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace roket {

class Engine;
class PhysicsWorld;
class SceneObject;
class SceneSimulation;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    PhysicsWorld& physics() const { return *physics_; }
    // The same world as the engine steps it.
    SceneSimulation& simulation() const { return *simulation_; }

    // Builds a new object at the end of the scene order. Used while a scene is built.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Places a copy of a template at (x, y, 0) with no rotation; runs its "created" hooks at once
    // when the scene is already running and the copy is active.
    SceneObject& instantiate(const Template& t, Vec2 position);
    // Marks the object (and its children) for removal at the next flush point.
    void destroy(SceneObject* object);

    void addTemplate(Template t);
    const Template* findTemplate(const std::string& name) const;

    // The first object of that name in scene order, or nullptr.
    SceneObject* find(const std::string& name) const;
    // Stable snapshot of the scene order (objects removed later stay valid until the flush).
    const std::vector<SceneObject*>& objects() const { return order_; }

    // Removes destroyed objects. Called by the engine at its flush points.
    void flushDestroyed();
    bool running() const { return running_; }

private:
    friend class Engine;
    friend class SceneObject;
    void objectActivated(SceneObject& object);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::unique_ptr<SceneSimulation> simulation_;  // owns the world
    PhysicsWorld* physics_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> order_;
    std::map<std::string, Template> templates_;
    bool running_ = false;
    bool anyDestroyed_ = false;
};

}  // namespace roket

/*
 * Owns a scene's objects and keeps a second list of them in scene order, where a new child goes
 * behind its parent's subtree. Removal takes two stages: destroy() only marks a subtree, and
 * flushDestroyed() later detaches the components and frees the objects, so pointers taken from the
 * order list stay good until that flush. Template copies are created, built, placed and only then
 * given to the engine for their hooks.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PhysicsPart.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace roket {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {
    // Done in the body so that every member is initialised before the scene is handed out.
    ScenePhysics made = makeScenePhysics(*this);
    simulation_ = std::move(made.simulation);
    physics_ = made.world;
}

Scene::~Scene() {
    // Components detach while the physics world still exists.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        for (auto& c : (*it)->components_) c->detaching();
    // Deleting the objects also takes them out of the engine's registry, so handles to them read
    // as empty from here on.
    owned_.clear();
    order_.clear();
    simulation_.reset();
    physics_ = nullptr;
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    // Ids never repeat within an engine, and a handle reads only its own engine's objects, so a
    // handle never mistakes a new object for an old one.
    owned_.push_back(
        std::make_unique<SceneObject>(*this, std::move(name), engine_->objectRegistry()->nextId++));
    SceneObject& o = *owned_.back();
    if (parent) {
        // Children follow their parent's subtree in scene order.
        o.setParent(parent);
        // With the order A, B, C and B a child of A, a new child D of A skips B and stops at C,
        // giving A, B, D, C.
        auto last = std::find(order_.begin(), order_.end(), parent);
        auto isInside = [parent](SceneObject* x) {
            for (SceneObject* p = x->parent(); p; p = p->parent())
                if (p == parent) return true;
            return false;
        };
        if (last != order_.end()) {
            ++last;
            while (last != order_.end() && isInside(*last)) ++last;
        }
        order_.insert(last, &o);
    } else {
        order_.push_back(&o);
    }
    return o;
}

SceneObject& Scene::instantiate(const Template& t, Vec2 position) {
    SceneObject& root = create(t.name);
    root.setTemplateName(t.name);
    if (t.build) t.build(root);
    // Set after the build step, so it overrides a position or rotation the recipe gave the root,
    // and before the hooks, so they see the final place.
    root.setPosition({position.x, position.y, 0.0f});
    root.setRotation(0.0f);
    if (running_) engine_->runCreatedFor(root);
    return root;
}

void Scene::destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // Marked before the children are visited; the test above then makes a second call on the same
    // object do nothing.
    object->destroyPending_ = true;
    anyDestroyed_ = true;
    for (SceneObject* child : object->children_) destroy(child);
}

void Scene::addTemplate(Template t) {
    std::string key = t.name;
    // A template with a name already in use replaces the earlier one in place, so a pointer from
    // findTemplate() then shows the new recipe.
    templates_[key] = std::move(t);
}

const Template* Scene::findTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

SceneObject* Scene::find(const std::string& name) const {
    for (SceneObject* o : order_)
        if (o->name() == name && !o->destroyPending()) return o;
    return nullptr;
}

void Scene::flushDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (SceneObject* o : order_)
        if (o->destroyPending_)
            for (auto& c : o->components_) c->detaching();
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [](SceneObject* o) { return o->destroyPending_; }),
        order_.end());
    // Takes the object out of its surviving parent's child list, which would otherwise hold a
    // pointer to freed memory. When the parent goes too, there is nothing to tidy.
    for (auto& o : owned_)
        if (o->destroyPending_ && o->parent_ && !o->parent_->destroyPending_) o->setParent(nullptr);
    owned_.erase(
        std::remove_if(owned_.begin(), owned_.end(), [](const auto& o) { return o->destroyPending_; }),
        owned_.end());
}

void Scene::objectActivated(SceneObject& object) {
    std::vector<SceneObject*> subtree{&object};
    // The list grows while it is walked, hence an index: push_back may move the elements and would
    // invalidate an iterator.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children()) subtree.push_back(c);
    for (SceneObject* o : subtree)
        for (auto& c : o->components_) c->activationChanged();
    // Runs for switching off as well as on; the components hear of both, but only an object now
    // active with all its ancestors goes on to the hooks.
    if (running_ && object.activeInScene()) engine_->runCreatedFor(object);
}

}  // namespace roket

#pragma once
// A scene object: name, tag, own active flag, optional parent, placement and components.
//
// Placement is local to the parent: world position = parent's world position + the parent's
// world scale (x, y) times the local position, rotated by the parent's world rotation.
// An object is active in the scene when its own flag and every ancestor's flag are set.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace roket {

class Animator;
class Camera;
class Component;
struct ObjectRegistry;
class Scene;
class Script;
class SpriteRenderer;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, std::uint64_t id);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    // The template this object was copied from, empty for objects built with the scene.
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string t) { templateName_ = std::move(t); }
    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }

    // Own active flag, and the flag combined with every ancestor's.
    bool activeSelf() const { return active_; }
    bool activeInScene() const;
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent);  // keeps the local placement
    const std::vector<SceneObject*>& children() const { return children_; }

    // Local placement.
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        scale_ = s;
        placementChanged();
    }

    // World placement.
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition2D(Vec2 p) { setPosition({p.x, p.y, 0.0f}); }
    float rotation() const;
    void setRotation(float degrees);
    Vec3 worldScale() const;
    Vec2 up() const;  // the object's upward axis in the world

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hot lookups of every frame, kept as components are attached.
    const std::vector<Script*>& scripts() const { return scripts_; }
    SpriteRenderer* sprite() const { return sprite_; }
    Animator* animator() const { return animator_; }
    Camera* camera() const { return camera_; }

    bool destroyPending() const { return destroyPending_; }
    // The live objects of this object's engine (for handles).
    const std::shared_ptr<ObjectRegistry>& registry() const { return registry_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void placementChanged();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    std::uint64_t id_;
    std::shared_ptr<ObjectRegistry> registry_;
    bool active_ = true;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 position_{};
    float rotation_ = 0.0f;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Script*> scripts_;
    SpriteRenderer* sprite_ = nullptr;
    Animator* animator_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace roket

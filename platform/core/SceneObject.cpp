/*
 * Stores placement relative to the parent and works out world values on demand by walking up the
 * parent chain, so moving a parent needs no rewriting of its descendants' numbers. World setters
 * run the same sum backwards to find the local value, and placement setters then notify the
 * components of the whole subtree. The constructor enters the object in the engine's registry and
 * the destructor removes it, so ObjectHandle can find it by id only while it exists.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/DrawingPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"

namespace roket {

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), registry_(scene.engine().objectRegistry()) {
    registry_->live[id_] = this;
}

SceneObject::~SceneObject() { registry_->live.erase(id_); }

bool SceneObject::activeInScene() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    // An unchanged flag returns early, so components are told only of real changes.
    if (active_ == active) return;
    active_ = active;
    scene_->objectActivated(*this);
}

// The new parent must not be this object or one of its descendants, since the walks up the chain
// end only at an object without a parent. Null makes it a root, and its local numbers then read as
// world values.
void SceneObject::setParent(SceneObject* parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void SceneObject::setLocalPosition(Vec3 p) {
    position_ = p;
    placementChanged();
}

Vec3 SceneObject::position() const {
    if (!parent_) return position_;
    const Vec3 pp = parent_->position();
    const Vec3 ps = parent_->worldScale();
    // Scale comes before rotation. With the parent at (10, 0), scaled by 2 and turned 90 degrees,
    // local (1, 0) becomes (2, 0), then (0, 2), and ends at (10, 2).
    const Vec2 local = rotate({position_.x * ps.x, position_.y * ps.y}, parent_->rotation());
    return {pp.x + local.x, pp.y + local.y, pp.z + position_.z * ps.z};
}

void SceneObject::setPosition(Vec3 p) {
    if (!parent_) {
        position_ = p;
    } else {
        const Vec3 pp = parent_->position();
        const Vec3 ps = parent_->worldScale();
        // Undoes position() in reverse order: the offset (0, 2) turned by -90 degrees is (2, 0),
        // and divided by the scale 2 it gives local (1, 0).
        const Vec2 local = rotate({p.x - pp.x, p.y - pp.y}, -parent_->rotation());
        // On an axis where the parent's scale is zero, every local value lands on the parent, so 0
        // is stored instead of dividing.
        position_ = {ps.x != 0.0f ? local.x / ps.x : 0.0f, ps.y != 0.0f ? local.y / ps.y : 0.0f,
                     ps.z != 0.0f ? (p.z - pp.z) / ps.z : 0.0f};
    }
    placementChanged();
}

// Angles simply add up and are not wrapped: 350 under a parent at 20 reads as 370.
float SceneObject::rotation() const { return parent_ ? parent_->rotation() + rotation_ : rotation_; }

void SceneObject::setRotation(float degrees) {
    rotation_ = parent_ ? degrees - parent_->rotation() : degrees;
    placementChanged();
}

Vec3 SceneObject::worldScale() const {
    if (!parent_) return scale_;
    const Vec3 ps = parent_->worldScale();
    return {ps.x * scale_.x, ps.y * scale_.y, ps.z * scale_.z};
}

Vec2 SceneObject::up() const { return rotate({0.0f, 1.0f}, rotation()); }

void SceneObject::attach(std::unique_ptr<Component> c) {
    // Set first, and attached() called last, so that the component has its owner and is already in
    // the lists when that hook runs.
    c->owner_ = this;
    if (auto* s = dynamic_cast<Script*>(c.get())) scripts_.push_back(s);
    // The first component of each kind keeps the slot; later ones are still found in components_.
    if (!sprite_) sprite_ = asSpriteRenderer(c.get());
    if (!animator_) animator_ = dynamic_cast<Animator*>(c.get());
    if (!camera_) camera_ = asCamera(c.get());
    components_.push_back(std::move(c));
    components_.back()->attached();
}

void SceneObject::placementChanged() {
    for (auto& c : components_) c->placementChanged();
    for (SceneObject* child : children_) child->placementChanged();
}

}  // namespace roket

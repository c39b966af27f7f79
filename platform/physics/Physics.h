#pragma once
// 2D physics on Box2D: bodies, colliders with layers, trigger contacts and ray casts.
//
// Units are the scene's world units. A force added to a body acts during the next physics step
// only. Trigger contacts are reported once per new overlap (at least one of the two colliders a
// trigger) to the scripts of both objects, after the world step: first to the older object (the
// one made first), then to the other. A pair is not reported to anyone once either object is
// destroyed, also when that happened earlier in the same delivery, so a coin destroyed by the
// first report is counted once even when it touched two colliders of the climber.
//
// Defaults kept simple for a game where everything the climber meets is a trigger:
// - a collider on an object without a PhysicsBody gets a static body of its own that follows the
//   object's world placement (so the ladders on the children of a placed rocket copy sit where the
//   children are); such a collider never touches the body of its own ancestors or descendants;
// - solid colliders of two dynamic bodies pass through each other (no collision response); dynamic
//   bodies do rest on static and kinematic solid colliders;
// - bodies never sleep, so a trigger placed onto a resting body is still noticed;
// - collider sizes and offsets follow the object's world scale (sizes by absolute value, offsets
//   mirrored with the scale); a circle's radius follows the larger of |scale x| and |scale y|.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PhysicsPart.h"

class b2Body;
class b2Fixture;
class b2World;

namespace roket {

class PhysicsWorld;
class Scene;
class SceneObject;

using LayerMask = std::uint32_t;
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

class PhysicsBody : public Component {
public:
    enum class Type { Dynamic, Kinematic, Static };
    explicit PhysicsBody(Type type = Type::Dynamic) : type_(type) {}
    ~PhysicsBody() override;

    Type type() const { return type_; }
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    float mass() const { return mass_; }
    void setMass(float m);
    // Acts during the next physics step only (not an impulse).
    void addForce(Vec2 force) { pendingForce_ = pendingForce_ + force; }
    Vec2 pendingForce() const { return pendingForce_; }
    void setFixedRotation(bool f);

    // Placement at the last two physics states, for smooth drawing between steps.
    Vec2 previousPosition() const { return previous_; }

    void attached() override;
    void detaching() override;
    void placementChanged() override;
    void activationChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void release();
    void updateMass();
    void teleport();

    Type type_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 velocity_{};  // kept while no Box2D body exists
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    bool fixedRotation_ = true;
    Vec2 pendingForce_{};
    Vec2 previous_{};
    bool writingBack_ = false;
};

class Collider : public Component {
public:
    enum class Shape { Box, Circle };
    static std::unique_ptr<Collider> box(float width, float height, Vec2 offset = {});
    static std::unique_ptr<Collider> circle(float radius, Vec2 offset = {});
    Collider(Shape shape, Vec2 size, Vec2 offset) : shape_(shape), size_(size), offset_(offset) {}
    ~Collider() override;

    Shape shape() const { return shape_; }
    Vec2 size() const { return size_; }  // box: width, height; circle: radius in x
    Vec2 offset() const { return offset_; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0-31; others are logged and put on layer 0
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);

    void attached() override;
    void detaching() override;
    void placementChanged() override;
    void activationChanged() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    // The shape in body coordinates, after the object's world scale.
    struct Geometry {
        Vec2 centre{};
        Vec2 halfSize{};      // box
        float radius = 0.0f;  // circle
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    Geometry computeGeometry() const;
    void build();
    void release();
    void dropFixture();
    void refreshGeometry();
    void followObject();

    Shape shape_;
    Vec2 size_;
    Vec2 offset_;
    int layer_ = 0;
    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when the object has no PhysicsBody
    Geometry geometry_{};
};

class PhysicsWorld : public SceneSimulation {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g);

    // One fixed step: pending forces, the Box2D step, placement written back to the objects.
    void step(float dt) override;
    // Reports the trigger overlaps that began during the last step to the scripts of both objects.
    void deliverContacts() override;
    // True when the segment from `origin` along `direction` (normalised here) of `length` meets
    // any collider, trigger or not, of an object not destroyed, on `mask`, including one that
    // contains the origin. Colliders of inactive objects are not there.
    bool rayCast(Vec2 origin, Vec2 direction, float length, LayerMask mask) const;

    b2World* world() const { return world_.get(); }

private:
    friend class PhysicsBody;
    friend class Collider;
    // Catches up with what changed without a notification: scale, parenting, active state.
    void syncPlacements();
    void logWarning(const char* message) const;

    Scene& scene_;
    Vec2 gravity_{0.0f, -9.81f};
    std::unique_ptr<b2World> world_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace roket

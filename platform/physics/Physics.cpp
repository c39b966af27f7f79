#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"

namespace roket {

namespace {

constexpr const char* kSubsystem = "physics";
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Box2D cannot handle shapes without area; a collider scaled to nothing keeps this much.
constexpr float kMinimumExtent = 0.0005f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Box2D offers user data only through non-const accessors.
Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A body made for a lone collider carries no PhysicsBody in its user data.
bool isOwnBody(const b2Body* b) { return const_cast<b2Body*>(b)->GetUserData().pointer == 0; }

bool isAncestor(const SceneObject* ancestor, const SceneObject* o) {
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

b2BodyType b2TypeOf(PhysicsBody::Type t) {
    switch (t) {
        case PhysicsBody::Type::Dynamic:
            return b2_dynamicBody;
        case PhysicsBody::Type::Kinematic:
            return b2_kinematicBody;
        case PhysicsBody::Type::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Moves a body to the object's world placement; true when it actually moved.
bool placeBody(b2Body* body, const SceneObject& o) {
    const Vec3 p = o.position();
    const float angle = o.rotation() * kDegreesToRadians;
    const b2Vec2 at{p.x, p.y};
    if (body->GetPosition() == at && body->GetAngle() == angle) return false;
    body->SetTransform(at, angle);
    return true;
}

void matchActive(b2Body* body, const SceneObject& o) {
    const bool active = o.activeInScene();
    if (body->IsEnabled() != active) body->SetEnabled(active);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The world's bookkeeping and its Box2D callbacks. The callbacks only record: nothing is created,
// destroyed or moved while Box2D is inside a step.

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct Begun {
        ObjectHandle a;
        ObjectHandle b;
    };
    std::vector<PhysicsBody*> bodies;  // in the order they were attached
    std::vector<Collider*> colliders;  // likewise
    std::vector<Begun> begun;          // trigger overlaps that began since the last delivery

    void BeginContact(b2Contact* contact) override {
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        const Collider* ca = colliderOf(fa);
        const Collider* cb = colliderOf(fb);
        if (!ca || !cb) return;
        begun.push_back({ObjectHandle(&ca->object()), ObjectHandle(&cb->object())});
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (contact->GetFixtureA()->GetBody()->GetType() == b2_dynamicBody &&
            contact->GetFixtureB()->GetBody()->GetType() == b2_dynamicBody)
            contact->SetEnabled(false);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
        // A lone collider on a child stands for a part of its parent: the two never touch.
        if (!isOwnBody(fa->GetBody()) && !isOwnBody(fb->GetBody())) return true;
        const Collider* ca = colliderOf(fa);
        const Collider* cb = colliderOf(fb);
        if (!ca || !cb) return true;
        const SceneObject* oa = &ca->object();
        const SceneObject* ob = &cb->object();
        return !isAncestor(oa, ob) && !isAncestor(ob, oa);
    }
};

// ---------------------------------------------------------------------------------------------
// PhysicsBody

PhysicsBody::~PhysicsBody() { release(); }

Vec2 PhysicsBody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void PhysicsBody::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

void PhysicsBody::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) body_->SetGravityScale(g);
}

void PhysicsBody::setMass(float m) {
    if (!(m > 0.0f)) {
        if (world_) world_->logWarning("a body's mass must be above 0; the mass is kept");
        return;
    }
    mass_ = m;
    updateMass();
}

void PhysicsBody::setFixedRotation(bool f) {
    fixedRotation_ = f;
    if (body_) {
        body_->SetFixedRotation(f);
        updateMass();
    }
}

void PhysicsBody::attached() {
    world_ = &object().scene().physics();
    world_->impl_->bodies.push_back(this);

    const SceneObject& o = object();
    const Vec3 p = o.position();
    b2BodyDef def;
    def.type = b2TypeOf(type_);
    def.position = {p.x, p.y};
    def.angle = o.rotation() * kDegreesToRadians;
    def.linearVelocity = toB2(velocity_);
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    def.allowSleep = false;
    def.enabled = o.activeInScene();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world_->CreateBody(&def);
    previous_ = {p.x, p.y};
    if (!body_) {
        world_->logWarning("a body could not be made while the world was stepping");
        return;
    }
    // Colliders attached before the body move over to it.
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->world_)
            collider->build();
    updateMass();
}

void PhysicsBody::detaching() { release(); }

void PhysicsBody::release() {
    if (!world_) return;
    auto& list = world_->impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (body_) {
        // The fixtures go with the body; their colliders must not hold on to them.
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
            if (Collider* c = colliderOf(f)) c->fixture_ = nullptr;
        if (world_->world_->IsLocked()) {
            // Cannot happen from the game's hooks: a debug build stops here; a release build leaves a
            // body that reports nothing.
            assert(!"a body was removed while the world was stepping");
            world_->logWarning("a body was removed while the world was stepping");
            body_->GetUserData().pointer = 0;
            for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
        } else {
            world_->world_->DestroyBody(body_);
        }
        body_ = nullptr;
    }
    world_ = nullptr;
}

void PhysicsBody::updateMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    float area = 0.0f;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData unit;
        f->GetShape()->ComputeMass(&unit, 1.0f);
        area += unit.mass;
    }
    if (area > 0.0f) {
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(mass_ / area);
        body_->ResetMassData();
    } else {
        b2MassData data;
        data.mass = mass_;
        data.center = {0.0f, 0.0f};
        data.I = 0.0f;
        body_->SetMassData(&data);
    }
}

void PhysicsBody::teleport() {
    if (!body_ || world_->world_->IsLocked()) return;
    const b2Vec2 before = body_->GetPosition();
    placeBody(body_, object());
    // A move made by code is a jump, not motion to smooth over; a turn alone keeps the smoothing.
    if (!(body_->GetPosition() == before)) previous_ = fromB2(body_->GetPosition());
}

void PhysicsBody::placementChanged() {
    if (writingBack_) return;
    teleport();
}

void PhysicsBody::activationChanged() {
    if (!body_ || world_->world_->IsLocked()) return;
    matchActive(body_, object());
}

// ---------------------------------------------------------------------------------------------
// Collider

std::unique_ptr<Collider> Collider::box(float width, float height, Vec2 offset) {
    return std::make_unique<Collider>(Shape::Box, Vec2{width, height}, offset);
}

std::unique_ptr<Collider> Collider::circle(float radius, Vec2 offset) {
    return std::make_unique<Collider>(Shape::Circle, Vec2{radius, radius}, offset);
}

Collider::~Collider() { release(); }

void Collider::setLayer(int layer) {
    // Checked again when attached: before that there is no log to tell.
    if ((layer < 0 || layer > 31) && world_) {
        world_->logWarning(("layer " + std::to_string(layer) + " is not 0-31; using 0").c_str());
        layer = 0;
    }
    layer_ = layer;
}

void Collider::setTrigger(bool t) {
    trigger_ = t;
    if (fixture_) fixture_->SetSensor(t);
}

Collider::Geometry Collider::computeGeometry() const {
    const Vec3 s = object().worldScale();
    Geometry g;
    g.centre = {offset_.x * s.x, offset_.y * s.y};
    if (shape_ == Shape::Box) {
        g.halfSize = {std::max(std::fabs(size_.x * s.x) * 0.5f, kMinimumExtent),
                      std::max(std::fabs(size_.y * s.y) * 0.5f, kMinimumExtent)};
    } else {
        g.radius = std::max(std::fabs(size_.x) * std::max(std::fabs(s.x), std::fabs(s.y)), kMinimumExtent);
    }
    return g;
}

void Collider::attached() {
    world_ = &object().scene().physics();
    world_->impl_->colliders.push_back(this);
    if (layer_ < 0 || layer_ > 31) setLayer(layer_);
    build();
}

void Collider::build() {
    dropFixture();
    b2World& w = *world_->world_;
    if (w.IsLocked()) {
        world_->logWarning("a collider could not be made while the world was stepping");
        return;
    }
    const SceneObject& o = object();
    PhysicsBody* owner = o.get<PhysicsBody>();
    b2Body* body = owner ? owner->body_ : nullptr;
    if (!body) {
        const Vec3 p = o.position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = o.rotation() * kDegreesToRadians;
        def.enabled = o.activeInScene();
        ownBody_ = w.CreateBody(&def);
        body = ownBody_;
    }

    geometry_ = computeGeometry();
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape_ == Shape::Box) {
        polygon.SetAsBox(geometry_.halfSize.x, geometry_.halfSize.y, toB2(geometry_.centre), 0.0f);
        def.shape = &polygon;
    } else {
        circle.m_p = toB2(geometry_.centre);
        circle.m_radius = geometry_.radius;
        def.shape = &circle;
    }
    def.isSensor = trigger_;
    def.density = 0.0f;  // the body's mass is set from PhysicsBody::mass()
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&def);
    if (owner) owner->updateMass();
}

void Collider::dropFixture() {
    if (!world_) return;
    b2World& w = *world_->world_;
    if (w.IsLocked()) {
        // Cannot happen from the game's hooks: a debug build stops here; a release build leaves a
        // shape that reports nothing.
        assert(!"a collider was removed while the world was stepping");
        if (fixture_) {
            world_->logWarning("a collider was removed while the world was stepping");
            fixture_->GetUserData().pointer = 0;
        }
        ownBody_ = nullptr;
        fixture_ = nullptr;
        return;
    }
    if (ownBody_) {
        w.DestroyBody(ownBody_);  // takes the fixture with it
    } else if (fixture_) {
        b2Body* body = fixture_->GetBody();
        body->DestroyFixture(fixture_);
        if (!isOwnBody(body)) reinterpret_cast<PhysicsBody*>(body->GetUserData().pointer)->updateMass();
    }
    ownBody_ = nullptr;
    fixture_ = nullptr;
}

void Collider::detaching() { release(); }

void Collider::release() {
    if (!world_) return;
    dropFixture();
    auto& list = world_->impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    world_ = nullptr;
}

void Collider::refreshGeometry() {
    if (!fixture_) return;
    const Geometry g = computeGeometry();
    if (g == geometry_) return;
    geometry_ = g;
    // Reshaped in place: the fixture keeps its contacts, so an overlap that goes on is not
    // reported again.
    b2Shape* shape = fixture_->GetShape();
    if (shape_ == Shape::Box) {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.halfSize.x, g.halfSize.y, toB2(g.centre), 0.0f);
    } else {
        shape->m_radius = g.radius;
        static_cast<b2CircleShape*>(shape)->m_p = toB2(g.centre);
    }
    b2Body* body = fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase bounds
    if (!isOwnBody(body)) reinterpret_cast<PhysicsBody*>(body->GetUserData().pointer)->updateMass();
}

void Collider::followObject() {
    if (!ownBody_) return;
    placeBody(ownBody_, object());
}

void Collider::placementChanged() {
    if (!world_ || world_->world_->IsLocked()) return;
    refreshGeometry();
    followObject();
}

void Collider::activationChanged() {
    if (!ownBody_ || world_->world_->IsLocked()) return;
    matchActive(ownBody_, object());
}

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(toB2(gravity_))), impl_(std::make_unique<Impl>()) {
    world_->SetContactListener(impl_.get());
    world_->SetContactFilter(impl_.get());
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (a scene torn down in any order) must not touch it again.
    for (PhysicsBody* b : impl_->bodies) {
        b->body_ = nullptr;
        b->world_ = nullptr;
    }
    for (Collider* c : impl_->colliders) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->world_ = nullptr;
    }
    world_.reset();
}

void PhysicsWorld::setGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(toB2(g));
}

void PhysicsWorld::logWarning(const char* message) const {
    scene_.engine().log().warning(kSubsystem, message);
}

void PhysicsWorld::syncPlacements() {
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i) {
        PhysicsBody* b = impl_->bodies[i];
        if (b->body_) matchActive(b->body_, b->object());
    }
    for (std::size_t i = 0; i < impl_->colliders.size(); ++i) {
        Collider* c = impl_->colliders[i];
        c->refreshGeometry();
        if (c->ownBody_) {
            matchActive(c->ownBody_, c->object());
            c->followObject();
        }
    }
}

void PhysicsWorld::step(float dt) {
    if (world_->IsLocked()) return;
    syncPlacements();
    for (PhysicsBody* b : impl_->bodies) {
        const Vec2 force = b->pendingForce_;
        b->pendingForce_ = {};
        if (!b->body_ || !b->body_->IsEnabled()) continue;
        b->previous_ = fromB2(b->body_->GetPosition());
        if (force.x != 0.0f || force.y != 0.0f) b->body_->ApplyForceToCenter(toB2(force), true);
    }

    world_->Step(dt, kVelocityIterations, kPositionIterations);

    // Writing back moves children too, which may reach other components' hooks: index, don't iterate.
    for (std::size_t i = 0; i < impl_->bodies.size(); ++i) {
        PhysicsBody* b = impl_->bodies[i];
        if (!b->body_ || !b->body_->IsEnabled() || b->body_->GetType() == b2_staticBody) continue;
        SceneObject& o = b->object();
        const b2Vec2 at = b->body_->GetPosition();
        const Vec3 current = o.position();
        b->writingBack_ = true;
        if (current.x != at.x || current.y != at.y) o.setPosition({at.x, at.y, current.z});
        if (!b->fixedRotation_) {
            const float degrees = b->body_->GetAngle() / kDegreesToRadians;
            if (degrees != o.rotation()) o.setRotation(degrees);
        }
        b->writingBack_ = false;
    }
}

void PhysicsWorld::deliverContacts() {
    std::vector<Impl::Begun> begun;
    begun.swap(impl_->begun);
    auto report = [](SceneObject& self, SceneObject& other) {
        // Scripts may add components while they are told: look at the list as it was.
        const std::size_t count = self.components().size();
        for (std::size_t i = 0; i < count && i < self.components().size(); ++i) {
            if (self.destroyPending() || other.destroyPending() || !self.activeInScene()) return;
            if (auto* s = dynamic_cast<Script*>(self.components()[i].get())) s->triggerContact(other);
        }
    };
    for (const auto& pair : begun) {
        SceneObject* a = pair.a.get();
        SceneObject* b = pair.b.get();
        if (!a || !b) continue;
        // Box2D's choice of which fixture comes first is its own; the older object hears first.
        if (b->id() < a->id()) std::swap(a, b);
        report(*a, *b);
        report(*b, *a);
    }
}

bool PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float length, LayerMask mask) const {
    auto counts = [mask](const b2Fixture* f) {
        const Collider* c = colliderOf(f);
        return c && (mask & layerBit(c->layer())) != 0 && !c->object().destroyPending();
    };

    // Box2D's ray cast leaves out a shape that contains the origin, so look there first.
    struct AtOrigin : b2QueryCallback {
        b2Vec2 point;
        decltype(counts)& accept;
        bool hit = false;
        AtOrigin(b2Vec2 p, decltype(counts)& a) : point(p), accept(a) {}
        bool ReportFixture(b2Fixture* f) override {
            if (accept(f) && f->TestPoint(point)) {
                hit = true;
                return false;
            }
            return true;
        }
    };
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;  // nowhere in the world
    AtOrigin inside(toB2(origin), counts);
    b2AABB around;
    around.lowerBound = {origin.x - kMinimumExtent, origin.y - kMinimumExtent};
    around.upperBound = {origin.x + kMinimumExtent, origin.y + kMinimumExtent};
    world_->QueryAABB(&inside, around);
    if (inside.hit) return true;

    const float dirLength = direction.length();
    if (!(length > 0.0f) || !(dirLength > 0.0f)) return false;
    const Vec2 end = origin + direction * (length / dirLength);
    // Far from the origin of the world a short ray's end rounds to its start, and Box2D asserts on
    // a ray of no length.
    if (!std::isfinite(end.x) || !std::isfinite(end.y) || toB2(end) == toB2(origin)) return false;

    struct Along : b2RayCastCallback {
        decltype(counts)& accept;
        bool hit = false;
        explicit Along(decltype(counts)& a) : accept(a) {}
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float) override {
            if (!accept(f)) return -1.0f;  // look through it
            hit = true;
            return 0.0f;  // any hit will do
        }
    };
    Along along(counts);
    world_->RayCast(&along, toB2(origin), toB2(end));
    return along.hit;
}

ScenePhysics makeScenePhysics(Scene& scene) {
    auto world = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld* raw = world.get();
    return {std::move(world), raw};
}

}  // namespace roket

#pragma once
// Inside the physics world: the records that pair each physics component with its
// Bullet objects, and the world's state. Only the physics sources include this.
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelHit.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace haulage {

class ConfigurableJoint;
class Rigidbody;
class WheelCollider;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
// The unscaled world frame of a transform.
inline btTransform WorldFrame(const Transform& t) { return ToBt(t.position(), t.rotation()); }

struct BodyRec;
struct ColliderRec;
struct WheelRec;
struct JointRec;

// User pointer of every Bullet collision object and of every collider's shape.
struct ObjInfo {
    BodyRec* body = nullptr;          // the body this object is, or moves with
    ColliderRec* collider = nullptr;  // the collider of a one-shape object or of a shape
};

// The transforms from an object up to (not including) `stop`, with their summed
// versions: a changed link means a re-parenting, a changed sum a movement.
struct Chain {
    enum class Change { None, Moved, Restructured };
    std::vector<const Transform*> nodes;
    std::uint64_t sum = ~0ull;
    bool valid = false;
    Change Check(const Transform* from, const Transform* stop) const;
    void Update(const Transform* from, const Transform* stop);
};

struct ColliderRec final : Transform::Watcher {
    PhysicsWorld::Impl* world = nullptr;
    Collider* c = nullptr;
    std::shared_ptr<detail::Life> life;
    std::uint32_t id = 0;
    bool removed = false;
    std::uint64_t removedAt = 0;
    ObjInfo info;

    BodyRec* body = nullptr;  // the body it is attached to; null: static
    bool placed = false;      // in the world, as its own object or in its body's compound
    bool trigger = false;
    int layer = 0;
    float friction = 0.6f;
    float bounciness = 0.0f;
    ColliderShape desc;
    Vec3 scale{1.0f};
    bool hull = false;  // a triangle mesh built as its convex hull (on a dynamic body)

    std::shared_ptr<const CollisionMesh> meshKeep;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> inner;  // unscaled mesh under a scaling wrapper
    std::unique_ptr<btCollisionShape> shape;
    double volume = 0.0;

    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
    int childIndex = -1;                        // solid attached: index in the compound
    btTransform local = btTransform::getIdentity();  // attached: relative to the body's object frame
    Chain chain;                                      // to the body's transform, or to the root

    // A static collider, once synced, is settled: the step looks at it again only when its
    // transform reports a change (or when colliders' fields or layers were written).
    bool settled = false;
    bool moved = false;           // reported since the last step
    bool broadphaseOnly = false;  // placed static: in the broad phase, not in Bullet's object list
    Transform* watched = nullptr;
    std::size_t slot = 0;  // index in Impl::colliders

    bool Alive() const { return c && life && life->alive; }
    void WorldPoseChanged(Transform&) override;
};

struct WheelRec {
    PhysicsWorld::Impl* world = nullptr;
    WheelCollider* w = nullptr;
    std::shared_ptr<detail::Life> life;
    std::uint32_t id = 0;
    bool removed = false;
    BodyRec* body = nullptr;
    Chain chain;
    btVector3 mountLocal{0, 0, 0};                  // suspension top, body object frame
    btMatrix3x3 basisLocal = btMatrix3x3::getIdentity();  // wheel axes, body object frame
    Vec3 appliedCenter{0.0f};
    bool mountValid = false;

    // Simulation state.
    float omega = 0.0f;        // rad/s
    float spin = 0.0f;         // rad, for the wheel mesh
    float compression = 0.0f;  // m
    float stillTime = 0.0f;    // s spent at a standstill
    // A locked tyre creeping under its curves' extremum: for how long, from what slip, and
    // whether it is held for it.
    float stickTime = 0.0f, stickSlip = 0.0f;
    bool sticking = false;
    bool anchored = false;     // held at a standstill: where the contact was taken
    btVector3 anchorBody{0, 0, 0};    // that contact point on the vehicle, body object frame
    btVector3 anchorGround{0, 0, 0};  // and on the ground (its body's frame, or the world)
    const BodyRec* anchorOn = nullptr;
    bool grounded = false;
    WheelHit hit;
    Collider* hitCollider = nullptr;
    std::shared_ptr<detail::Life> hitLife;

    // Per Bullet step: where the wheel started and how far it has moved since.
    btVector3 mount0{0, 0, 0}, up0{0, 1, 0}, fwd0{0, 0, 1}, right0{1, 0, 0}, heading0{0, 0, 1};
    btVector3 drift{0, 0, 0};
    // Per sub-step: the contact found by the cast, and the suspension's push; past its
    // travel, how deep the wheel sits in its bump stop, the stop's closing speed to reach
    // and the impulse it has taken so far.
    bool contact = false;
    float dist = 0.0f, fs = 0.0f;
    float stopDepth = 0.0f, stopTarget = 0.0f, stopInv = 0.0f, bump = 0.0f;
    btVector3 anchorError{0, 0, 0};  // how far a held contact has crept from its anchor
    btVector3 p{0, 0, 0}, pApp{0, 0, 0}, n{0, 1, 0}, vGround{0, 0, 0};
    BodyRec* ground = nullptr;    // a dynamic body under the wheel: it gets the reaction
    BodyRec* standsOn = nullptr;  // any body under the wheel
    ColliderRec* hitRec = nullptr;
    // Per Bullet step, on triangle meshes: the world bounds of this wheel's ray over the
    // step, and which of the vehicle's gathered triangles lie in them (indices into the
    // vehicle's list; for cast target i, those from castRanges[i].first to .second).
    btVector3 castLo{0, 0, 0}, castHi{0, 0, 0};
    std::vector<int> castTriangles;
    std::vector<std::pair<int, int>> castRanges;
};

struct JointRec {
    PhysicsWorld::Impl* world = nullptr;
    ConfigurableJoint* j = nullptr;
    std::shared_ptr<detail::Life> life;
    std::uint32_t id = 0;
    bool removed = false;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    Rigidbody* connected = nullptr;  // the connected body the constraint was built for
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // The joint's frame on each body, in the bodies' object frames (Bullet wants them
    // about the centres of mass, which may move).
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
    btVector3 comA{0, 0, 0}, comB{0, 0, 0};
};

// A shape a wheel may hit during the current Bullet step.
struct CastTarget {
    const btCollisionObject* object = nullptr;
    BodyRec* body = nullptr;         // a compound body (its children are tested one by one)
    ColliderRec* collider = nullptr; // a one-shape object
    btTransform xf;
    // A triangle mesh: its triangles under the vehicle for the step (in the vehicle's list),
    // in the mesh's unscaled frame; the world-to-mesh transform and the mesh's scale.
    bool mesh = false;
    int firstTriangle = 0, triangleCount = 0;
    btTransform toLocal = btTransform::getIdentity();
    btVector3 scale{1, 1, 1};
};
struct CastTriangle {
    btVector3 v0, v1, v2;
};

struct BodyRec {
    PhysicsWorld::Impl* world = nullptr;
    Rigidbody* rb = nullptr;
    std::shared_ptr<detail::Life> life;
    std::uint32_t id = 0;
    bool removed = false;
    std::uint64_t removedAt = 0;
    ObjInfo info;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> bt;
    bool inWorld = false;
    bool needsReAdd = false;
    bool shapeDirty = true;
    bool massDirty = true;
    bool kinematic = false;  // as Bullet has it
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    std::vector<WheelRec*> wheels;

    Vec3 autoCom{0.0f};                  // object local space
    Vec3 com{0.0f};                      // applied centre of mass, object local space
    btVector3 comOffset{0, 0, 0};        // object frame origin to the centre of mass (scaled)
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};  // per kg, about the automatic centre
    float appliedMass = -1.0f;
    int appliedConstraints = -1;
    float appliedFriction = -1.0f, appliedBounce = -1.0f;
    Chain chain;  // to the root
    int depth = 0;
    int group = 0;
    bool activeBefore = false;

    // Where the body was when the current Bullet step began (before kinematic moves).
    btTransform stepStart = btTransform::getIdentity();
    // Kinematic motion during the current fixed step.
    btTransform kinFrom = btTransform::getIdentity();
    btTransform kinTo = btTransform::getIdentity();
    bool kinMoving = false;
    btVector3 kinLin{0, 0, 0}, kinAng{0, 0, 0};

    // Accumulated by AddForce / AddTorque until the step applies them (world axes).
    btVector3 force{0, 0, 0}, accel{0, 0, 0}, torque{0, 0, 0}, angAccel{0, 0, 0};
    // Velocities just before the last Bullet step (the impact velocities).
    btVector3 preLin{0, 0, 0}, preAng{0, 0, 0}, preCom{0, 0, 0};

    std::vector<CastTarget> castTargets;
    std::vector<CastTriangle> castTriangles;
    btVector3 castLo{0, 0, 0}, castHi{0, 0, 0};  // world bounds the targets were gathered for

    bool Alive() const { return rb && !removed; }
    // World frame of the body's object, from the simulation.
    btTransform ObjectFrame() const {
        btTransform t = bt->getWorldTransform();
        t.setOrigin(t.getOrigin() - t.getBasis() * comOffset);
        return t;
    }
    btTransform StepStartObjectFrame() const {
        btTransform t = stepStart;
        t.setOrigin(t.getOrigin() - t.getBasis() * comOffset);
        return t;
    }
    btTransform ComFrame(const btTransform& object) const {
        btTransform t = object;
        t.setOrigin(object.getOrigin() + object.getBasis() * comOffset);
        return t;
    }
};

// Bullet's dispatcher with the layer matrix on top of its own rules.
class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Which pairs of objects get a broad-phase pair at all.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline ObjInfo* InfoOf(const btCollisionObject* o) { return o ? static_cast<ObjInfo*>(o->getUserPointer()) : nullptr; }

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    physics_detail::Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    physics_detail::PairFilter filter;

    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
    // In the order they came (their ids); null: a removed one's slot, closed up in time.
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
    std::size_t colliderHoles = 0;
    std::vector<physics_detail::ColliderRec*> unsettled;  // looked at every step, in id order
    std::vector<physics_detail::ColliderRec*> moved;      // settled ones whose transform changed
    std::vector<physics_detail::ColliderRec*> removedColliders;
    bool bodyRemoved = false;
    std::uint64_t seenColliderFields = ~0ull, seenLayers = ~0ull;
    std::vector<std::unique_ptr<physics_detail::WheelRec>> wheels;
    std::vector<std::unique_ptr<physics_detail::JointRec>> joints;
    std::vector<std::unique_ptr<physics_detail::BodyRec>> deadBodies;
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> deadColliders;
    std::unordered_map<const Transform*, physics_detail::BodyRec*> bodyAt;
    std::vector<physics_detail::BodyRec*> depthOrder;
    std::vector<physics_detail::BodyRec*> vehicles;

    bool attachDirty = true;   // a body came or went: colliders and wheels look again
    bool groupsDirty = true;
    bool orderDirty = true;
    bool anyRemoved = false;
    bool layersDirty = false;  // the matrix changed: contacts are re-filtered
    bool scanned = false;
    std::uint32_t nextId = 1;
    std::uint64_t gatherSerial = 1;
    float stepDt = 0.02f;

    // --- Contacts (PhysicsWorld_Contacts.cpp) ---------------------------------------
    struct RawContact {
        physics_detail::ColliderRec* a;
        physics_detail::ColliderRec* b;
        btVector3 point;
        btVector3 normalOnB;  // from b towards a
        float distance;
        std::uint64_t entA, entB;
    };
    struct PairKey {
        std::uint64_t a, b;
        bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct TriggerPair {
        PairKey key;
        physics_detail::ColliderRec* a;
        physics_detail::ColliderRec* b;
    };
    std::vector<RawContact> raw;
    std::vector<TriggerPair> triggersNow, triggersPrev;
    std::vector<PairKey> contactsNow, contactsPrev;
    Collision scratch;

    // --- Sync (PhysicsWorld_Sync.cpp) ------------------------------------------------
    void Scan();
    void Sync();
    void TearDownRemoved();
    void SyncCollider(physics_detail::ColliderRec& r);
    void SyncColliders();
    void Settle(physics_detail::ColliderRec& r);
    void Unwatch(physics_detail::ColliderRec& r);
    void AddStatic(btCollisionObject& o);
    void RemoveStatic(btCollisionObject& o);
    void BuildShape(physics_detail::ColliderRec& r);
    void Place(physics_detail::ColliderRec& r);
    void Unplace(physics_detail::ColliderRec& r);
    btTransform ColliderWorldFrame(const physics_detail::ColliderRec& r) const;
    btTransform LocalToBody(const physics_detail::ColliderRec& r) const;
    void SyncWheel(physics_detail::WheelRec& w);
    void SyncBody(physics_detail::BodyRec& b);
    void RebuildCompound(physics_detail::BodyRec& b);
    void ApplyMass(physics_detail::BodyRec& b);
    void ApplyKinematicFlags(physics_detail::BodyRec& b);
    void SyncJoint(physics_detail::JointRec& j);
    void BuildJoint(physics_detail::JointRec& j);
    void DropJoint(physics_detail::JointRec& j);
    void ApplyJointLimits(physics_detail::JointRec& j);
    void BodyPoseIn(physics_detail::BodyRec& b);
    void RecomputeGroups();
    physics_detail::BodyRec* FindBody(const Transform& t) const;
    void SetKinematicPose(float fraction);
    void UpdateAttachedTriggers();
    void WriteBack();
    void FreeDead();

    // --- Stepping (PhysicsWorld.cpp, PhysicsWorld_Wheels.cpp) ------------------------
    void Step(float dt);
    void IntegrateBody(physics_detail::BodyRec& b, float h);
    void StepVehicle(physics_detail::BodyRec& b, float hb, int substeps);
    void PrepareVehicle(physics_detail::BodyRec& b, float hb);
    void WheelContact(physics_detail::BodyRec& b, physics_detail::WheelRec& w, float h, const btVector3& lin0,
                      const btVector3& ang0);
    void WheelTyre(physics_detail::BodyRec& b, physics_detail::WheelRec& w, float h);
    void BumpStops(physics_detail::BodyRec& b, float h);
    void GatherCastTargets(physics_detail::BodyRec& b, const btVector3& lo, const btVector3& hi);
    bool CastWheel(const physics_detail::BodyRec& b, const physics_detail::WheelRec& w, const btVector3& origin,
                   const btVector3& dir, float length, float& dist, btVector3& normal,
                   physics_detail::ColliderRec*& hitCol) const;

    // --- Contacts --------------------------------------------------------------------
    void GatherAndDeliver();
    physics_detail::ColliderRec* Resolve(const physics_detail::ObjInfo* info, int index) const;
    void DeliverTrigger(const TriggerPair& p, bool enter);
    void DeliverCollision(const RawContact* begin, const RawContact* end, bool enter, bool sideA, bool toChild);
    btVector3 PreVelocityAt(const physics_detail::ColliderRec& c, const btVector3& p) const;

    std::uint32_t NewId() { return nextId++; }
};

namespace physics_detail {
// Calls fn(component) for every component of an active object, stopping when a call
// hides or destroys the object.
template <class F> void ForComponents(GameObject& o, F&& fn) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    std::shared_ptr<detail::Life> life = o.LifeToken();
    const auto& comps = o.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        fn(*comps[i]);
        if (!life->alive || !o.activeInHierarchy() || o.destroyPending()) return;
    }
}
}  // namespace physics_detail

}  // namespace haulage

/*
 * Runs the Bullet simulation behind colliders, bodies, wheels and joints. Add gives a component a
 * record owned by the world and links the two; Remove cuts the link at once but only marks the
 * record, because Bullet and the current step may still hold pointers to it. Step syncs records
 * with components, advances Bullet in substeps, writes poses back, delivers contacts and then
 * frees dead records. The pair filters and ray queries read the same records, so each checks the
 * removed flag itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace haulage {

using namespace physics_detail;

namespace {

// Per-collider layer filtering inside compound bodies: Bullet asks about each pair of
// child shapes; shapes carry their collider's record.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ia = static_cast<const ObjInfo*>(a->getUserPointer());
    auto* ib = static_cast<const ObjInfo*>(b->getUserPointer());
    // Shapes without a collider record cannot be filtered by layer, so they are left to collide.
    if (!ia || !ib || !ia->collider || !ib->collider) return true;
    const ColliderRec* ca = ia->collider;
    const ColliderRec* cb = ib->collider;
    if (ca->removed || cb->removed) return false;
    return ca->world->owner.LayersCollide(ca->layer, cb->layer);
}

}  // namespace

namespace physics_detail {

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const ObjInfo* ia = InfoOf(a);
    const ObjInfo* ib = InfoOf(b);
    // Unlike the child filter, an object without info is refused here, since nothing could be
    // reported for it.
    if (!ia || !ib) return false;
    // One-shape objects are filtered here; compounds per child (ChildShapesCollide).
    if (ia->collider && ib->collider) {
        if (ia->collider->removed || ib->collider->removed) return false;
        return ia->collider->world->owner.LayersCollide(ia->collider->layer, ib->collider->layer);
    }
    // At least one side is a compound whose children may sit on different layers, so the pair must
    // pass here for the child callback to decide.
    return true;
}

// Replaces Bullet's group and mask test for broadphase pairs. It looks at bodies and triggers
// only; layers are left to the dispatcher and the child callback.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;  // a body never meets its own parts
    bool ta = a->collider && a->collider->trigger;
    bool tb = b->collider && b->collider->trigger;
    // Triggers report what moves through them; static against static reports nothing.
    if (ta || tb) return a->body || b->body;
    // Solid pairs need at least one dynamic body: dynamic against static passes, while kinematic
    // against static or against another kinematic does not.
    return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

}  // namespace physics_detail

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // applied by the step itself, per body
    // Bullet then refreshes bounds of active objects only, which spares the many static ones; a
    // static object that is moved needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = o.solverIterations;
    // These two hooks are Bullet globals, not per world, so the function finds its world through
    // the collider records instead of captured state.
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints first, then bodies and objects: Bullet keeps raw pointers to them.
    for (auto& j : joints) DropJoint(*j);
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->bt.get());
    // Slots in this list can be null, so loops over it test the pointer first.
    for (auto& c : colliders)
        if (c) Unplace(*c);
    for (auto& c : deadColliders) Unplace(*c);
}

PhysicsWorld::PhysicsWorld() {
    for (auto& m : layerMasks_) m = ~0u;
    impl_ = std::make_unique<Impl>(*this);
}

// Runs before impl_ is destroyed, so the records are still readable. With a null link, a
// component's later OnDisable does nothing instead of reaching into a dead world.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (they should not) forget it.
    for (auto& b : impl_->bodies)
        if (b->rb) b->rb->rec_.p = nullptr;
    // A removed collider record keeps its component pointer, unlike body, wheel and joint records,
    // so the removed flag must be tested before following it.
    for (auto& c : impl_->colliders)
        if (c && c->c && !c->removed) {
            impl_->Unwatch(*c);
            c->c->rec_.p = nullptr;
        }
    for (auto& w : impl_->wheels)
        if (w->w && !w->removed) w->w->rec_.p = nullptr;
    for (auto& j : impl_->joints)
        if (j->j && !j->removed) j->j->rec_.p = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    if (!Engine::Exists()) return nullptr;
    return Engine::Current().GetSubsystem<PhysicsWorld>();
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got {} and {})", layer1, layer2);
        return;
    }
    // The masks are kept symmetric, so a lookup works in either order. For layers 3 and 5, bit 5
    // (32) changes in mask 3 and bit 3 (8) in mask 5.
    std::uint32_t b1 = 1u << layer2, b2 = 1u << layer1;
    bool was = GetIgnoreLayerCollision(layer1, layer2);
    if (ignore) {
        layerMasks_[layer1] &= ~b1;
        layerMasks_[layer2] &= ~b2;
    } else {
        layerMasks_[layer1] |= b1;
        layerMasks_[layer2] |= b2;
    }
    // Only a real change raises the flag, so repeating the same call costs no extra work in the
    // step.
    if (was != ignore) impl_->layersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !LayersCollide(layer1, layer2);
}

int PhysicsWorld::bodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::colliderCount() const {
    int n = 0;
    for (auto& c : impl_->colliders) n += c && c->placed ? 1 : 0;
    return n;
}

// --- Registration -------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    // An existing link means the collider is already registered, so a second call changes nothing.
    if (c.rec_) return;
    auto r = std::make_unique<ColliderRec>();
    r->world = impl_.get();
    r->c = &c;
    r->life = c.LifeToken();
    r->id = impl_->NewId();
    r->info.collider = r.get();
    // The slot is the index the record gets from the push_back below, so it must be read before
    // that call. The raw pointers stay good after the move because the record itself does not
    // move.
    r->slot = impl_->colliders.size();
    c.rec_.p = r.get();
    impl_->unsettled.push_back(r.get());
    impl_->colliders.push_back(std::move(r));
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.rec_) return;
    ColliderRec* r = c.rec_.p;
    impl_->Unwatch(*r);  // while the transform is there
    r->removed = true;
    // Stamps the removal with the current gather serial. The link is cleared right after, so
    // enabling the collider again makes a new record with a new id while this one waits to be
    // freed.
    r->removedAt = impl_->gatherSerial;
    c.rec_.p = nullptr;
    impl_->removedColliders.push_back(r);
    impl_->anyRemoved = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.rec_) return;
    Impl& m = *impl_;
    auto r = std::make_unique<BodyRec>();
    r->world = &m;
    r->rb = &rb;
    r->life = rb.LifeToken();
    r->id = m.NewId();
    r->info.body = r.get();
    r->compound = std::make_unique<btCompoundShape>(false);
    // Bullet treats zero mass as static, hence the small floor. The compound starts empty;
    // registering a body attaches no colliders to it.
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass, 1e-4f), nullptr, r->compound.get(),
                                                btVector3(1, 1, 1));
    r->bt = std::make_unique<btRigidBody>(ci);
    btRigidBody& bt = *r->bt;
    bt.setUserPointer(&r->info);
    // Bullet's own gravity and damping are switched off because IntegrateBody applies gravity and
    // drag; leaving them on would count both twice.
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
    bt.setDamping(0, 0);
    bt.setSleepingThresholds(0.1f, 0.1f);
    btTransform frame = WorldFrame(rb.transform());
    bt.setWorldTransform(frame);
    bt.setInterpolationWorldTransform(frame);
    // Equal start and end poses mean a new kinematic body has no motion to sweep through.
    r->kinFrom = r->kinTo = frame;
    r->kinematic = rb.kinematic_;
    if (!rb.kinematic_) {
        bt.setLinearVelocity(ToBt(rb.velocity_));
        bt.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    rb.rec_.p = r.get();
    m.bodyAt[&rb.transform()] = r.get();
    m.attachDirty = m.groupsDirty = m.orderDirty = true;
    m.bodies.push_back(std::move(r));
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (!rb.rec_) return;
    Impl& m = *impl_;
    BodyRec* r = rb.rec_.p;
    r->removed = true;
    r->removedAt = m.gatherSerial;
    r->rb = nullptr;
    rb.rec_.p = nullptr;
    // Add copies these velocities into the new Bullet body, so clearing them makes a body that is
    // disabled and enabled again start at rest.
    rb.velocity_ = rb.angularVelocity_ = Vec3(0.0f);
    auto it = m.bodyAt.find(&rb.transform());
    // Erases the entry only if it still points to this record; a later Add for the same transform
    // may have replaced it.
    if (it != m.bodyAt.end() && it->second == r) m.bodyAt.erase(it);
    m.attachDirty = m.groupsDirty = m.orderDirty = m.anyRemoved = m.bodyRemoved = true;
}

void PhysicsWorld::Add(WheelCollider& w) {
    if (w.rec_) return;
    auto r = std::make_unique<WheelRec>();
    r->world = impl_.get();
    r->w = &w;
    r->life = w.LifeToken();
    r->id = impl_->NewId();
    w.rec_.p = r.get();
    impl_->wheels.push_back(std::move(r));
}

void PhysicsWorld::Remove(WheelCollider& w) {
    if (!w.rec_) return;
    w.rec_->removed = true;
    // The record outlives the component's registration, so it drops its pointer now and code
    // walking the list must expect null.
    w.rec_->w = nullptr;
    w.rec_.p = nullptr;
    impl_->anyRemoved = true;
}

void PhysicsWorld::Add(ConfigurableJoint& j) {
    if (j.rec_) return;
    auto r = std::make_unique<JointRec>();
    r->world = impl_.get();
    r->j = &j;
    r->life = j.LifeToken();
    r->id = impl_->NewId();
    j.rec_.p = r.get();
    impl_->joints.push_back(std::move(r));
}

void PhysicsWorld::Remove(ConfigurableJoint& j) {
    if (!j.rec_) return;
    j.rec_->removed = true;
    j.rec_->j = nullptr;
    j.rec_.p = nullptr;
    impl_->anyRemoved = true;
}

// --- The step -----------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    // Read again on each step, so a change at run time takes effect; values below 1 become 1.
    impl_->world.getSolverInfo().m_numIterations = std::max(1, solverIterations);
    impl_->Step(dt);
}

void PhysicsWorld::Impl::Step(float dt) {
    if (!scanned) Scan();
    stepDt = dt;
    Sync();

    // Both counts are at least 1, which keeps the division valid. With dt 0.02 and 2 substeps, hb
    // is 0.01 and kinematic bodies are posed at 0.5 and then 1.0 of their path.
    const int nb = std::max(1, owner.substeps);
    const int nw = std::max(1, owner.wheelSubsteps);
    const float hb = dt / static_cast<float>(nb);
    for (auto& b : bodies) b->activeBefore = b->inWorld && b->bt->isActive();
    for (int s = 0; s < nb; ++s) {
        for (auto& b : bodies) b->stepStart = b->bt->getWorldTransform();
        SetKinematicPose(static_cast<float>(s + 1) / static_cast<float>(nb));
        for (BodyRec* v : vehicles) StepVehicle(*v, hb, nw);
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld) continue;
            // Bodies with wheels are left out here; the vehicle pass above steps them with the
            // finer wheel substeps.
            if (b.wheels.empty()) IntegrateBody(b, hb);
            // Velocities are saved before the solver changes them, as impact speed must come from
            // before the contact is resolved. Kinematic bodies use the velocity of their scripted
            // motion instead.
            b.preLin = b.bt->getLinearVelocity();
            b.preAng = b.bt->getAngularVelocity();
            b.preCom = b.bt->getCenterOfMassPosition();
            if (b.kinematic) {
                b.preLin = b.kinLin;
                b.preAng = b.kinAng;
            }
        }
        // Zero maximum substeps makes Bullet advance exactly hb once, without its own time
        // accumulator or interpolation.
        world.stepSimulation(hb, 0, hb);
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld || b.kinematic) continue;
            btVector3 w = b.bt->getAngularVelocity();
            float maxW = b.rb->maxAngularVelocity;
            // Scaling keeps the spin axis: a limit of 7 with a speed of 14 multiplies by 0.5. A
            // limit of zero or less means no limit.
            if (maxW > 0.0f && w.length2() > maxW * maxW) b.bt->setAngularVelocity(w * (maxW / w.length()));
        }
        UpdateAttachedTriggers();
    }
    for (auto& b : bodies) {
        // Cleared only after the last substep, so a force set before the step acts over the whole
        // dt, not just its first part.
        b->force = b->accel = b->torque = b->angAccel = btVector3(0, 0, 0);
        if (b->kinematic) b->kinFrom = b->kinTo;
    }
    WriteBack();
    GatherAndDeliver();
    FreeDead();
}

// Turns the accumulated forces, gravity and drag into new velocities for one substep; Bullet then
// moves the body with them.
void PhysicsWorld::Impl::IntegrateBody(BodyRec& b, float h) {
    btRigidBody& bt = *b.bt;
    if (b.kinematic) return;
    bool pushed = !b.force.fuzzyZero() || !b.accel.fuzzyZero() || !b.torque.fuzzyZero() || !b.angAccel.fuzzyZero();
    if (!bt.isActive()) {
        // Gravity alone does not wake a sleeping body, or nothing would stay asleep; only a force,
        // acceleration or torque above Bullet's tiny threshold does.
        if (!pushed) return;
        bt.activate(true);
    }
    const Rigidbody& rb = *b.rb;
    // Force is divided by mass, acceleration is not: mass 2, force 10 and acceleration 1 give 6,
    // so 0.06 of speed over h = 0.01 before gravity.
    btVector3 dv = b.force * bt.getInvMass() + b.accel;
    if (rb.useGravity) dv += ToBt(owner.gravity());
    btVector3 dw = bt.getInvInertiaTensorWorld() * b.torque + b.angAccel;
    btVector3 v = bt.getLinearVelocity() + dv * h * bt.getLinearFactor();
    btVector3 w = bt.getAngularVelocity() + dw * h * bt.getAngularFactor();
    // Dividing by 1 + drag * h never flips the velocity, however large the drag: drag 1 with h
    // 0.02 keeps about 98%, drag 100 keeps a third.
    if (rb.drag > 0.0f) v *= 1.0f / (1.0f + rb.drag * h);
    if (rb.angularDrag > 0.0f) w *= 1.0f / (1.0f + rb.angularDrag * h);
    bt.setLinearVelocity(v);
    bt.setAngularVelocity(w);
}

// --- Queries ------------------------------------------------------------------------

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& m, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), world(m), layerMask(mask), hitTriggers(triggers) {}

    const PhysicsWorld::Impl& world;
    int layerMask;
    bool hitTriggers;
    ColliderRec* hitCollider = nullptr;

    bool Accept(const ColliderRec* c) const {
        if (!c || c->removed || !c->c) return false;
        if (c->trigger && !hitTriggers) return false;
        // The layer's bit is shifted down to bit 0. With the default mask ~4, layer 2 gives 0 and
        // is skipped, layer 0 gives 1. Masking with 31 keeps the shift in range.
        return ((static_cast<std::uint32_t>(layerMask) >> (c->layer & 31)) & 1u) != 0;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!info) return false;
        if (info->collider) return Accept(info->collider);
        // A compound's children can differ in layer, so here it only needs to have solids;
        // addSingleResult tests the child that was hit.
        return info->body && !info->body->removed && !info->body->solids.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjInfo* info = InfoOf(r.m_collisionObject);
        int index = -1;
        // For a compound, Bullet reports shape part -1 and puts the child index in the triangle
        // index. Any other part is a real mesh triangle, so index stays -1.
        if (info && !info->collider && r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
            index = r.m_localShapeInfo->m_triangleIndex;
        ColliderRec* c = world.Resolve(info, index);
        // Returning the current fraction leaves the ray's length as it was, so a refused collider
        // does not hide what lies behind it.
        if (!Accept(c)) return m_closestHitFraction;
        hitCollider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask, QueryTriggerInteraction triggers) const {
    float len = glm::length(direction);
    // The negated comparison also rejects a NaN distance. On every false return the caller's hit
    // is left untouched.
    if (len < 1e-9f || !(maxDistance > 0.0f)) return false;
    Vec3 dir = direction / len;
    // Bullet's rays need an end point; "infinite" is a long way.
    float dist = std::min(maxDistance, 1.0e5f);
    bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                        (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    btVector3 from = physics_detail::ToBt(origin), to = physics_detail::ToBt(origin + dir * dist);
    RayCallback cb(from, to, *impl_, layerMask, withTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    Collider* c = cb.hitCollider->c;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
    hit.point = physics_detail::ToVec3(cb.m_hitPointWorld);
    hit.normal = physics_detail::ToVec3(cb.m_hitNormalWorld.normalized());
    // The fraction is of the clamped ray, so it is scaled by dist, not maxDistance: 0.25 on a ray
    // of 100 is 25.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * dist;
    return true;
}

}  // namespace haulage

// Before every step: pick up what game code changed since the last one (components
// enabled and disabled, the hierarchy, transforms, shapes, settings, joints).
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace haulage {

using namespace physics_detail;

namespace physics_detail {

// Queues a settled collider once, however often its transform reports a change before the next
// step. Unsettled colliders are looked at every step anyway, so they never enter the queue, which
// keeps the two lists that SyncColliders merges free of duplicates.
void ColliderRec::WorldPoseChanged(Transform&) {
    if (!settled || moved || removed) return;
    moved = true;
    world->moved.push_back(this);
}

// Walks the live hierarchy against the recorded one. Any different, missing or extra link, or a
// walk that reaches the root without meeting a non-null `stop`, is Restructured; the same links
// with another sum of versions are Moved. With recorded versions 3 and 5 the sum is 8, so a parent
// now at version 6 gives 9 and Moved.
Chain::Change Chain::Check(const Transform* from, const Transform* stop) const {
    if (!valid) return Change::Restructured;
    std::uint64_t s = 0;
    std::size_t i = 0;
    const Transform* t = from;
    for (; t && t != stop; t = t->parent(), ++i) {
        if (i >= nodes.size() || nodes[i] != t) return Change::Restructured;
        s += t->version();
    }
    if (t != stop || i != nodes.size()) return Change::Restructured;
    return s == sum ? Change::None : Change::Moved;
}

// Records the present links and versions as the state Check compares against. `stop` itself is
// left out, so a body's own movement does not count as a change to the colliders and wheels
// attached to it.
void Chain::Update(const Transform* from, const Transform* stop) {
    nodes.clear();
    sum = 0;
    for (const Transform* t = from; t && t != stop; t = t->parent()) {
        nodes.push_back(t);
        sum += t->version();
    }
    valid = true;
}

}  // namespace physics_detail

namespace {

// Keeps the order of the remaining elements. For a body's solids this matters, because their order
// decides the child indices in the compound.
template <class T> void EraseValue(std::vector<T*>& v, T* x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

Vec3 Abs(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace

void PhysicsWorld::Impl::Scan() {
    scanned = true;
    for (Rigidbody* rb : Scene::FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) owner.Add(*rb);
    for (Collider* c : Scene::FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) owner.Add(*c);
    for (WheelCollider* w : Scene::FindObjectsOfType<WheelCollider>())
        if (w->isActiveAndEnabled()) owner.Add(*w);
    for (ConfigurableJoint* j : Scene::FindObjectsOfType<ConfigurableJoint>())
        if (j->isActiveAndEnabled()) owner.Add(*j);
}

// Finds the nearest body at or above the transform. Records marked as removed are passed over, so
// a collider whose own body has gone attaches to the next body further up, or becomes static when
// there is none.
BodyRec* PhysicsWorld::Impl::FindBody(const Transform& t) const {
    for (const Transform* p = &t; p; p = p->parent()) {
        auto it = bodyAt.find(p);
        if (it != bodyAt.end() && !it->second->removed) return it->second;
    }
    return nullptr;
}

// The order matters. Removed records go first, so that nothing below follows a pointer to them.
// Colliders and wheels need attachDirty still set, and colliders mark the compounds that SyncBody
// then rebuilds. Poses use the centre of mass settled by SyncBody, joints need both bodies in the
// world, and groups need the joints' constraints.
void PhysicsWorld::Impl::Sync() {
    if (anyRemoved) TearDownRemoved();
    SyncColliders();
    for (auto& w : wheels) SyncWheel(*w);
    attachDirty = false;
    for (auto& b : bodies) SyncBody(*b);
    for (auto& b : bodies) BodyPoseIn(*b);
    for (auto& j : joints) SyncJoint(*j);
    if (groupsDirty) RecomputeGroups();
    if (layersDirty) {
        // Existing contacts were made under the old matrix: let them be found again.
        btOverlappingPairCache* cache = world.getPairCache();
        for (int i = 0; i < world.getNumCollisionObjects(); ++i)
            if (btBroadphaseProxy* p = world.getCollisionObjectArray()[i]->getBroadphaseHandle())
                cache->cleanProxyFromPairs(p, &dispatcher);
        // Static colliders are missing from Bullet's object list, so the loop above does not reach
        // them and their pairs are cleaned here through their own broad-phase handles.
        for (auto& c : colliders)
            if (c && c->broadphaseOnly && c->object && c->object->getBroadphaseHandle())
                cache->cleanProxyFromPairs(c->object->getBroadphaseHandle(), &dispatcher);
        layersDirty = false;
    }
    // The list holds plain pointers into `bodies`, so it is made anew in every sync, after removed
    // bodies were erased and wheels found their bodies.
    vehicles.clear();
    for (auto& b : bodies)
        if (b->inWorld && !b->wheels.empty()) vehicles.push_back(b.get());
}

// Every collider is looked at when something may have changed for all of them (a body
// came or went, a collider's field or an object's layer was written); otherwise only the
// unsettled ones (on bodies, or new) and the static ones whose transform moved, in the
// same order as a full pass would take them.
void PhysicsWorld::Impl::SyncColliders() {
    const std::uint64_t fields = WatchedCount<ColliderFields>::changes;
    const std::uint64_t layers = WatchedCount<LayerField>::changes;
    if (attachDirty || fields != seenColliderFields || layers != seenLayers) {
        seenColliderFields = fields;
        seenLayers = layers;
        // The full pass below covers the queued colliders too. Their flags must be cleared along
        // with the list, or WorldPoseChanged would take them as still queued and ignore their
        // later movements.
        for (ColliderRec* r : moved) r->moved = false;
        moved.clear();
        for (auto& c : colliders)
            if (c) SyncCollider(*c);
        // Rebuilt by walking `colliders`, which is in id order. The shorter path relies on this
        // order when it merges without sorting this list first.
        unsettled.clear();
        for (auto& c : colliders)
            if (c) {
                Settle(*c);
                if (!c->settled) unsettled.push_back(c.get());
            }
        return;
    }
    auto byId = [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; };
    std::sort(moved.begin(), moved.end(), byId);
    std::vector<ColliderRec*> now;
    now.reserve(unsettled.size() + moved.size());
    // Both inputs are sorted by id and share no collider: unsettled 2 and 7 with moved 4 give 2,
    // 4, 7. The work is done from this copy because both source lists are cleared and refilled
    // during the pass.
    std::merge(unsettled.begin(), unsettled.end(), moved.begin(), moved.end(), std::back_inserter(now), byId);
    for (ColliderRec* r : moved) r->moved = false;
    moved.clear();
    unsettled.clear();
    for (ColliderRec* r : now) {
        SyncCollider(*r);
        // A collider can be removed after it was queued as moved. Its record still exists at this
        // point, but it must not be settled or listed again.
        if (r->removed) continue;
        Settle(*r);
        if (!r->settled) unsettled.push_back(r);
    }
}

// Only a collider without a body and with a recorded chain can settle. Settling registers it as a
// watcher of its transform, and that report is then what brings it back into the short pass of
// SyncColliders; one that gains a body stops watching and is checked every step again.
void PhysicsWorld::Impl::Settle(ColliderRec& r) {
    const bool settle = !r.removed && !r.body && r.chain.valid;
    if (settle == r.settled) return;
    r.settled = settle;
    if (settle) {
        r.watched = &r.c->transform();
        r.watched->AddWatcher(&r);
    } else {
        Unwatch(r);
    }
}

// Uses the transform stored when the watch began, so it does not depend on the component pointer.
// It does nothing harmful to a collider that is not watching, since the fields simply return to
// their unsettled values.
void PhysicsWorld::Impl::Unwatch(ColliderRec& r) {
    if (r.watched) r.watched->RemoveWatcher(&r);
    r.watched = nullptr;
    r.settled = false;
}

// Takes removed records apart from the dependent side inwards: constraints before the bodies they
// join, wheels and colliders before the body whose lists name them, and bodies last. Erasing a
// body earlier would leave the other records with pointers to freed memory.
void PhysicsWorld::Impl::TearDownRemoved() {
    anyRemoved = false;
    // A joint whose body went, but which is itself still enabled, loses only its constraint. Its
    // record stays, and SyncJoint builds a new constraint once both bodies are in the world again.
    for (auto& j : joints)
        if (j->removed || (j->a && j->a->removed) || (j->b && j->b->removed)) DropJoint(*j);
    std::erase_if(joints, [](const std::unique_ptr<JointRec>& j) { return j->removed; });

    for (auto& w : wheels) {
        if (w->body && (w->removed || w->body->removed)) {
            EraseValue(w->body->wheels, w.get());
            w->body = nullptr;
            // A wheel that outlives its body keeps its record. The invalid chain makes the next
            // SyncWheel report a restructured hierarchy and search for another body.
            w->chain.valid = false;
        }
    }
    std::erase_if(wheels, [](const std::unique_ptr<WheelRec>& w) { return w->removed; });

    // Only the removed colliders, unless a body went too: then those on it as well.
    if (bodyRemoved) {
        // Colliders still enabled on a removed body are only detached here. Their invalid chain
        // makes SyncCollider look for a body again, and they come back on a body further up or as
        // static ones.
        for (auto& c : colliders)
            if (c && !c->removed && c->body && c->body->removed) {
                Unplace(*c);
                c->body = nullptr;
                c->info.body = nullptr;
                c->chain.valid = false;
            }
    }
    for (ColliderRec* c : removedColliders) {
        // Unplace must run while `body` is still set, because it takes the collider out of that
        // body's lists and marks its compound for rebuilding.
        Unplace(*c);
        c->body = nullptr;
        c->info.body = nullptr;
        // The record moves to deadColliders instead of being freed, leaving a null slot. The other
        // slots keep their indices, so several removals in one pass can each use their stored
        // `slot`.
        deadColliders.push_back(std::move(colliders[c->slot]));
        ++colliderHoles;
    }
    removedColliders.clear();
    // Slots are closed up only when at least half are empty, so the cost is spread over many
    // removals: 5 holes in 10 slots are closed, 4 are left. The survivors keep their order, and
    // their `slot` must be rewritten because the next removal indexes by it.
    if (colliderHoles > 0 && 2 * colliderHoles >= colliders.size()) {
        std::erase_if(colliders, [](const std::unique_ptr<ColliderRec>& c) { return !c; });
        for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot = i;
        colliderHoles = 0;
    }
    // Removed ones are dropped from the per-step list as they are met.
    std::erase_if(unsettled, [](const ColliderRec* c) { return c->removed; });

    for (auto& b : bodies) {
        if (!b->removed) continue;
        if (b->inWorld) world.removeRigidBody(b->bt.get());
        b->inWorld = false;
        groupsDirty = orderDirty = true;
    }
    std::erase_if(bodies, [](const std::unique_ptr<BodyRec>& b) { return b->removed; });
    // depthOrder holds plain pointers to the bodies just erased. WriteBack fills it again because
    // orderDirty is set.
    if (orderDirty) depthOrder.clear();
    bodyRemoved = false;
}

// --- Colliders ----------------------------------------------------------------------

btTransform PhysicsWorld::Impl::ColliderWorldFrame(const ColliderRec& r) const {
    // The collider's centre goes through the full transform, scale included, but the frame
    // returned carries no scale. The scale is built into the shape itself by BuildShape.
    const Transform& t = r.c->transform();
    return ToBt(t.TransformPoint(r.desc.center), t.rotation());
}

// Computed from the two transforms, not from the simulated pose, so the result is the layout game
// code gave. It is relative to the object's origin; the centre of mass offset is subtracted only
// when the shape becomes a compound child.
btTransform PhysicsWorld::Impl::LocalToBody(const ColliderRec& r) const {
    return WorldFrame(r.body->rb->transform()).inverse() * ColliderWorldFrame(r);
}

// Brings one record in line with its component: first the body it belongs to, then shape, trigger
// state, layer and material, then its place. A change that alters how the collider sits in the
// world calls Unplace, and the single Place further down puts it back with all the new values.
void PhysicsWorld::Impl::SyncCollider(ColliderRec& r) {
    if (r.removed) return;
    Collider& c = *r.c;
    const Transform& t = c.transform();
    const Transform* stop = r.body ? &r.body->rb->transform() : nullptr;
    Chain::Change ch = r.chain.Check(&t, stop);
    if (ch == Chain::Change::Restructured || attachDirty) {
        BodyRec* nb = FindBody(t);
        if (nb != r.body) {
            Unplace(r);
            r.body = nb;
            r.info.body = nb;
        }
        stop = nb ? &nb->rb->transform() : nullptr;
        // After a new search for the body the chain is compared once more, against the new end
        // point. If nothing differs, an attachDirty pass costs this collider no further work;
        // anything else is reduced to Moved, since the attachment is already dealt with.
        ch = r.chain.Check(&t, stop) == Chain::Change::None ? Chain::Change::None : Chain::Change::Moved;
    }
    if (ch != Chain::Change::None) r.chain.Update(&t, stop);

    ColliderShape d = c.shape();
    Vec3 s = t.lossyScale();
    // Bullet's triangle mesh shape is made for bodies that are not moved by forces, so on a
    // dynamic body the mesh becomes a convex hull. Switching the body between kinematic and
    // dynamic changes this flag and so rebuilds the shape.
    bool hull = d.kind == ColliderShape::Kind::TriangleMesh && r.body && !r.body->rb->isKinematic();
    if (!r.shape || !(d == r.desc) || s != r.scale || hull != r.hull) {
        Unplace(r);
        r.desc = d;
        r.scale = s;
        r.hull = hull;
        BuildShape(r);
    }
    // A trigger on a body is an object of its own while a solid is a child of the compound, so the
    // switch needs a new placement and not just another flag.
    if (c.isTrigger != r.trigger) {
        Unplace(r);
        r.trigger = c.isTrigger;
    }
    int layer = c.gameObject().layer & 31;
    if (layer != r.layer) {
        r.layer = layer;
        // Contacts made under the old layer must be found again.
        btCollisionObject* o = r.object ? r.object.get() : (r.placed && r.body ? r.body->bt.get() : nullptr);
        if (o && o->getBroadphaseHandle()) world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
    }
    // Only colliders with their own Bullet object are written here. For a solid on a body the
    // record's values are enough, because SyncBody reads them from the body's first solid.
    if (c.friction != r.friction || c.bounciness != r.bounciness) {
        r.friction = c.friction;
        r.bounciness = c.bounciness;
        if (r.object) {
            r.object->setFriction(r.friction);
            r.object->setRestitution(r.bounciness);
        }
    }
    // BuildShape leaves the shape empty when a mesh is missing or invalid; such a collider stays
    // out of the world.
    if (!r.shape) return;
    if (!r.placed) {
        Place(r);
        return;
    }
    if (ch == Chain::Change::None) return;
    // A moved collider takes one of three ways. A static one is moved at once with its bounds,
    // since nothing else updates them. A trigger on a body only gets a new relative pose, which
    // UpdateAttachedTriggers applies. A solid has its compound child moved in place.
    if (r.object && !r.body) {
        r.object->setWorldTransform(ColliderWorldFrame(r));
        world.updateSingleAabb(r.object.get());
    } else if (r.object) {
        r.local = LocalToBody(r);
    } else {
        r.local = LocalToBody(r);
        BodyRec& b = *r.body;
        // The child index can be used only while the compound matches the list of solids. When a
        // rebuild is already due it will read the new `local` itself, and when the index is not
        // valid a rebuild is requested instead.
        if (!b.shapeDirty && r.childIndex >= 0 && r.childIndex < b.compound->getNumChildShapes()) {
            btTransform child = r.local;
            child.setOrigin(r.local.getOrigin() - b.comOffset);
            b.compound->updateChildTransform(r.childIndex, child, true);
        } else {
            b.shapeDirty = true;
        }
    }
}

// Builds the shape from `desc`, `scale` and `hull`, which the caller has already set. The collider
// must be unplaced first, because its old object points to the shape freed here. The resets go
// from the outside in: the scaling wrapper uses `inner`, which uses the index arrays, which point
// into the mesh held by meshKeep.
void PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
    r.shape.reset();
    r.inner.reset();
    r.meshData.reset();
    r.meshKeep.reset();
    r.volume = 0.0;
    const ColliderShape& d = r.desc;
    Vec3 s = Abs(r.scale);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // Size and scale count by their absolute value, so a mirrored box is as large as a
            // plain one: size 2 at scale -1.5 gives a half extent of 1.5. The lower bound keeps a
            // flat box from having no thickness.
            Vec3 he = glm::max(Abs(d.size) * s * 0.5f, Vec3(0.001f));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            float minHe = std::min(he.x, std::min(he.y, he.z));
            // The margin shrinks with the thinnest side so that it never fills a thin box: a least
            // half extent of 0.1 gives 0.02, and from 0.2 upwards it stays at 0.04.
            box->setMargin(std::min(0.04f, 0.2f * minHe));
            r.volume = 8.0 * he.x * he.y * he.z;
            r.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale axis decides: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            float rad = std::max(0.001f, std::fabs(d.radius) * std::max(s.x, std::max(s.y, s.z)));
            r.shape = std::make_unique<btSphereShape>(rad);
            r.volume = 4.0 / 3.0 * Mathf::PI * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float sa = s[axis];
            // The length follows the scale along the capsule's axis, the radius the larger of the
            // other two. Bullet wants the length between the cap centres: height 2 and radius 0.5
            // give 1. A height below twice the radius gives 0, which is a sphere.
            float sr = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float rad = std::max(0.001f, std::fabs(d.radius) * sr);
            float cyl = std::max(0.0f, std::fabs(d.height) * sa - 2.0f * rad);
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (axis == 1)
                r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            else
                r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            r.volume = Mathf::PI * rad * rad * cyl + 4.0 / 3.0 * Mathf::PI * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh: {
            auto* mc = dynamic_cast<MeshCollider*>(r.c);
            std::shared_ptr<const CollisionMesh> mesh = mc ? mc->sharedMesh.value() : nullptr;
            if (!mesh || mesh->vertices.empty()) {
                Log::Warn("MeshCollider on '{}' has no mesh: it collides with nothing", r.c->name());
                return;
            }
            bool convex = d.kind == ColliderShape::Kind::ConvexMesh || r.hull;
            btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
            for (const Vec3& v : mesh->vertices) {
                btVector3 p = ToBt(v * r.scale);
                lo.setMin(p);
                hi.setMax(p);
            }
            btVector3 ext = hi - lo;
            // A mesh is weighed by the volume of its scaled bounding box, not by its true volume.
            // The lower bound keeps a flat mesh from counting as nothing when the body's centre of
            // mass is averaged.
            r.volume = std::max(1e-6, static_cast<double>(ext.x()) * ext.y() * ext.z());
            if (convex) {
                auto hullShape = std::make_unique<btConvexHullShape>();
                // The points are added without refreshing the bounds each time; they are computed
                // once after the last point. The scale is applied with its sign, so a mirrored
                // mesh gives a mirrored hull.
                for (const Vec3& v : mesh->vertices) hullShape->addPoint(ToBt(v * r.scale), false);
                hullShape->recalcLocalAabb();
                hullShape->setMargin(0.02f);
                r.shape = std::move(hullShape);
                break;
            }
            const auto& tri = mesh->triangles;
            int nv = static_cast<int>(mesh->vertices.size());
            // Bullet reads vertices by these indices without checking them, so one index outside 0
            // to nv - 1, or a count that is not a multiple of three, rejects the whole mesh.
            bool bad = tri.size() < 3 || tri.size() % 3 != 0 ||
                       std::any_of(tri.begin(), tri.end(), [nv](int i) { return i < 0 || i >= nv; });
            if (bad) {
                Log::Error("MeshCollider on '{}': {} triangle indices for {} vertices are not valid triangles",
                           r.c->name(), tri.size(), nv);
                return;
            }
            // Bullet keeps pointers into the vertex and index arrays and makes no copy, so the
            // record must share ownership of the mesh for as long as the shape exists.
            r.meshKeep = mesh;
            r.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(tri.size() / 3), const_cast<int*>(tri.data()), static_cast<int>(3 * sizeof(int)), nv,
                const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vec3)));
            auto bvh = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
            if (r.scale == Vec3(1.0f)) {
                r.shape = std::move(bvh);
            } else {
                // The wrapper applies the scale to queries on the unscaled tree and does not own
                // it, so the tree is kept alive in `inner`.
                r.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(r.scale));
                r.inner = std::move(bvh);
            }
            break;
        }
    }
    // In a compound the Bullet object leads only to the body. This pointer on the child shape is
    // what leads from a child back to its collider.
    if (r.shape) r.shape->setUserPointer(&r.info);
}

// Triggers and static colliders get a Bullet object of their own here. A solid on a body is only
// added to the body's list: it joins the compound, and gets its childIndex, when SyncBody calls
// RebuildCompound later in the same sync.
void PhysicsWorld::Impl::Place(ColliderRec& r) {
    if (r.placed || !r.shape) return;
    r.info.collider = &r;
    r.info.body = r.body;
    if (r.trigger || !r.body) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(r.shape.get());
        o->setUserPointer(&r.info);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->setFriction(r.friction);
        o->setRestitution(r.bounciness);
        if (r.body) {
            // Moved with its body every Bullet step.
            r.local = LocalToBody(r);
            o->setWorldTransform(r.body->ObjectFrame() * r.local);
            o->setActivationState(DISABLE_DEACTIVATION);
            r.body->triggers.push_back(&r);
        } else {
            // Static: its bounds are updated only when it is moved.
            o->setWorldTransform(ColliderWorldFrame(r));
            o->setActivationState(ISLAND_SLEEPING);
        }
        if (r.body) {
            world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        } else {
            AddStatic(*o);
            r.broadphaseOnly = true;
        }
        r.object = std::move(o);
    } else {
        r.local = LocalToBody(r);
        r.body->solids.push_back(&r);
        r.body->shapeDirty = true;
    }
    r.placed = true;
}

// A static collider is known to the broad phase (so that bodies meet it and rays find it)
// but not listed among Bullet's objects: every Bullet step walks that list several times
// over (bounds, islands, kinematic state) and a static one, which never moves by itself,
// needs none of it. Its bounds are set when it is moved (updateSingleAabb).
void PhysicsWorld::Impl::AddStatic(btCollisionObject& o) {
    // The bounds come from the object's shape and world transform, so both must be set before this
    // call, as Place does.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                 btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                 &dispatcher));
}

void PhysicsWorld::Impl::RemoveStatic(btCollisionObject& o) {
    if (btBroadphaseProxy* bp = o.getBroadphaseHandle()) {
        // The pairs, with the contact data Bullet keeps for them, must go before the proxy they
        // refer to is destroyed. The cleared handle makes a second call do nothing.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(bp, &dispatcher);
        broadphase.destroyProxy(bp, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
}

// Undoes Place and may be called on a collider that is not placed. `body` must still be the one it
// was placed on. For a solid, the compound keeps its old child until RebuildCompound, so that must
// run before Bullet next uses the body.
void PhysicsWorld::Impl::Unplace(ColliderRec& r) {
    if (!r.placed) return;
    if (r.object) {
        if (r.broadphaseOnly)
            RemoveStatic(*r.object);
        else
            world.removeCollisionObject(r.object.get());
        r.broadphaseOnly = false;
        r.object.reset();
        if (r.body) EraseValue(r.body->triggers, &r);
    } else if (r.body) {
        EraseValue(r.body->solids, &r);
        r.body->shapeDirty = true;
        r.childIndex = -1;
    }
    r.placed = false;
}

// --- Wheels -------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncWheel(WheelRec& w) {
    if (w.removed) return;
    const WheelCollider& wc = *w.w;
    const Transform& t = wc.transform();
    const Transform* stop = w.body ? &w.body->rb->transform() : nullptr;
    Chain::Change ch = w.chain.Check(&t, stop);
    if (ch == Chain::Change::Restructured || attachDirty) {
        BodyRec* nb = FindBody(t);
        if (nb != w.body) {
            if (w.body) EraseValue(w.body->wheels, &w);
            w.body = nb;
            if (nb) nb->wheels.push_back(&w);
            // The last ground contact was found for the old body and does not hold for the new
            // one.
            w.grounded = false;
        }
        stop = nb ? &nb->rb->transform() : nullptr;
        ch = Chain::Change::Moved;
    }
    if (ch != Chain::Change::None) w.chain.Update(&t, stop);
    if (!w.body) return;
    if (ch == Chain::Change::None && w.mountValid && wc.center == w.appliedCenter) return;
    w.appliedCenter = wc.center;
    w.mountValid = true;
    btTransform rel = WorldFrame(w.body->rb->transform()).inverse() * ToBt(t.TransformPoint(wc.center), t.rotation());
    w.mountLocal = rel.getOrigin();
    w.basisLocal = rel.getBasis();
}

// --- Bodies -------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (rb.kinematic_ != b.kinematic) {
        b.kinematic = rb.kinematic_;
        b.needsReAdd = b.inWorld;
        b.massDirty = true;
        ApplyKinematicFlags(b);
    }
    if (b.shapeDirty) RebuildCompound(b);
    Vec3 wantCom = rb.centerOfMassSet_ ? rb.centerOfMass_ : b.autoCom;
    // A rebuild has already applied the wanted centre, so this runs when it changed while the
    // colliders stayed the same.
    if (wantCom != b.com) {
        // Moving the centre of mass keeps the object where it is, and the velocity of
        // the material point under the new centre.
        btTransform object = b.ObjectFrame();
        btVector3 newOffset = ToBt(wantCom * rb.transform().lossyScale());
        btVector3 w = b.bt->getAngularVelocity();
        // The velocity of a point is v + w x r. Turning at 2 rad/s about Y, with the centre moved
        // 1 m along the world X axis, adds -2 m/s along Z.
        btVector3 v = b.bt->getLinearVelocity() + w.cross(object.getBasis() * (newOffset - b.comOffset));
        b.com = wantCom;
        b.comOffset = newOffset;
        int n = b.compound->getNumChildShapes();
        for (int i = 0; i < n; ++i) {
            // Child i belongs to solid i, because RebuildCompound added them in that order and no
            // rebuild is pending here. The compound's bounds are recomputed only with the last
            // child.
            btTransform child = b.solids[static_cast<std::size_t>(i)]->local;
            child.setOrigin(child.getOrigin() - newOffset);
            b.compound->updateChildTransform(i, child, i == n - 1);
        }
        b.bt->setCenterOfMassTransform(b.ComFrame(object));
        if (!b.kinematic) b.bt->setLinearVelocity(v);
        b.kinFrom = b.kinTo = b.bt->getWorldTransform();
        b.massDirty = true;  // the inertia is about the new centre
    }
    if (b.massDirty || rb.mass != b.appliedMass) ApplyMass(b);
    if (rb.constraints != b.appliedConstraints) {
        int k = rb.constraints;
        using namespace RigidbodyConstraints;
        b.bt->setLinearFactor(btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1,
                                        (k & FreezePositionZ) ? 0 : 1));
        b.bt->setAngularFactor(btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1,
                                         (k & FreezeRotationZ) ? 0 : 1));
        // A frozen axis stops at once, not only against new pushes.
        b.bt->setLinearVelocity(b.bt->getLinearVelocity() * b.bt->getLinearFactor());
        b.bt->setAngularVelocity(b.bt->getAngularVelocity() * b.bt->getAngularFactor());
        b.appliedConstraints = k;
    }
    // Bullet has one friction and one restitution per object, so the body's first solid decides
    // for the whole compound; a body without solids uses the defaults.
    float fr = b.solids.empty() ? 0.6f : b.solids.front()->friction;
    float bo = b.solids.empty() ? 0.0f : b.solids.front()->bounciness;
    if (fr != b.appliedFriction || bo != b.appliedBounce) {
        b.bt->setFriction(fr);
        b.bt->setRestitution(bo);
        b.appliedFriction = fr;
        b.appliedBounce = bo;
    }
    // Bullet picks the body's collision group from its kinematic and static flags at the moment it
    // is added, so the flags and the mass must be final by now.
    if (!b.inWorld) {
        world.addRigidBody(b.bt.get());
        b.inWorld = true;
        groupsDirty = orderDirty = true;
    } else if (b.needsReAdd) {
        // Kinematic and dynamic bodies pair up differently: let Bullet pair it again.
        world.removeRigidBody(b.bt.get());
        world.addRigidBody(b.bt.get());
    }
    b.needsReAdd = false;
}

// Called when the body changes sides, in either direction. Velocities are zeroed both ways, so a
// body that turns dynamic starts from rest and one that turns kinematic carries no leftover
// motion.
void PhysicsWorld::Impl::ApplyKinematicFlags(BodyRec& b) {
    btRigidBody& bt = *b.bt;
    int f = bt.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    if (b.kinematic) {
        bt.setCollisionFlags(f | btCollisionObject::CF_KINEMATIC_OBJECT);
        bt.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet derives a kinematic body's velocity from the difference between this transform
        // and the current one, so making them equal gives a velocity of zero.
        bt.setInterpolationWorldTransform(bt.getWorldTransform());
        b.kinFrom = b.kinTo = bt.getWorldTransform();
        b.kinMoving = false;
        b.kinLin = b.kinAng = btVector3(0, 0, 0);
        for (WheelRec* w : b.wheels) w->omega = 0.0f;
    } else {
        bt.setCollisionFlags(f);
        // The plain setter does not leave DISABLE_DEACTIVATION, so the state has to be forced or
        // the body could never sleep again after being kinematic.
        bt.forceActivationState(ACTIVE_TAG);
        bt.setDeactivationTime(0);
    }
}

void PhysicsWorld::Impl::ApplyMass(BodyRec& b) {
    btRigidBody& bt = *b.bt;
    float m = std::max(b.rb->mass, 1e-4f);
    if (b.kinematic) {
        bt.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic body must stay kinematic.
        bt.setCollisionFlags((bt.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // About a centre of mass that was moved, the parallel-axis term grows.
        btVector3 d = b.comOffset - ToBt(b.autoCom * b.rb->transform().lossyScale());
        // Each axis grows by the squared distance from it, per kilogram. A centre lowered by 0.5 m
        // gives (0.25, 0, 0.25), so at 1000 kg X and Z gain 250 kg m² and Y nothing.
        btVector3 pa(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
        btVector3 inertia = (b.unitInertia + pa) * m;
        // Bullet takes an inertia of zero as one that cannot be turned at all, so each axis keeps
        // a small minimum in proportion to the mass.
        inertia.setMax(btVector3(1e-4f, 1e-4f, 1e-4f) * m);
        bt.setMassProps(m, inertia);
    }
    bt.updateInertiaTensor();
    // Stores the component's value and not the clamped one. With a mass of 0, SyncBody would
    // otherwise see a difference in every step and apply the mass again.
    b.appliedMass = b.rb->mass;
    b.massDirty = false;
}

// Fills the compound from the body's solids and derives the automatic centre of mass and the
// inertia per kilogram. The object frame is read before comOffset changes and restored with the
// new offset, so the object does not jump when its centre moves.
void PhysicsWorld::Impl::RebuildCompound(BodyRec& b) {
    btCompoundShape& cs = *b.compound;
    btTransform object = b.ObjectFrame();
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);

    Vec3 scale = b.rb->transform().lossyScale();
    double total = 0.0;
    btVector3 centre(0, 0, 0);
    for (ColliderRec* c : b.solids) {
        // Colliders are weighted by volume as if all had the same density, each at the origin of
        // its own frame: a volume of 3 at x = 0 and one of 1 at x = 2 put the centre at 0.5. The
        // minimum keeps the total above zero.
        double v = std::max(c->volume, 1e-9);
        total += v;
        centre += c->local.getOrigin() * static_cast<btScalar>(v);
    }
    if (total > 0.0) {
        centre /= static_cast<btScalar>(total);
        btVector3 inertia(0, 0, 0);
        for (ColliderRec* c : b.solids) {
            btScalar share = static_cast<btScalar>(std::max(c->volume, 1e-9) / total);
            btVector3 own(0, 0, 0);
            // Bullet computes no inertia for triangle meshes, so such a shape counts as a solid
            // box of its bounds, where an axis gets the sum of the other two squared sides divided
            // by 12.
            if (c->shape->isConvex()) {
                c->shape->calculateLocalInertia(1, own);
            } else {
                btVector3 lo, hi;
                c->shape->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 e = hi - lo;
                own = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                                e.x() * e.x() + e.y() * e.y()) / 12;
            }
            // Turns the shape's own inertia into the body's axes and keeps only the diagonal,
            // which is all Bullet's body takes. A quarter turn about Z simply swaps the X and Y
            // values.
            const btMatrix3x3& R = c->local.getBasis();
            btVector3 rotated(0, 0, 0);
            for (int i = 0; i < 3; ++i)
                rotated[i] = R[i][0] * R[i][0] * own.x() + R[i][1] * R[i][1] * own.y() + R[i][2] * R[i][2] * own.z();
            btVector3 d = c->local.getOrigin() - centre;
            btVector3 pa(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
            inertia += (rotated + pa) * share;
        }
        b.unitInertia = inertia;
        // The centre is kept in the object's unscaled space, like the one set by game code: 1 m at
        // scale 2 is stored as 0.5, and comOffset multiplies it back. An axis with scale 0 gives 0
        // instead of a division by zero.
        b.autoCom = Vec3(scale.x != 0 ? centre.x() / scale.x : 0.0f, scale.y != 0 ? centre.y() / scale.y : 0.0f,
                         scale.z != 0 ? centre.z() / scale.z : 0.0f);
    } else {
        b.autoCom = Vec3(0.0f);
        b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a ball of half a metre
    }
    const Rigidbody& rb = *b.rb;
    b.com = rb.centerOfMassSet_ ? rb.centerOfMass_ : b.autoCom;
    b.comOffset = ToBt(b.com * scale);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec* c = b.solids[i];
        btTransform child = c->local;
        child.setOrigin(c->local.getOrigin() - b.comOffset);
        cs.addChildShape(child, c->shape.get());
        // This index equals the position in `solids`, and both SyncCollider and SyncBody rely on
        // that when they move children without a rebuild.
        c->childIndex = static_cast<int>(i);
    }
    b.bt->setCenterOfMassTransform(b.ComFrame(object));
    b.kinFrom = b.kinTo = b.bt->getWorldTransform();
    if (b.inWorld && b.bt->getBroadphaseHandle()) {
        // The cached pairs hold collision data made for the old children, so they are dropped and
        // found again with the new bounds.
        world.getPairCache()->cleanProxyFromPairs(b.bt->getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(b.bt.get());
    }
    b.shapeDirty = false;
    b.massDirty = true;
}

// Takes over a pose that game code wrote. WriteBack records the chain after its own writes, so the
// simulation's results are not mistaken for a change. A dynamic body is placed and woken; a
// kinematic one gets a motion to carry out during the step.
void PhysicsWorld::Impl::BodyPoseIn(BodyRec& b) {
    const Transform& t = b.rb->transform();
    Chain::Change ch = b.chain.Check(&t, nullptr);
    if (b.kinematic) {
        b.kinMoving = false;
        // Without this reset, a kinematic body whose transform stopped changing would keep the
        // velocity of its last motion.
        b.kinLin = b.kinAng = btVector3(0, 0, 0);
    }
    if (ch == Chain::Change::None) return;
    if (ch == Chain::Change::Restructured) groupsDirty = orderDirty = true;
    b.chain.Update(&t, nullptr);
    // The number of transforms up to the root, which WriteBack sorts by; a child body always
    // counts more than its parent.
    b.depth = static_cast<int>(b.chain.nodes.size());
    btTransform target = b.ComFrame(WorldFrame(t));
    btRigidBody& bt = *b.bt;
    if (b.kinematic) {
        b.kinFrom = bt.getWorldTransform();
        b.kinTo = target;
        btVector3 move = target.getOrigin() - b.kinFrom.getOrigin();
        btQuaternion dq = target.getRotation() * b.kinFrom.getRotation().inverse();
        btScalar angle = dq.getAngleShortestPath();
        // A jump too far for one step is a placement, not a motion.
        if (move.length() > 5.0f || angle > 1.0f) {
            b.kinFrom = target;
            bt.setWorldTransform(target);
            bt.setInterpolationWorldTransform(target);
            if (b.inWorld) world.updateSingleAabb(&bt);
            return;
        }
        b.kinMoving = true;
        // Velocity is the way to go divided by the fixed step: 0.1 m in 0.02 s gives 5 m/s.
        b.kinLin = move / stepDt;
        btVector3 axis = dq.getAxis();
        // The angle is that of the shorter way round. With a negative w the stored axis belongs to
        // the longer way, so it is reversed to match. A near-zero angle has no meaningful axis and
        // gives no rotation.
        if (dq.getW() < 0) axis = -axis;
        b.kinAng = angle > 1e-6f ? axis * (angle / stepDt) : btVector3(0, 0, 0);
        return;
    }
    // Placed by game code: the body goes there and keeps its velocity.
    bt.setWorldTransform(target);
    bt.setInterpolationWorldTransform(target);
    bt.activate(true);
    if (b.inWorld) world.updateSingleAabb(&bt);
}

// Puts each moving kinematic body at a fraction of its way through the fixed step: 0 is where it
// stood, 0.5 halfway and 1 the target. The poses are those of the centre of mass.
void PhysicsWorld::Impl::SetKinematicPose(float fraction) {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.kinematic || !b.kinMoving) continue;
        btTransform t;
        t.setOrigin(b.kinFrom.getOrigin().lerp(b.kinTo.getOrigin(), fraction));
        t.setRotation(b.kinFrom.getRotation().slerp(b.kinTo.getRotation(), fraction));
        b.bt->setWorldTransform(t);
    }
}

// Triggers on a body are separate Bullet objects that do not follow it by themselves, so their
// poses are set again from the simulated object frame.
void PhysicsWorld::Impl::UpdateAttachedTriggers() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (b.triggers.empty() || !b.inWorld) continue;
        btTransform frame = b.ObjectFrame();
        for (ColliderRec* c : b.triggers) c->object->setWorldTransform(frame * c->local);
    }
}

// Copies the simulated poses of dynamic bodies to their transforms. Bodies asleep both before and
// after the step are skipped; one that fell asleep during it still gets its final pose through
// activeBefore.
void PhysicsWorld::Impl::WriteBack() {
    if (orderDirty || depthOrder.size() != bodies.size()) {
        depthOrder.clear();
        for (auto& b : bodies) depthOrder.push_back(b.get());
        std::stable_sort(depthOrder.begin(), depthOrder.end(),
                         [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
        orderDirty = false;
    }
    // Parents first, so that a child body's world pose is set under its parent's new one.
    for (BodyRec* b : depthOrder) {
        if (!b->inWorld || b->kinematic || (!b->activeBefore && !b->bt->isActive())) continue;
        btTransform f = b->ObjectFrame();
        b->rb->transform().SetPositionAndRotation(ToVec3(f.getOrigin()), ToQuat(f.getRotation()));
    }
    // A second loop, because a child's chain includes its parents: all poses must be written
    // before the versions are recorded. Kinematic bodies are left out, so one carried along by a
    // dynamic parent is seen as moved by the next BodyPoseIn.
    for (BodyRec* b : depthOrder) {
        if (!b->inWorld || b->kinematic || (!b->activeBefore && !b->bt->isActive())) continue;
        b->chain.Update(&b->rb->transform(), nullptr);
    }
}

// Trigger pairs hold plain pointers to collider records, so a removed record outlives its removal:
// one removed at serial 7 is freed once gatherSerial is 8 or more.
void PhysicsWorld::Impl::FreeDead() {
    std::erase_if(deadColliders,
                  [this](const std::unique_ptr<ColliderRec>& c) { return c->removedAt < gatherSerial; });
}

// --- Joints and groups --------------------------------------------------------------

void PhysicsWorld::Impl::SyncJoint(JointRec& j) {
    ConfigurableJoint& jc = *j.j;
    Rigidbody* own = jc.GetComponent<Rigidbody>();
    BodyRec* a = own ? own->rec_.p : nullptr;
    Rigidbody* cb = jc.connectedBody.get();
    BodyRec* b = cb ? cb->rec_.p : nullptr;
    bool want = a && b && a != b && a->inWorld && b->inWorld;
    if (j.constraint && (!want || a != j.a || b != j.b || cb != j.connected)) DropJoint(j);
    if (want && !j.constraint) {
        j.a = a;
        j.b = b;
        j.connected = cb;
        BuildJoint(j);
    }
    if (!j.constraint) return;
    if (j.comA != j.a->comOffset || j.comB != j.b->comOffset) {
        // A centre of mass moved: the hitch stays where it is on each body.
        j.comA = j.a->comOffset;
        j.comB = j.b->comOffset;
        btTransform fa = j.frameA, fb = j.frameB;
        fa.setOrigin(fa.getOrigin() - j.comA);
        fb.setOrigin(fb.getOrigin() - j.comB);
        j.constraint->setFrames(fa, fb);
    }
    ApplyJointLimits(j);
}

void PhysicsWorld::Impl::BuildJoint(JointRec& j) {
    ConfigurableJoint& jc = *j.j;
    BodyRec& a = *j.a;
    BodyRec& b = *j.b;
    Vec3 ax = glm::length(jc.axis) > 1e-6f ? glm::normalize(jc.axis) : Vec3(1, 0, 0);
    // Removes the part of the secondary axis that lies along the main one, so the two are
    // perpendicular. If nothing is left, world-independent fallbacks are used: Y, or Z when the
    // main axis is itself close to Y, as for (0, 1, 0).
    Vec3 sec = jc.secondaryAxis - ax * glm::dot(jc.secondaryAxis, ax);
    if (glm::length(sec) < 1e-6f) sec = std::fabs(ax.y) < 0.9f ? Vec3(0, 1, 0) - ax * ax.y : Vec3(0, 0, 1) - ax * ax.z;
    sec = glm::normalize(sec);
    Vec3 third = glm::cross(ax, sec);
    // The constructor takes the values row by row, so the three joint axes end up as the columns
    // of the matrix.
    btMatrix3x3 basis(ax.x, sec.x, third.x, ax.y, sec.y, third.y, ax.z, sec.z, third.z);

    const Transform& ta = a.rb->transform();
    const Transform& tb = b.rb->transform();
    j.frameA = btTransform(basis, ToBt(jc.anchor * ta.lossyScale()));
    btTransform jointWorld = a.ObjectFrame() * j.frameA;
    if (jc.autoConfigureConnectedAnchor) jc.connectedAnchor = tb.InverseTransformPoint(ToVec3(jointWorld.getOrigin()));
    // The orientation comes from how the bodies stand now, which makes the pose at building the
    // zero angle for the limits. Only the origin is then replaced by the connected anchor, scaled
    // because the body frames carry no scale.
    j.frameB = b.ObjectFrame().inverse() * jointWorld;
    j.frameB.setOrigin(ToBt(jc.connectedAnchor * tb.lossyScale()));
    j.comA = a.comOffset;
    j.comB = b.comOffset;
    btTransform fa = j.frameA, fb = j.frameB;
    fa.setOrigin(fa.getOrigin() - a.comOffset);
    fb.setOrigin(fb.getOrigin() - b.comOffset);

    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.bt, *b.bt, fa, fb, RO_XZY);
    j.constraint->setOverrideNumSolverIterations(std::max(1, jc.solverIterations));
    ApplyJointLimits(j);
    // Bullet's second argument switches collisions between the two bodies off, so the component's
    // flag is inverted.
    world.addConstraint(j.constraint.get(), !jc.enableCollision);
    a.bt->activate(true);
    b.bt->activate(true);
    groupsDirty = true;
}

void PhysicsWorld::Impl::ApplyJointLimits(JointRec& j) {
    const ConfigurableJoint& jc = *j.j;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    // Bullet reads a lower limit above the upper one as a free axis. Sorting the two bounds keeps
    // a limited axis limited even when its low and high values were entered the wrong way round.
    auto range = [](ConfigurableJointMotion m, float lo, float hi, btScalar& outLo, btScalar& outHi) {
        switch (m) {
            case ConfigurableJointMotion::Locked: outLo = outHi = 0; break;
            case ConfigurableJointMotion::Limited: outLo = std::min(lo, hi); outHi = std::max(lo, hi); break;
            case ConfigurableJointMotion::Free: outLo = 1; outHi = -1; break;  // lower above upper: free
        }
    };
    btVector3 lo, hi;
    float L = std::fabs(jc.linearLimit.limit);
    range(jc.xMotion, -L, L, lo[0], hi[0]);
    range(jc.yMotion, -L, L, lo[1], hi[1]);
    range(jc.zMotion, -L, L, lo[2], hi[2]);
    c.setLinearLowerLimit(lo);
    c.setLinearUpperLimit(hi);
    const float d2r = Mathf::Deg2Rad;
    // X has separate bounds, so it may be lopsided: -20 and 45 degrees become about -0.35 and 0.79
    // rad. Y and Z have one value each, used to both sides of zero.
    range(jc.angularXMotion, jc.lowAngularXLimit.limit * d2r, jc.highAngularXLimit.limit * d2r, lo[0], hi[0]);
    float yl = std::fabs(jc.angularYLimit.limit) * d2r;
    range(jc.angularYMotion, -yl, yl, lo[1], hi[1]);
    // Z is the middle axis of the rotation order: Bullet needs it inside ±90°.
    float zl = std::min(std::fabs(jc.angularZLimit.limit), 85.0f) * d2r;
    range(jc.angularZMotion, -zl, zl, lo[2], hi[2]);
    c.setAngularLowerLimit(lo);
    c.setAngularUpperLimit(hi);
}

// The world holds a plain pointer to the constraint, so it is taken out before it is freed. Bodies
// that remain are woken, or a sleeping one would hang in place without its joint. May be called on
// a joint that has no constraint.
void PhysicsWorld::Impl::DropJoint(JointRec& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        if (j.a && !j.a->removed) j.a->bt->activate(true);
        if (j.b && !j.b->removed) j.b->bt->activate(true);
        groupsDirty = true;
    }
    j.a = j.b = nullptr;
    j.connected = nullptr;
}

// Numbers the bodies so that all those linked by joints or hierarchy share one group, by merging
// sets. With bodies 0, 1 and 2, a joint from 0 to 1 and body 2 below body 1, all three end in
// group 1.
void PhysicsWorld::Impl::RecomputeGroups() {
    groupsDirty = false;
    std::vector<int> parent(bodies.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Until the last loop, `group` is the body's own index into `parent`, which is what the
    // merging below looks up through the body pointers.
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->group = static_cast<int>(i);
    auto find = [&](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            // Shortens the path while walking it, so later searches take fewer steps.
            parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    };
    auto unite = [&](int x, int y) { parent[static_cast<std::size_t>(find(x))] = find(y); };
    for (auto& j : joints)
        if (j->constraint) unite(j->a->group, j->b->group);
    // A body carried in another body's hierarchy (a coupled trailer) is part of its vehicle.
    for (auto& b : bodies) {
        const Transform* p = b->rb->transform().parent();
        if (BodyRec* above = p ? FindBody(*p) : nullptr) unite(b->group, above->group);
    }
    // Only now is the index replaced by the set's representative. The numbers are positions in
    // `bodies` and mean nothing beyond being equal within a group.
    for (auto& b : bodies) b->group = find(b->group);
}

}  // namespace haulage

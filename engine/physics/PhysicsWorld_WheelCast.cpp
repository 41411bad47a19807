// The wheels' ground cast: what a vehicle's wheels may hit during a Bullet step (one
// broad-phase query for the whole vehicle), and each wheel's ray against it.
//
// Boxes and spheres are met in closed form. A triangle mesh (drift tracks, parking decks,
// roads) would cost a walk of its whole bounding-volume tree for every wheel in every
// sub-step; instead the triangles under the vehicle's bounds for the step are taken from
// the tree once, and each ray is tried against those alone, with Bullet's own ray-triangle
// test (same arithmetic, same answer). A ray that leaves those bounds (the vehicle was
// thrown further than it could drive) asks the whole mesh, as before.
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace haulage {

using namespace physics_detail;

namespace {

// Ray against one shape in world space; true with the distance and the surface normal.
bool RayShape(const btCollisionShape* shape, const btTransform& xf, const btCollisionObject* object,
              const btVector3& o, const btVector3& d, float maxT, float& outT, btVector3& outN) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btVector3 he = box->getHalfExtentsWithMargin();
            btVector3 lo = xf.invXform(o);
            btVector3 ld = xf.getBasis().transpose() * d;
            float tmin = 0.0f, tmax = maxT, sign = 0.0f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(ld[i]) < 1e-9f) {
                    if (lo[i] < -he[i] || lo[i] > he[i]) return false;
                    continue;
                }
                float t1 = (-he[i] - lo[i]) / ld[i];
                float t2 = (he[i] - lo[i]) / ld[i];
                float tn = std::min(t1, t2), tf = std::max(t1, t2);
                if (tn > tmin) {
                    tmin = tn;
                    axis = i;
                    sign = ld[i] > 0 ? -1.0f : 1.0f;
                }
                tmax = std::min(tmax, tf);
                if (tmin > tmax) return false;
            }
            outT = tmin;
            outN = axis < 0 ? -d : xf.getBasis().getColumn(axis) * sign;  // inside: straight back
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float R = static_cast<const btSphereShape*>(shape)->getRadius();
            btVector3 m = o - xf.getOrigin();
            float b = m.dot(d), c = m.dot(m) - R * R;
            if (c > 0 && b > 0) return false;
            float disc = b * b - c;
            if (disc < 0) return false;
            float t = std::max(0.0f, -b - std::sqrt(disc));
            if (t > maxT) return false;
            outT = t;
            btVector3 n = o + d * t - xf.getOrigin();
            outN = n.length2() > 1e-12f ? n.normalized() : -d;
            return true;
        }
        default: {
            btVector3 to = o + d * maxT;
            btCollisionWorld::ClosestRayResultCallback cb(o, to);
            btTransform from(btQuaternion::getIdentity(), o), end(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(from, end, const_cast<btCollisionObject*>(object), shape, xf, cb);
            if (!cb.hasHit()) return false;
            outT = static_cast<float>(cb.m_closestHitFraction) * maxT;
            outN = cb.m_hitNormalWorld.length2() > 1e-12f ? cb.m_hitNormalWorld.normalized() : -d;
            if (outN.dot(d) > 0) outN = -outN;
            return true;
        }
    }
}

// The bounding-volume tree under a triangle mesh shape (scaled or not), and its scale.
const btBvhTriangleMeshShape* MeshTree(const btCollisionShape* shape, btVector3& scale) {
    scale = btVector3(1, 1, 1);
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) return static_cast<const btBvhTriangleMeshShape*>(shape);
    if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        const auto* scaled = static_cast<const btScaledBvhTriangleMeshShape*>(shape);
        scale = scaled->getLocalScaling();
        return static_cast<const btBvhTriangleMeshShape*>(scaled->getChildShape());
    }
    return nullptr;
}

struct CollectTriangles final : btTriangleCallback {
    explicit CollectTriangles(std::vector<CastTriangle>& t) : out(t) {}
    std::vector<CastTriangle>& out;
    void processTriangle(btVector3* t, int, int) override { out.push_back(CastTriangle{t[0], t[1], t[2]}); }
};

void LocalBox(const CastTarget& target, const btVector3& lo, const btVector3& hi, btVector3& llo, btVector3& lhi);

// The triangles of a mesh target that lie in the world box [lo, hi], in the tree's own
// (unscaled) frame, as its ray test would meet them.
void GatherTriangles(BodyRec& v, CastTarget& target, const btVector3& lo, const btVector3& hi) {
    btVector3 scale;
    const btBvhTriangleMeshShape* tree = MeshTree(target.collider->shape.get(), scale);
    if (!tree) return;
    target.toLocal = target.xf.inverse();
    target.scale = scale;
    btVector3 llo, lhi;
    LocalBox(target, lo, hi, llo, lhi);
    target.firstTriangle = static_cast<int>(v.castTriangles.size());
    CollectTriangles collect(v.castTriangles);
    tree->processAllTriangles(&collect, llo, lhi);
    target.triangleCount = static_cast<int>(v.castTriangles.size()) - target.firstTriangle;
    target.mesh = true;
}

// Bullet's ray-triangle test (btTriangleRaycastCallback::processTriangle), with the ray
// from `a` to `b` in the triangle's frame: a hit nearer than `fraction` moves it and gives
// the normal (unit, against the ray's side).
void RayTriangle(const CastTriangle& tri, const btVector3& a, const btVector3& b, btScalar& fraction,
                 btVector3& normal, bool& hit) {
    const btVector3& vert0 = tri.v0;
    const btVector3& vert1 = tri.v1;
    const btVector3& vert2 = tri.v2;
    btVector3 v10 = vert1 - vert0;
    btVector3 v20 = vert2 - vert0;
    btVector3 triangleNormal = v10.cross(v20);
    const btScalar dist = vert0.dot(triangleNormal);
    btScalar distA = triangleNormal.dot(a);
    distA -= dist;
    btScalar distB = triangleNormal.dot(b);
    distB -= dist;
    if (distA * distB >= btScalar(0.0)) return;  // both ends on one side
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    if (!(distance < fraction)) return;
    btScalar edgeTolerance = triangleNormal.length2();
    edgeTolerance *= btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(a, b, distance);
    btVector3 v0p = vert0 - point;
    btVector3 v1p = vert1 - point;
    btVector3 cp0 = v0p.cross(v1p);
    if (!(cp0.dot(triangleNormal) >= edgeTolerance)) return;
    btVector3 v2p = vert2 - point;
    btVector3 cp1 = v1p.cross(v2p);
    if (!(cp1.dot(triangleNormal) >= edgeTolerance)) return;
    btVector3 cp2 = v2p.cross(v0p);
    if (!(cp2.dot(triangleNormal) >= edgeTolerance)) return;
    triangleNormal.normalize();
    normal = distA <= btScalar(0.0) ? -triangleNormal : triangleNormal;
    fraction = distance;
    hit = true;
}

bool Inside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() &&
           p.z() <= hi.z();
}

// A wheel's ray against some of a mesh target's gathered triangles (`at(i)` for i below
// `count`, in the order of the mesh's list): as RayShape would answer it through Bullet's
// ray test of the whole mesh, when those include every triangle the ray can meet.
template <class TriangleAt>
bool RayMesh(const CastTarget& target, const TriangleAt& at, int count, const btVector3& o, const btVector3& d,
             float maxT, float& outT, btVector3& outN) {
    const btVector3 to = o + d * maxT;
    btVector3 a = target.toLocal * o, b = target.toLocal * to;
    if (target.scale != btVector3(1, 1, 1)) {
        a = a / target.scale;
        b = b / target.scale;
    }
    btScalar fraction = 1.0f;
    btVector3 nLocal(0, 0, 0);
    bool hit = false;
    for (int i = 0; i < count; ++i) RayTriangle(at(i), a, b, fraction, nLocal, hit);
    if (!hit) return false;
    btVector3 n = target.xf.getBasis() * nLocal;
    outT = static_cast<float>(fraction) * maxT;
    outN = n.length2() > 1e-12f ? n.normalized() : -d;
    if (outN.dot(d) > 0) outN = -outN;
    return true;
}

// The world box [lo, hi] in a mesh target's unscaled frame (a negative scale swaps the ends).
void LocalBox(const CastTarget& target, const btVector3& lo, const btVector3& hi, btVector3& llo, btVector3& lhi) {
    btTransformAabb(lo, hi, 0.0f, target.toLocal, llo, lhi);
    for (int i = 0; i < 3; ++i) {
        float a = llo[i] / target.scale[i], b = lhi[i] / target.scale[i];
        llo[i] = std::min(a, b);
        lhi[i] = std::max(a, b);
    }
}

struct GatherTargets final : btBroadphaseAabbCallback {
    explicit GatherTargets(BodyRec& v) : vehicle(v) {}
    BodyRec& vehicle;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjInfo* info = InfoOf(o);
        if (!info) return true;
        if (info->collider) {
            // Wheels roll on solid ground: triggers and parts of the own vehicle don't count.
            const ColliderRec* c = info->collider;
            if (c->trigger || c->removed || c->body) return true;
            CastTarget t;
            t.object = o;
            t.collider = const_cast<ColliderRec*>(c);
            t.xf = o->getWorldTransform();
            vehicle.castTargets.push_back(t);
            return true;
        }
        BodyRec* b = info->body;
        if (!b || b == &vehicle || b->removed || b->group == vehicle.group || b->solids.empty()) return true;
        CastTarget t;
        t.object = o;
        t.body = b;
        t.xf = o->getWorldTransform();
        vehicle.castTargets.push_back(t);
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::GatherCastTargets(BodyRec& b, const btVector3& lo, const btVector3& hi) {
    b.castTargets.clear();
    b.castTriangles.clear();
    b.castLo = lo;
    b.castHi = hi;
    GatherTargets gather(b);
    broadphase.aabbTest(lo, hi, gather);
    for (CastTarget& t : b.castTargets)
        if (t.collider) GatherTriangles(b, t, lo, hi);
    // Each wheel's share: the triangles whose bounds meet its ray's, most often one or two.
    for (WheelRec* w : b.wheels) {
        w->castTriangles.clear();
        w->castRanges.assign(b.castTargets.size(), {0, 0});
        for (std::size_t k = 0; k < b.castTargets.size(); ++k) {
            const CastTarget& t = b.castTargets[k];
            if (!t.mesh) continue;
            btVector3 llo, lhi;
            LocalBox(t, w->castLo, w->castHi, llo, lhi);
            const int begin = static_cast<int>(w->castTriangles.size());
            for (int i = t.firstTriangle; i < t.firstTriangle + t.triangleCount; ++i) {
                const CastTriangle& tri = b.castTriangles[static_cast<std::size_t>(i)];
                btVector3 tlo = tri.v0, thi = tri.v0;
                tlo.setMin(tri.v1);
                tlo.setMin(tri.v2);
                thi.setMax(tri.v1);
                thi.setMax(tri.v2);
                if (TestAabbAgainstAabb2(tlo, thi, llo, lhi)) w->castTriangles.push_back(i);
            }
            w->castRanges[k] = {begin, static_cast<int>(w->castTriangles.size())};
        }
    }
}

bool PhysicsWorld::Impl::CastWheel(const BodyRec& b, const WheelRec& w, const btVector3& origin, const btVector3& dir,
                                   float length, float& dist, btVector3& normal, ColliderRec*& hitCol) const {
    float best = length;
    bool found = false;
    const int layer = w.w->gameObject().layer & 31;
    // Within the wheel's bounds for the step, its own share of the triangles is all the ray
    // can meet; within the vehicle's, the vehicle's; beyond, the whole mesh is asked.
    const btVector3 end = origin + dir * length;
    const bool inWheel = Inside(origin, w.castLo, w.castHi) && Inside(end, w.castLo, w.castHi);
    const bool gathered = inWheel || (Inside(origin, b.castLo, b.castHi) && Inside(end, b.castLo, b.castHi));
    const CastTriangle* all = b.castTriangles.data();
    float t;
    btVector3 n;
    for (std::size_t k = 0; k < b.castTargets.size(); ++k) {
        const CastTarget& target = b.castTargets[k];
        if (target.collider) {
            if (!owner.LayersCollide(layer, target.collider->layer)) continue;
            bool hit;
            if (target.mesh && inWheel && k < w.castRanges.size()) {
                const int* own = w.castTriangles.data() + w.castRanges[k].first;
                hit = RayMesh(target, [&](int i) -> const CastTriangle& { return all[own[i]]; },
                              w.castRanges[k].second - w.castRanges[k].first, origin, dir, best, t, n);
            } else if (target.mesh && gathered) {
                const CastTriangle* tri = all + target.firstTriangle;
                hit = RayMesh(target, [&](int i) -> const CastTriangle& { return tri[i]; }, target.triangleCount, origin,
                              dir, best, t, n);
            } else {
                hit = RayShape(target.collider->shape.get(), target.xf, target.object, origin, dir, best, t, n);
            }
            if (hit) {
                best = t;
                normal = n;
                hitCol = target.collider;
                found = true;
            }
            continue;
        }
        const btCompoundShape& cs = *target.body->compound;
        const int nc = std::min(cs.getNumChildShapes(), static_cast<int>(target.body->solids.size()));
        for (int i = 0; i < nc; ++i) {
            ColliderRec* c = target.body->solids[static_cast<std::size_t>(i)];
            if (!owner.LayersCollide(layer, c->layer)) continue;
            btTransform xf = target.xf * cs.getChildTransform(i);
            if (RayShape(cs.getChildShape(i), xf, target.object, origin, dir, best, t, n)) {
                best = t;
                normal = n;
                hitCol = c;
                found = true;
            }
        }
    }
    dist = best;
    return found;
}

}  // namespace haulage

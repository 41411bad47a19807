// The wheel model. Each Bullet step, a vehicle (a body with wheels) gathers what its
// wheels may hit during the step, then runs `wheelSubsteps` sub-steps: gravity and
// the game's forces, and for every wheel in turn a ray cast, the suspension, the tyre
// forces from the friction curves and the wheel spin, applied at once as impulses, so
// that each wheel sees the velocities the previous one left. Positions advance in the
// Bullet step; within it, each wheel's ray origin follows the body's velocity.
//
// Tyre forces come from the slip vector: both curves are read at the combined slip
// |(σf, σs)| and shared out along its direction, so a locked or spinning wheel loses
// side grip (what turns a truck into a slide on the handbrake). Alone, either slip
// gives exactly its own curve.
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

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
            vehicle.castTargets.push_back(CastTarget{o, nullptr, const_cast<ColliderRec*>(c), o->getWorldTransform()});
            return true;
        }
        BodyRec* b = info->body;
        if (!b || b == &vehicle || b->removed || b->group == vehicle.group || b->solids.empty()) return true;
        vehicle.castTargets.push_back(CastTarget{o, b, nullptr, o->getWorldTransform()});
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::StepVehicle(BodyRec& b, float hb, int substeps) {
    btRigidBody& bt = *b.bt;
    if (b.kinematic) return;
    if (!bt.isActive()) {
        bool driven = std::any_of(b.wheels.begin(), b.wheels.end(),
                                  [](const WheelRec* w) { return w->w->motorTorque != 0.0f; });
        bool pushed = !b.force.fuzzyZero() || !b.accel.fuzzyZero() || !b.torque.fuzzyZero() || !b.angAccel.fuzzyZero();
        if (!driven && !pushed) return;  // asleep and nothing asks it to move: the wheels keep their state
        bt.activate(true);
    }
    PrepareVehicle(b, hb);
    const float h = hb / static_cast<float>(substeps);
    for (int s = 0; s < substeps; ++s) {
        IntegrateBody(b, h);
        for (WheelRec* w : b.wheels) UpdateWheel(b, *w, h);
    }
}

void PhysicsWorld::Impl::PrepareVehicle(BodyRec& b, float hb) {
    const btRigidBody& bt = *b.bt;
    btTransform frame = b.ObjectFrame();
    btVector3 v = bt.getLinearVelocity(), w = bt.getAngularVelocity(), com = bt.getCenterOfMassPosition();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    float maxRadius = 0.0f;
    for (WheelRec* wr : b.wheels) {
        const WheelCollider& wc = *wr->w;
        wr->mount0 = frame * wr->mountLocal;
        btMatrix3x3 basis = frame.getBasis() * wr->basisLocal;
        wr->right0 = basis.getColumn(0);
        wr->up0 = basis.getColumn(1);
        wr->fwd0 = basis.getColumn(2);
        wr->drift = btVector3(0, 0, 0);
        float r = std::max(wc.radius, 0.01f);
        maxRadius = std::max(maxRadius, r);
        float len = std::max(wc.suspensionDistance, 0.0f) + r;
        btVector3 end = wr->mount0 - wr->up0 * len;
        btVector3 travel = (v + w.cross(wr->mount0 - com)) * hb;
        for (const btVector3& p : {wr->mount0, end, wr->mount0 + travel, end + travel}) {
            lo.setMin(p);
            hi.setMax(p);
        }
    }
    btVector3 margin(0.25f + maxRadius, 0.25f + maxRadius, 0.25f + maxRadius);
    lo -= margin;
    hi += margin;
    b.castTargets.clear();
    GatherTargets gather(b);
    broadphase.aabbTest(lo, hi, gather);
}

bool PhysicsWorld::Impl::CastWheel(const BodyRec& b, const WheelRec& w, const btVector3& origin, const btVector3& dir,
                                   float length, float& dist, btVector3& normal, ColliderRec*& hitCol) const {
    float best = length;
    bool found = false;
    const int layer = w.w->gameObject().layer & 31;
    float t;
    btVector3 n;
    for (const CastTarget& target : b.castTargets) {
        if (target.collider) {
            if (!owner.LayersCollide(layer, target.collider->layer)) continue;
            if (RayShape(target.collider->shape.get(), target.xf, target.object, origin, dir, best, t, n)) {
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

void PhysicsWorld::Impl::UpdateWheel(BodyRec& b, WheelRec& w, float h) {
    const WheelCollider& wc = *w.w;
    btRigidBody& bt = *b.bt;
    const float r = std::max(wc.radius, 0.01f);
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    const float len = travel + r;
    const float inertia = std::max(0.5f * wc.mass * r * r, 1e-3f);
    const float motor = wc.motorTorque;
    const float brake = std::max(wc.brakeTorque, 0.0f);
    const btVector3 com = bt.getCenterOfMassPosition();
    const btVector3 dir = -w.up0;
    const btVector3 origin = w.mount0 + w.drift;
    w.drift += bt.getVelocityInLocalPoint(w.mount0 - com) * h;

    auto spinFree = [&](float tyreTorque) {
        w.omega += h * (motor - tyreTorque - wc.wheelDampingRate * w.omega) / inertia;
        // The brake slows the wheel down to a stop, never beyond.
        float db = brake * h / inertia;
        if (db >= std::fabs(w.omega))
            w.omega = 0.0f;
        else
            w.omega -= std::copysign(db, w.omega);
    };

    float dist = 0.0f;
    btVector3 n;
    ColliderRec* hitCol = nullptr;
    if (!CastWheel(b, w, origin, dir, len, dist, n, hitCol)) {
        w.grounded = false;
        w.compression = 0.0f;
        w.stillTime = 0.0f;
        spinFree(0.0f);
        w.spin = std::fmod(w.spin + w.omega * h, 2.0f * Mathf::PI);
        return;
    }

    const float x = std::clamp(len - dist, 0.0f, travel);
    const btVector3 p = origin + dir * dist;
    const btVector3 pApp = p + w.up0 * wc.forceAppPointDistance;
    BodyRec* ground = hitCol->body;
    btRigidBody* groundBody = ground && ground->inWorld && !ground->kinematic ? ground->bt.get() : nullptr;
    btVector3 vGround(0, 0, 0);
    if (ground && ground->inWorld) {
        btVector3 gc = ground->bt->getCenterOfMassPosition();
        vGround = ground->kinematic ? ground->kinLin + ground->kinAng.cross(p - gc)
                                    : ground->bt->getVelocityInLocalPoint(p - gc);
    }
    auto denominator = [&](const btVector3& at, const btVector3& along) {
        float d = bt.computeImpulseDenominator(at, along);
        if (groundBody) d += groundBody->computeImpulseDenominator(p, along);
        return d;
    };
    const btVector3 vRel = bt.getVelocityInLocalPoint(p - com) - vGround;

    // Suspension: spring about the rest point, damper on the compression speed.
    const JointSpring& sp = wc.suspensionSpring;
    float cosA = std::max(0.2f, static_cast<float>(n.dot(w.up0)));
    float xDot = -static_cast<float>(vRel.dot(n)) / cosA;
    float fs = sp.spring * (x - std::clamp(sp.targetPosition, 0.0f, 1.0f) * travel) + sp.damper * xDot;
    fs = std::max(0.0f, fs);
    // Past its travel the wheel sits on a hard stop: no further compression.
    float bump = 0.0f;
    if (dist < r) {
        float vUp = static_cast<float>(vRel.dot(w.up0));
        float target = std::min((r - dist) * 0.2f / h, 1.0f);
        if (target > vUp) bump = (target - vUp) / denominator(p, w.up0);
    }

    // Contact frame: the steered heading laid on the ground, and its right.
    float steer = wc.steerAngle * Mathf::Deg2Rad;
    btVector3 heading = w.fwd0 * std::cos(steer) + w.right0 * std::sin(steer);
    btVector3 f = heading - n * n.dot(heading);
    if (f.length2() < 1e-8f) f = w.fwd0 - n * n.dot(w.fwd0);
    if (f.length2() < 1e-8f) {  // wheel flat against a wall: any direction on it
        btVector3 q;
        btPlaneSpace1(n, f, q);
    }
    f.normalize();
    const btVector3 s = n.cross(f);
    const float vf = static_cast<float>(vRel.dot(f));
    const float sf = vf - w.omega * r;
    const float ss = static_cast<float>(vRel.dot(s));

    // A tyre that is hardly pressed on the ground hardly grips.
    float fullLoad = std::max(0.05f * sp.spring * travel, 50.0f);
    float load = std::clamp(fs / fullLoad, 0.0f, 1.0f);
    float fx = 0.0f, fy = 0.0f;
    float slip = std::sqrt(sf * sf + ss * ss);
    if (slip > 1e-6f) {
        fx = -wc.forwardFriction.Evaluate(slip) * (sf / slip) * load;
        fy = -wc.sidewaysFriction.Evaluate(slip) * (ss / slip) * load;
    }
    // No overshoot: friction may stop a slip within the sub-step but never reverse it.
    float invS = denominator(pApp, s);
    float invF = denominator(pApp, f) + r * r / inertia;
    float capY = std::fabs(ss) / (invS * h), capX = std::fabs(sf) / (invF * h);
    fy = std::clamp(fy, -capY, capY);
    fx = std::clamp(fx, -capX, capX);

    // At a standstill the contact is held, so that a parked truck neither creeps nor jitters.
    float rolling = std::fabs(w.omega * r);
    if (std::sqrt(vf * vf + ss * ss) < 0.1f && rolling < 0.1f)
        w.stillTime += h;
    else
        w.stillTime = 0.0f;
    bool held = false;
    if (w.stillTime >= 0.1f) {
        float capS = wc.sidewaysFriction.Peak() * load;
        fy = std::clamp(-ss / (invS * h), -capS, capS);
        if (brake > 0.0f && brake >= std::fabs(motor)) {
            float capF = std::min(wc.forwardFriction.Peak() * load, brake / r);
            fx = std::clamp(-vf / (denominator(pApp, f) * h), -capF, capF);
            w.omega = 0.0f;
            held = true;
        }
    }
    if (!held) spinFree(fx * r);

    btVector3 impulse = w.up0 * (fs * h + bump) + (f * fx + s * fy) * h;
    bt.applyImpulse(impulse, pApp - com);
    if (groundBody) {
        groundBody->applyImpulse(-impulse, p - groundBody->getCenterOfMassPosition());
        groundBody->activate(true);
    }

    w.grounded = true;
    w.compression = x;
    w.hit.point = ToVec3(p);
    w.hit.normal = ToVec3(n);
    w.hit.forwardDir = ToVec3(f);
    w.hit.sidewaysDir = ToVec3(s);
    w.hit.force = fs;
    w.hit.forwardSlip = sf;
    w.hit.sidewaysSlip = ss;
    if (hitCol->c != w.hitCollider) {
        w.hitCollider = hitCol->c;
        w.hitLife = hitCol->life;
    }
    w.spin = std::fmod(w.spin + w.omega * h, 2.0f * Mathf::PI);
}

}  // namespace haulage

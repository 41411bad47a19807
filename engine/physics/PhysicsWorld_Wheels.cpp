// The wheel model. Each Bullet step, a vehicle (a body with wheels) gathers the shapes
// its wheels may hit during the step (one broad-phase query), then runs `wheelSubsteps`
// sub-steps. In each: gravity and the game's forces; every wheel's ray cast and spring
// from the same state, pushed together along the contact normals; then the tyres one by
// one, in alternating order, each seeing the velocities the previous one left: motor
// torque, tyre forces, brake. Wheels past their travel sit on bump stops, solved after
// the springs as one set of contacts. Positions advance in the Bullet step; within it, each
// wheel's ray origin follows the body's velocity.
//
// Tyre forces come from the slip vector, each slip counted in its own curve's extremum
// slips: both curves are read at the combined slip and shared out along its direction,
// so a locked or spinning wheel loses side grip (what turns a truck into a slide on the
// handbrake) as far as it has gone past its forward peak; alone, either slip gives
// exactly its own curve. They are taken linearly implicit and capped so that they never
// reverse a slip within a sub-step, and a wheel at a standstill is held where it stopped.
// A wheel the brake holds is part of the body: its tyre answers with the truck's mass,
// and while it creeps under its curves' extremum it is held like a parked one.
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace haulage {

using namespace physics_detail;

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
        const btVector3 lin0 = bt.getLinearVelocity(), ang0 = bt.getAngularVelocity();
        IntegrateBody(b, h);
        // Springs all from the same state (in order they would bias each other), then
        // the tyres one after the other, each seeing what the previous one did.
        bool onStops = false;
        for (WheelRec* w : b.wheels) {
            WheelContact(b, *w, h, lin0, ang0);
            onStops = onStops || w->stopDepth > 0.0f;
        }
        const btVector3 com = bt.getCenterOfMassPosition();
        for (WheelRec* w : b.wheels) {
            if (!w->contact) continue;
            btVector3 push = w->n * (w->fs * h);
            bt.applyImpulse(push, w->pApp - com);
            if (w->ground) {
                w->ground->bt->applyImpulse(-push, w->p - w->ground->bt->getCenterOfMassPosition());
                w->ground->bt->activate(true);
            }
        }
        if (onStops) BumpStops(b, h);
        // Alternate the order, so that no wheel always has the last word.
        if (s % 2 == 0)
            for (WheelRec* w : b.wheels) WheelTyre(b, *w, h);
        else
            for (auto it = b.wheels.rbegin(); it != b.wheels.rend(); ++it) WheelTyre(b, **it, h);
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
        float steer = wc.steerAngle * Mathf::Deg2Rad;  // fixed through the step
        wr->heading0 = wr->fwd0 * std::cos(steer) + wr->right0 * std::sin(steer);
        wr->drift = btVector3(0, 0, 0);
        float r = std::max(wc.radius, 0.01f);
        maxRadius = std::max(maxRadius, r);
        float len = std::max(wc.suspensionDistance, 0.0f) + r;
        btVector3 end = wr->mount0 - wr->up0 * len;
        btVector3 travel = (v + w.cross(wr->mount0 - com)) * hb;
        wr->castLo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        wr->castHi = -wr->castLo;
        for (const btVector3& p : {wr->mount0, end, wr->mount0 + travel, end + travel}) {
            wr->castLo.setMin(p);
            wr->castHi.setMax(p);
        }
        // The ray's own bounds, with room for the step's change of speed.
        wr->castLo -= btVector3(0.25f, 0.25f, 0.25f);
        wr->castHi += btVector3(0.25f, 0.25f, 0.25f);
        lo.setMin(wr->castLo);
        hi.setMax(wr->castHi);
    }
    btVector3 margin(0.25f + maxRadius, 0.25f + maxRadius, 0.25f + maxRadius);
    lo -= margin;
    hi += margin;
    GatherCastTargets(b, lo, hi);
}

namespace {

// A tyre pressed on harder than this many times its reference load grips no more.
constexpr float kMaxLoadScale = 4.0f;

float WheelInertia(const WheelCollider& wc) {
    if (wc.inertia > 0.0f) return std::max(wc.inertia, 1e-3f);
    float r = std::max(wc.radius, 0.01f);
    return std::max(0.5f * wc.mass * r * r, 1e-3f);
}

// The motor's and the damping's torque on the wheel's spin.
void Motor(WheelRec& w, const WheelCollider& wc, float h) {
    w.omega += h * (wc.motorTorque - wc.wheelDampingRate * w.omega) / WheelInertia(wc);
}

// The brake, last: it stops the wheel (locks it, if it is strong enough), never reverses it.
void Brake(WheelRec& w, const WheelCollider& wc, float h) {
    float db = std::max(wc.brakeTorque, 0.0f) * h / WheelInertia(wc);
    if (db >= std::fabs(w.omega))
        w.omega = 0.0f;
    else
        w.omega -= std::copysign(db, w.omega);
}

}  // namespace

void PhysicsWorld::Impl::WheelContact(BodyRec& b, WheelRec& w, float h, const btVector3& lin0, const btVector3& ang0) {
    const WheelCollider& wc = *w.w;
    btRigidBody& bt = *b.bt;
    const float r = std::max(wc.radius, 0.01f);
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    const float len = travel + r;
    const btVector3 com = bt.getCenterOfMassPosition();
    const btVector3 dir = -w.up0;
    const btVector3 origin = w.mount0 + w.drift;
    w.drift += bt.getVelocityInLocalPoint(w.mount0 - com) * h;

    ColliderRec* hitCol = nullptr;
    w.contact = CastWheel(b, w, origin, dir, len, w.dist, w.n, hitCol);
    w.fs = w.bump = w.stopDepth = 0.0f;
    if (!w.contact) return;
    w.hitRec = hitCol;
    w.p = origin + dir * w.dist;
    w.pApp = w.p + w.up0 * wc.forceAppPointDistance;
    BodyRec* ground = hitCol->body;
    w.ground = ground && ground->inWorld && !ground->kinematic ? ground : nullptr;
    w.standsOn = ground && ground->inWorld ? ground : nullptr;
    w.vGround = btVector3(0, 0, 0);
    if (ground && ground->inWorld) {
        btVector3 gc = ground->bt->getCenterOfMassPosition();
        w.vGround = ground->kinematic ? ground->kinLin + ground->kinAng.cross(w.p - gc)
                                      : ground->bt->getVelocityInLocalPoint(w.p - gc);
    }
    // The damper reads the velocity from before this sub-step's gravity: that kick is
    // the springs' to take back, not a motion of the body.
    const btVector3 vRel = lin0 + ang0.cross(w.p - com) - w.vGround;

    // Spring about the rest point, damper on the compression speed.
    const JointSpring& sp = wc.suspensionSpring;
    const float x = std::clamp(len - w.dist, 0.0f, travel);
    float cosA = std::max(0.2f, static_cast<float>(w.n.dot(w.up0)));
    float xDot = -static_cast<float>(vRel.dot(w.n)) / cosA;
    w.fs = std::max(0.0f, sp.spring * (x - std::clamp(sp.targetPosition, 0.0f, 1.0f) * travel) + sp.damper * xDot);
    // Past its travel the wheel sits on a hard stop (taken with the others, after the springs).
    if (w.dist < r) {
        w.stopDepth = r - w.dist;
        float d = bt.computeImpulseDenominator(w.pApp, w.n);
        if (w.ground) d += w.ground->bt->computeImpulseDenominator(w.p, w.n);
        w.stopInv = d;
    }
    w.compression = x;
    w.anchorError = btVector3(0, 0, 0);
    if (w.anchored) {
        if (w.anchorOn != w.standsOn) {
            w.anchored = false;
        } else {
            btVector3 at = w.standsOn ? w.standsOn->StepStartObjectFrame() * w.anchorGround : w.anchorGround;
            btVector3 e = b.ObjectFrame() * w.anchorBody - at;  // both as the Bullet step began
            w.anchorError = e - w.n * w.n.dot(e);
        }
    }
}

// The bump stops of all the wheels past their travel, after gravity and the springs: a
// stop only keeps its wheel from closing in further (it pushes, never pulls), and the
// stops share one blow. Taken one wheel at a time, each would stop the whole truck on its
// own and six of them would throw it back up faster than it fell; so the impulses
// accumulate over a few passes (Gauss-Seidel), each pass correcting what the others did,
// and the blow is stopped dead: a perfectly inelastic stop. Only a slow push takes back
// how far the wheel has sunk into its stop, so that an overloaded truck rises back onto it
// without being thrown.
void PhysicsWorld::Impl::BumpStops(BodyRec& b, float h) {
    constexpr float kBias = 0.2f;      // of the depth per sub-step
    constexpr float kMaxPush = 0.2f;   // m/s: the fastest the stop lifts the wheel back out
    constexpr int kPasses = 8;
    constexpr float kTolerance = 1e-4f;  // m/s
    btRigidBody& bt = *b.bt;
    for (WheelRec* w : b.wheels)
        if (w->contact && w->stopDepth > 0.0f) w->stopTarget = std::min(w->stopDepth * kBias / h, kMaxPush);
    const btVector3 com = bt.getCenterOfMassPosition();
    for (int pass = 0; pass < kPasses; ++pass) {
        float worst = 0.0f;
        for (WheelRec* w : b.wheels) {
            if (!w->contact || w->stopDepth <= 0.0f) continue;
            btVector3 v = bt.getVelocityInLocalPoint(w->pApp - com);
            if (w->ground) v -= w->ground->bt->getVelocityInLocalPoint(w->p - w->ground->bt->getCenterOfMassPosition());
            else v -= w->vGround;
            float gap = w->stopTarget - static_cast<float>(v.dot(w->n));
            float total = std::max(0.0f, w->bump + gap / w->stopInv);
            float dj = total - w->bump;
            if (dj == 0.0f) continue;
            w->bump = total;
            worst = std::max(worst, std::fabs(dj) * w->stopInv);
            btVector3 push = w->n * dj;
            bt.applyImpulse(push, w->pApp - com);
            if (w->ground) {
                w->ground->bt->applyImpulse(-push, w->p - w->ground->bt->getCenterOfMassPosition());
                w->ground->bt->activate(true);
            }
        }
        if (worst < kTolerance) break;
    }
}

void PhysicsWorld::Impl::WheelTyre(BodyRec& b, WheelRec& w, float h) {
    const WheelCollider& wc = *w.w;
    if (!w.contact) {
        w.grounded = false;
        w.compression = 0.0f;
        w.stillTime = w.stickTime = 0.0f;
        w.sticking = false;
        w.anchored = false;
        Motor(w, wc, h);
        Brake(w, wc, h);
        w.spin = std::fmod(w.spin + w.omega * h, 2.0f * Mathf::PI);
        return;
    }
    btRigidBody& bt = *b.bt;
    btRigidBody* groundBody = w.ground ? w.ground->bt.get() : nullptr;
    const float r = std::max(wc.radius, 0.01f);
    const float inertia = WheelInertia(wc);
    const btVector3 com = bt.getCenterOfMassPosition();
    const btVector3& n = w.n;
    auto denominator = [&](const btVector3& along) {
        float d = bt.computeImpulseDenominator(w.pApp, along);
        if (groundBody) d += groundBody->computeImpulseDenominator(w.p, along);
        return d;
    };
    // Velocities after every wheel's suspension and the tyres before this one.
    const btVector3 vRel = bt.getVelocityInLocalPoint(w.p - com) - w.vGround;

    // Contact frame: the steered heading laid on the ground, and its right.
    const btVector3& heading = w.heading0;
    btVector3 f = heading - n * n.dot(heading);
    if (f.length2() < 1e-8f) f = w.fwd0 - n * n.dot(w.fwd0);
    if (f.length2() < 1e-8f) {  // wheel flat against a wall: any direction on it
        btVector3 q;
        btPlaneSpace1(n, f, q);
    }
    f.normalize();
    const btVector3 s = n.cross(f);
    const float vf = static_cast<float>(vRel.dot(f));
    const float ss = static_cast<float>(vRel.dot(s));
    // The motor first: the tyre answers the spin it leaves; the brake comes last.
    const float motor = wc.motorTorque, brake = std::max(wc.brakeTorque, 0.0f);
    const float omegaBefore = w.omega;
    Motor(w, wc, h);
    const float omegaDriven = w.omega;
    const float sf = vf - w.omega * r;

    // Grip follows the load; a tyre that is hardly pressed on the ground hardly grips.
    // The scales by which each curve's newtons are taken at this load:
    float loadF, loadS;
    if (wc.referenceLoad > 0.0f) {
        loadF = std::min(w.fs / wc.referenceLoad, kMaxLoadScale);
        const float side = wc.sidewaysReferenceLoad > 0.0f ? wc.sidewaysReferenceLoad : wc.referenceLoad;
        loadS = std::min(w.fs / side, kMaxLoadScale);
    } else {
        const JointSpring& sp = wc.suspensionSpring;
        float fullLoad = std::max(0.05f * sp.spring * std::max(wc.suspensionDistance, 0.0f), 50.0f);
        loadF = loadS = std::clamp(w.fs / fullLoad, 0.0f, 1.0f);
    }

    // Each curve read at the combined slip and shared out along the slip's direction,
    // taken linearly implicit (the force at the slip it leaves, by the curve's slope),
    // so a stiff tyre on a light wheel neither rings nor overshoots within the sub-step.
    // `invF` is how readily the forward slip gives way to a forward impulse: the body's
    // share, plus the wheel's when the wheel turns freely; a wheel the brake holds
    // answers with the truck's mass alone.
    const float invS = denominator(s);
    const float invBodyF = denominator(f);
    const float xf = std::max(wc.forwardFriction.extremumSlip, 1e-3f);
    const float xs = std::max(wc.sidewaysFriction.extremumSlip, 1e-3f);
    auto tyre = [&](float slipF, float invF, float& outX, float& outY) {
        outX = outY = 0.0f;
        // Each slip counted in its own curve's extremum slips, so that a wheel at the
        // peak of one curve is at the peak of the combined slip, whatever the other's scale.
        const float uf = slipF / xf, us = ss / xs;
        const float rho = std::sqrt(uf * uf + us * us);
        if (rho > 1e-6f) {
            auto share = [&](const WheelFrictionCurve& c, float x, float scale, float along, float inv) {
                const float slip = rho * x;
                float force = c.Evaluate(slip) * scale;
                // d(force·along)/d(own slip): the curve's slope along, its secant across.
                float k = std::max(c.Slope(slip) * scale, 0.0f) * along * along + force / slip * (1.0f - along * along);
                return -force * along / (1.0f + h * inv * k);
            };
            outX = share(wc.forwardFriction, xf, loadF, uf / rho, invF);
            outY = share(wc.sidewaysFriction, xs, loadS, us / rho, invS);
        }
        // No overshoot, whatever the curve: friction may stop a slip, never reverse it.
        float capY = std::fabs(ss) / (invS * h), capX = std::fabs(slipF) / (invF * h);
        outY = std::clamp(outY, -capY, capY);
        outX = std::clamp(outX, -capX, capX);
    };
    // Locked: the brake stops the wheel within the sub-step and holds it against what the
    // tyre then asks (the torque that stops the spin, less the tyre's).
    float fx = 0.0f, fy = 0.0f;
    bool locked = false;
    if (brake > 0.0f) {
        tyre(vf, invBodyF, fx, fy);
        locked = std::fabs(inertia * omegaDriven / h - fx * r) <= brake;
    }
    if (!locked) tyre(sf, invBodyF + r * r / inertia, fx, fy);

    // At a standstill the contact is held, so that a parked truck neither creeps nor
    // jitters. So is a locked tyre that keeps creeping on the rising side of its curves
    // (its slip not falling by half within 0.1 s): left to the curve, it would creep for
    // ever at the slip whose force the slope asks for. It is not sliding, and grips as a
    // parked one does, up to the curves' peak. One whose slip falls is left to the curve
    // that is stopping it, as before.
    const float creep = std::sqrt(vf * vf + ss * ss);
    const bool still = creep < 0.1f && std::fabs(omegaBefore * r) < 0.1f;
    w.stillTime = still ? w.stillTime + h : 0.0f;
    if (!locked || std::fabs(vf) >= wc.forwardFriction.extremumSlip ||
        std::fabs(ss) >= wc.sidewaysFriction.extremumSlip) {
        w.stickTime = 0.0f;
        w.sticking = false;
    } else if (!w.sticking) {
        if (w.stickTime == 0.0f) w.stickSlip = creep;
        w.stickTime += h;
        if (w.stickTime >= 0.1f) {
            if (creep >= 0.5f * w.stickSlip)
                w.sticking = true;
            else
                w.stickTime = 0.0f;  // still slowing down: watch the next while
        }
    }
    const bool hold = w.stillTime >= 0.1f || w.sticking;
    bool held = false;
    bool braked = brake > 0.0f && brake >= std::fabs(motor);
    if (hold) {
        // Held where it stopped: the velocity constraint also takes back, a little every
        // sub-step, whatever it has crept since.
        const float pull = 0.1f / h;
        float capS = wc.sidewaysFriction.Peak() * loadS;
        fy = std::clamp(-(ss + static_cast<float>(w.anchorError.dot(s)) * pull) / (invS * h), -capS, capS);
        if (braked || locked) {
            float capF = std::min(wc.forwardFriction.Peak() * loadF, brake / r);
            fx = std::clamp(-(vf + static_cast<float>(w.anchorError.dot(f)) * pull) / (invBodyF * h), -capF, capF);
            w.omega = 0.0f;
            held = true;
        }
    }
    // The anchor is taken once the contact has come to rest.
    if (hold && still && !w.anchored) {
        w.anchored = true;
        w.anchorBody = b.ObjectFrame().invXform(w.p);
        w.anchorOn = w.standsOn;
        w.anchorGround = w.standsOn ? w.standsOn->StepStartObjectFrame().invXform(w.p) : w.p;
    } else if (!hold) {
        w.anchored = false;
    }
    if (locked && !held) {
        w.omega = 0.0f;
    } else if (!held) {
        w.omega -= h * fx * r / inertia;
        Brake(w, wc, h);
    }

    btVector3 impulse = (f * fx + s * fy) * h;
    bt.applyImpulse(impulse, w.pApp - com);
    if (groundBody) {
        groundBody->applyImpulse(-impulse, w.p - groundBody->getCenterOfMassPosition());
        groundBody->activate(true);
    }

    w.grounded = true;
    w.hit.point = ToVec3(w.p);
    w.hit.normal = ToVec3(n);
    w.hit.forwardDir = ToVec3(f);
    w.hit.sidewaysDir = ToVec3(s);
    w.hit.force = w.fs;
    // The slips the forces leave: those the tyre is running at.
    w.hit.forwardSlip = held ? 0.0f : sf + h * fx * invBodyF + (omegaDriven - w.omega) * r;
    w.hit.sidewaysSlip = ss + h * fy * invS;
    if (w.hitRec->c != w.hitCollider) {
        w.hitCollider = w.hitRec->c;
        w.hitLife = w.hitRec->life;
    }
    w.spin = std::fmod(w.spin + w.omega * h, 2.0f * Mathf::PI);
}

}  // namespace haulage

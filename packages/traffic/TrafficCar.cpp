/*
 * Drives a car along its path, one physics step at a time. Each step picks a target speed from the
 * bend ahead and from the room left before a vehicle in front, moves speed_ towards it, advances
 * distance by it and lets Place turn distance into a pose. The pose follows from distance alone,
 * so to move a car, change distance and not its transform.
 */
#include "packages/traffic/TrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficPath.h"

#include <algorithm>
#include <cmath>

namespace haulage {

void TrafficCar::Awake() {
    if (!path) path = GetComponentInParent<TrafficPath>();
    body_ = GetComponent<Rigidbody>();
}

void TrafficCar::Start() { Place(true); }

bool TrafficCar::LookAhead(float& gap) {
    Transform& t = transform();
    Vec3 origin = t.position() + t.up() * rayHeight + t.forward() * noseOffset;
    RaycastHit hit;
    if (!Physics::Raycast(origin, t.forward(), hit, lookAhead, obstacleMask, QueryTriggerInteraction::Ignore))
        return false;
    Transform* other = hit.transform;
    if (!other || other == &t || other->IsChildOf(t)) return false;
    // Only vehicles stop the traffic: the player's, and other traffic cars.
    bool vehicle = TrafficManager::IsPlayer(other) || other->gameObject().GetComponentInParent<TrafficCar>();
    if (!vehicle) return false;
    gap = hit.distance;
    return true;
}

void TrafficCar::FixedUpdate() {
    TrafficPath* p = path.get();
    if (!p || p->length() <= 0.0f) return;
    const float dt = Time::fixedDeltaTime;

    // Ease off in bends: compare the heading here with the heading a little ahead.
    float ahead = std::max(8.0f, speed_ * 1.5f);
    float bend = Angle(p->DirectionAt(distance), p->DirectionAt(distance + ahead));
    // At the default 9 m/s a right angle ahead gives 9 * 0.6 = 5.4 m/s, and a bend of 45 degrees
    // gives 7.2.
    float target = cruiseSpeed * Mathf::Lerp(1.0f, cornerSlowdown, bend / 90.0f);

    float gap = 0.0f;
    blocked_ = LookAhead(gap);
    obstacle_ = blocked_ ? gap : 0.0f;
    if (blocked_) {
        // The speed from which it can still stop within the free distance.
        float free = gap - stopGap;
        // Braking distance solved for speed, with 30% in reserve: a gap of 15.5 m leaves 12 m
        // free, sqrt(2 * 6 * 12) = 12, so the limit is 8.4 m/s.
        target = free <= 0.0f ? 0.0f : std::min(target, std::sqrt(2.0f * braking * free) * 0.7f);
    }
    speed_ = target > speed_ ? std::min(target, speed_ + acceleration * dt) : std::max(target, speed_ - braking * dt);
    distance = distance + speed_ * dt;
    if (p->closed) distance = Mathf::Repeat(distance, p->length());
    // Distance over radius is the angle in radians; the lower bound on the radius prevents a
    // division by zero.
    spin_ = Mathf::Repeat(spin_ + speed_ * dt / std::max(wheelRadius, 0.05f) * Mathf::Rad2Deg, 360.0f);
    Place(false);
}

void TrafficCar::Place(bool teleport) {
    TrafficPath* p = path.get();
    if (!p || p->length() <= 0.0f) return;
    Vec3 pos = p->PointAt(distance);
    Vec3 dir = p->DirectionAt(distance);
    // Only the level part of the heading is used, so the car stays upright on slopes; where the
    // path runs straight up or down it keeps its present heading.
    dir.y = 0.0f;
    if (glm::length(dir) < 1e-4f) dir = transform().forward();
    Quat rot = LookRotation(glm::normalize(dir), kUp);
    Rigidbody* rb = body_.get();
    // MovePosition lets the physics see a motion and push what is in the way; the first placement
    // sets the pose directly so the car does not sweep across the scene to its path.
    if (rb && rb->isKinematic() && !teleport) {
        rb->MovePosition(pos);
        rb->MoveRotation(rot);
    } else {
        transform().SetPositionAndRotation(pos, rot);
    }
    for (auto& w : wheelModels)
        if (Transform* wt = w.get()) wt->SetLocalEulerAngles(Vec3(spin_, 0.0f, 0.0f));
}

}  // namespace haulage

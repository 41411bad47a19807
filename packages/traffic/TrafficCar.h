#pragma once
// A computer-driven car on a TrafficPath: it drives round at a moderate speed, eases off in
// bends, and casts a ray ahead from its nose; when the player's vehicle (or another traffic
// car) is in the way it slows down and stops short of it, and moves on once the way is
// clear. Its body is kinematic: it pushes what it drives into rather than being pushed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace haulage {

class Rigidbody;
class TrafficPath;
class Transform;

class TrafficCar : public Component {
public:
    Ref<TrafficPath> path;       // the parent's when empty
    float distance = 0.0f;       // where it is along the path, metres
    float cruiseSpeed = 9.0f;    // m/s
    float acceleration = 2.5f;   // m/s²
    float braking = 6.0f;        // m/s²
    float lookAhead = 20.0f;     // metres of ray beyond the nose
    float stopGap = 3.5f;        // metres kept to what stands ahead
    float noseOffset = 2.3f;     // from the car's origin to its front bumper
    float rayHeight = 1.0f;      // through a truck's frame and a car's body
    float cornerSlowdown = 0.6f; // speed kept in a right-angle bend, as a fraction
    int obstacleMask = Physics::DefaultRaycastLayers;
    std::vector<Ref<Transform>> wheelModels;  // spun by the distance driven
    float wheelRadius = 0.33f;

    float currentSpeed() const { return speed_; }
    // Something it must not drive into is within reach of the ray.
    bool blocked() const { return blocked_; }
    float obstacleDistance() const { return obstacle_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool LookAhead(float& gap);
    void Place(bool teleport);
    Ref<Rigidbody> body_;
    float speed_ = 0.0f;
    float spin_ = 0.0f;
    bool blocked_ = false;
    float obstacle_ = 0.0f;
};

}  // namespace haulage

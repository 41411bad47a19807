#pragma once
// The path logic on every drift truck. On an opponent it drives: it steers for the next
// node of the track's chain and sets the throttle, braking where the track says to slow.
// On the player's truck it follows the truck's progress node by node (the wrong-way and
// brake warnings, putting the truck back when it went backwards or strayed) and times the
// lap. The lap itself is counted by the race at the finish line (LapCompleted), once per
// crossing.
#include "engine/core/Core.h"

namespace haulage {

class VehicleControlDrift;

class AIVehicleDrift : public Component {
public:
    AIVehicleDrift() = default;
    AIVehicleDrift(const AIVehicleDrift&) = default;

    float carRestTime = 5.0f;       // copied to restTimeer at start
    float forwardSpeed = 1.0f;      // tuning value, not read
    float steerSpeed = 1.0f;        // steering smoothing: the factor is steerSpeed / 3
    float nextNodeDistance = 5.0f;  // reach radius of a node; 5 x this is the stray limit
    Ref<Transform> frontPoint;      // at the truck's front, turned with it
    Ref<Transform> currentNode;     // last node reached
    Ref<Transform> nextNode;        // node being driven to
    Ref<Transform> wrongNode;       // last node correctly reached: the respawn place
    int currentLap = 0;
    float playerCurrentTime = 0.0f;  // running lap, seconds
    float playerBestTime = 0.0f;     // best lap, seconds (0: none)
    float playerLastTime = 0.0f;     // last completed lap
    float AIAccel = 0.0f;            // throttle, -1..1
    float AISteer = 0.0f;            // steering, about -1..1
    bool AIBrake = false;            // handbrake
    Ref<VehicleControlDrift> vehicleControl;
    bool goNextNode = true;
    int carPreviousNodes = 0;  // nodes the player's truck went backwards
    float targetAngle = 0.0f;  // bearing of the next node, degrees
    float restTimeer = 0.0f;
    bool isAICrossFinishLine = false;  // the opponent finished: it cools down behind the field

    // --- Pace of an opponent -----------------------------------------------------------------
    // The throttle it cruises with; the vehicle model turns it into a wheel speed it drives
    // up to (0.2: about 46 m/s on 0.4 m wheels).
    float cruiseThrottle = 0.2f;
    // Its skill: the share of the track's speed profile it dares through corners, and of
    // the cruising throttle. 1 drives the profile.
    float skill = 1.0f;

    void Start() override;
    void Update() override;

    // The race counted a lap of this truck at the finish line.
    void LapCompleted();
    // Back at `wrongNode`, facing the path, 1 m above it, at rest.
    void Respawn();
    // The nodes taken up from where the truck stands (at the start, and after the race put
    // it back somewhere of its own choosing): the node it stands past is reached.
    void Resync();

    bool IsPlayer() const;

private:
    void PlayerNodes(const Vec3& front);
    void OpponentNodes(const Vec3& front);
    void Throttle();
    void Steering(float dt);
    void Unstick(float dt);
    float reverseFor_ = 0.0f;   // seconds left backing off a wall
    float stalledFor_ = 0.0f;   // seconds at a crawl with the throttle open
};

}  // namespace haulage

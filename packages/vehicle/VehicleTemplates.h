#pragma once
// Ready-made vehicles and rig pieces for scenes: each call builds a new object tree in the
// scene being built (or the active one) and hands back its parts. Keep one inactive as a
// template and Instantiate it, or use it as it is.
//
// Vehicles stand with their origin on the ground, facing +Z. Every collider object of the
// drivable vehicles is tagged "Player"; the truck's coupling point (a small trigger) is
// tagged "TrailerAttachPoint" and the trailer's "Trailer Attach Point" child carries the
// matching trigger, with the kingpin joint (connected body empty) and the trailer component
// and wheels switched off, as an uncoupled trailer stands.
#include "engine/core/Math.h"

#include <vector>

namespace haulage {

class Camera;
class Canvas;
class ConfigurableJoint;
class GameObject;
class RigButton;
class RigCamera;
class RigControls;
class RigDashboard;
class RigSteeringWheel;
class RigTrailer;
class RigTrailerWheel;
class RigWheel;
class Rigidbody;
class Transform;
class VehicleRig;

class VehicleTemplates {
public:
    struct TruckParts {
        GameObject* root = nullptr;
        VehicleRig* rig = nullptr;
        Rigidbody* body = nullptr;
        Transform* chassis = nullptr;
        Transform* cab = nullptr;
        Transform* couplingPoint = nullptr;   // the fifth wheel's trigger
        Transform* wheelColliders = nullptr;  // parent of the six wheels
        std::vector<RigWheel*> wheels;        // front left, front right, then the rear axles
    };
    struct TrailerParts {
        GameObject* root = nullptr;
        Rigidbody* body = nullptr;
        ConfigurableJoint* joint = nullptr;
        RigTrailer* trailer = nullptr;
        Transform* attachPoint = nullptr;     // "Trailer Attach Point": the kingpin's trigger
        Transform* wheelColliders = nullptr;  // "Wheel Colliders"
        std::vector<RigTrailerWheel*> wheels;
    };
    struct CraneParts {
        GameObject* root = nullptr;
        VehicleRig* rig = nullptr;
        Transform* mainBody = nullptr;  // "Crane Main Body": turns about its up axis
        Transform* neck = nullptr;      // "Crane Neck": the boom, pitches about its x axis (1..40)
        Transform* boomTip = nullptr;   // "Boom Tip": the end of the boom
        Transform* hook = nullptr;      // "Hook" below the tip: a trigger tagged "Player"
    };
    // The crane's boom: its pivot stands kBoomPivotHeight above the ground on the turret's
    // axis line (kBoomPivotAhead in front of it); the mount leans the boom up by
    // kBoomMountTilt, so a neck pitch p puts the boom kBoomMountTilt - p above level. The hook
    // hangs kHookDrop under the tip (square to the boom) and reaches with kHookRadius.
    static constexpr float kTurretAxisZ = -1.2f;  // behind the carrier's origin
    static constexpr float kBoomPivotHeight = 3.0f;
    static constexpr float kBoomPivotAhead = 0.2f;
    static constexpr float kBoomMountTilt = 55.0f;
    static constexpr float kBoomLength = 10.0f;  // pivot to tip
    static constexpr float kBoomTipBelow = 0.3f;  // the tip under the boom's axis
    static constexpr float kHookDrop = 0.9f;
    static constexpr float kHookRadius = 0.45f;
    static constexpr float kBoomStartPitch = 20.0f;
    struct ForkliftParts {
        GameObject* root = nullptr;
        VehicleRig* rig = nullptr;
        Transform* lifter = nullptr;     // "Front Hood Lifter": the carriage, local y 0..2.5
        Transform* loadPoint = nullptr;  // "Loaded Car Point"
        Transform* forkBody = nullptr;   // "Fork Body": the body's collider
        Transform* forkFront = nullptr;  // "Fork Front": the forks' collider and their trigger
    };
    struct CameraParts {
        GameObject* root = nullptr;
        RigCamera* rigCamera = nullptr;
        Transform* pivot = nullptr;  // "Pivot": screen effects go here
        Camera* camera = nullptr;
    };
    struct HudParts {
        GameObject* canvasObject = nullptr;  // "RigCanvas"
        Canvas* canvas = nullptr;
        RigDashboard* dashboard = nullptr;   // on "RigDashboard"
        RigControls* controls = nullptr;     // on "RigControls"
        RigButton* gas = nullptr;
        RigButton* brake = nullptr;
        RigButton* left = nullptr;
        RigButton* right = nullptr;
        RigButton* handbrake = nullptr;
        RigSteeringWheel* steeringWheel = nullptr;
        GameObject* gearButton = nullptr;
        GameObject* cameraButton = nullptr;
        GameObject* dragArea = nullptr;
    };

    // Six-wheeled tractor unit (steered front axle, two driven rear axles), tuned as a
    // loaded truck: 0-50 km/h in about 10 s, governed at 90 km/h, firm brakes.
    static TruckParts CareerTruck(const Vec4& paint = Vec4(0.85f, 0.18f, 0.12f, 1.0f));
    // Ten-metre flatbed semi-trailer on two rear axles, 3000 kg, uncoupled.
    static TrailerParts FlatbedTrailer(const Vec4& paint = Vec4(0.25f, 0.45f, 0.75f, 1.0f));
    // Slow four-wheeled mobile crane with a turning upper body and a boom (starting at pitch
    // kBoomStartPitch) with its hook; engine running.
    static CraneParts MobileCrane();
    // Slow forklift, front-driven and rear-steered, with a fork carriage; engine running.
    static ForkliftParts Forklift();
    // The follow camera with its pivot and camera (tagged "MainCamera").
    static CameraParts FollowCamera();
    // Canvas with the on-screen controls (kind 0 buttons, kind 2 steering wheel, handbrake,
    // gear and camera buttons), the dashboard and a camera-orbit drag area behind them.
    static HudParts OnScreenControls();
};

}  // namespace haulage

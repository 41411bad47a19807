#pragma once
// The drift truck's own vehicle model: every physics step it turns the driver's wishes
// into motor torque, brake torque and steer angle on four physics wheels, loosens the
// wheels' grip so the truck slides, runs the engine (rpm, automatic or manual gearbox,
// a short boost) and drives the engine sounds, the lights and the wheel effects.
//
// The operations are split by concern: set-up and per-frame input here
// (VehicleControlDrift.cpp), the physics step (_Step), gears and boost (_Gears), the
// wheel update (_Wheels) and contacts with other trucks (_Contacts).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/drift/VehicleMode.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

class AIVehicleDrift;
class DriftDriver;

class VehicleControlDrift : public Component {
public:
    VehicleControlDrift() = default;
    VehicleControlDrift(const VehicleControlDrift&) = default;

    // --- Settings records (filled by the scene) ---------------------------------------
    struct ConnectWheel {
        bool frontWheelDrive = true;
        Ref<Transform> frontRight, frontLeft;  // visual wheels
        bool backWheelDrive = true;
        Ref<Transform> backRight, backLeft;
    };
    struct WheelSetting {
        float Radius = 0.4f;     // m
        float Weight = 1000.0f;  // wheel mass
        float Distance = 0.2f;   // suspension travel, m
    };
    struct CarWheels {
        ConnectWheel wheels;
        WheelSetting setting;
    };
    struct CarLights {
        std::vector<Ref<Light>> brakeLights;
        std::vector<Ref<Light>> reverseLights;
    };
    struct CarSounds {
        Ref<AudioSource> IdleEngine, LowEngine, HighEngine, nitro, switchGear;
        std::shared_ptr<AudioMixerGroup> brakeAudioMixer;  // where the wheel sounds go
    };
    struct CarParticles {
        Ref<Material> brakeParticleMaterial;     // optional
        Ref<GameObject> brakeParticleTemplate;   // optional: the wheel dust template
        Ref<ParticleSystem> shiftParticle1, shiftParticle2;  // gear-change bursts, boost flames
    };
    // One row of the ground surface table.
    struct HitGround {
        std::string tag = "street";
        bool grounded = false;  // off-track: costs penalty time
        std::shared_ptr<AudioClip> brakeSound;   // while skidding on it
        std::shared_ptr<AudioClip> groundSound;  // while rolling on it
        Vec4 brakeColor{1.0f};                   // dust colour on it
    };
    struct CarSetting {
        bool showNormalGizmos = false;
        Ref<Transform> carSteer;  // optional steering-wheel model
        std::vector<HitGround> hitGround;
        float springs = 25000.0f;
        float dampers = 1500.0f;
        float carPower = 120.0f;
        float shiftPower = 150.0f;
        float brakePower = 8000.0f;
        Vec3 shiftCentre{0.0f, -0.8f, 0.0f};  // centre of mass, body space; x and z follow the driving
        float maxSteerAngle = 25.0f;
        float shiftDownRPM = 1500.0f;
        float shiftUpRPM = 2500.0f;
        float idleRPM = 500.0f;
        float stiffness = 2.0f;
        bool automaticGear = true;
        std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};  // 0 is reverse
        float LimitBackwardSpeed = 60.0f;
        float LimitForwardSpeed = 220.0f;
    };
    struct CameraView {
        std::vector<Ref<Transform>> cameraSwitchView;
        float distance = 8.0f;
        float height = 2.5f;
        float angle = 8.0f;
    };
    // One wheel as the model sees it, made at set-up.
    struct WheelComponent {
        Ref<Transform> wheel;            // visual wheel
        Ref<WheelCollider> collider;     // its physics wheel
        Vec3 startPos{0.0f};             // physics wheel object's local position at set-up
        float rotation = 0.0f;           // visual spin, degrees
        float rotation2 = 0.0f;          // visual steer, degrees
        float maxSteer = 0.0f;
        bool drive = false;
        float pos_y = 0.0f;              // highest local height of the visual wheel
    };

    // --- Fields, in the order the scene and the other race parts know them -------------
    VehicleMode vehicleMode = VehicleMode::Player;
    CarWheels carWheels;
    CarLights carLights;
    CarSounds carSounds;
    CarParticles carParticles;
    CarSetting carSetting;
    CameraView cameraView;
    Ref<AIVehicleDrift> AIVehicle;

    float accel = 0.0f;   // throttle, -1..1 (negative brakes, or drives in reverse)
    float steer = 0.0f;   // steering, about -1..1
    bool brake = false;   // handbrake
    bool shifmotor = false;  // boost armed
    float curTorque = 100.0f;
    float powerShift = 100.0f;  // boost reserve 0..100
    bool shift = false;         // boost held
    float speed = 0.0f;         // speed units: m/s x 2.7
    float lastSpeed = -10.0f;
    std::array<float, 22> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f,
                                          1.0f, 0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                          0.36f, 0.33f, 0.3f, 0.2f, 0.1f, 0.05f};
    float efficiencyTableStep = 250.0f;
    float Pitch = 0.0f;
    float PitchDelay = 0.0f;
    float shiftTime = 0.0f;
    float shiftDelay = 0.0f;  // level time before which no gear change is taken
    int currentGear = 0;
    bool NeutralGear = true;
    float motorRPM = 0.0f;
    bool Backward = false;
    float accelFwd = 0.0f, accelBack = 0.0f;  // touch throttle
    float steerAmount = 0.0f;                 // touch steering target
    float wantedRPM = 0.0f;
    float w_rotate = 0.0f;
    float slip = 0.0f, slip2 = 0.0f;
    float slipRate = 1.0f;
    std::array<Ref<GameObject>, 4> Particle;
    Vec3 steerCurAngle{0.0f};
    Ref<Rigidbody> myBody;
    std::vector<WheelComponent> wheels;  // 0 front right, 1 front left, 2 rear right, 3 rear left
    bool forceOnWheelsMotor = false;
    bool applyRelativeTorque = false;
    bool canAITruckMove = false;

    // --- Operations ----------------------------------------------------------------------
    void ShiftUp();
    void ShiftDown();
    // The race's nitro button: `power` and `stiffness` stand in for the truck's own
    // carPower and stiffness while it lasts, and EndBoost gives the truck its own back
    // (the values it had at the first StartBoost; a second StartBoost keeps them).
    // EndBoost without a boost on does nothing.
    void StartBoost(float power, float stiffness);
    void EndBoost();
    bool boosting() const { return own_.boosting; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // Who drives this truck this step: the race logic, the touch layout or the keyboard
    // and controller, by `vehicleMode` and the race's control mode. Null when nobody
    // does (an unknown control mode).
    DriftDriver* CurrentDriver() const;
    // Whether an on-screen control group of the race display is showing.
    static bool ButtonsShown();
    static bool TiltShown();

private:
    // The truck's own power and grip, kept while a boost stands in for them.
    struct OwnSettings {
        bool boosting = false;
        float carPower = 0.0f;
        float stiffness = 0.0f;
    } own_;

    void SetUpWheels();
    void WheelUpdate(int i, float dt, float& rpmSum, int& rpmCount);
    void BoostUpdate(float dt);
    void EngineSound();
    void ResetDrift();
    void UpdateLights();
    float GripDivisor() const;
};

}  // namespace haulage

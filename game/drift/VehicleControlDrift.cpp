// Set-up, per-frame input and the choice of driver.
#include "game/drift/VehicleControlDrift.h"

#include "engine/input/Input.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftAIDriver.h"
#include "game/drift/DriftKeyboardDriver.h"
#include "game/drift/DriftTouchDriver.h"
#include "game/drift/GameUIDrift.h"

namespace haulage {

// Builds the truck's four physics wheels once at start-up, then picks each time who steers it.
// Awake gathers the body, the gear state and the wheel list that the physics step relies on; that
// step does nothing without a body and exactly four wheels. Update handles the gear keys and
// per-frame input for a player's truck only, while the physics step asks CurrentDriver for its own
// input. The choice is made afresh on each call from vehicleMode and the race singletons, so a
// change of mode takes effect at the next call.
void VehicleControlDrift::Awake() {
    canAITruckMove = false;
    AIVehicle = GetComponent<AIVehicleDrift>();

    if (Material* m = carParticles.brakeParticleMaterial.get())
        if (GameObject* t = carParticles.brakeParticleTemplate.get())
            if (auto* ps = t->GetComponentInChildren<ParticleSystem>(true)) ps->material = m;

    // NeutralGear starts true and the automatic branches of ShiftUp and ShiftDown never clear it,
    // so without this the physics step would hold motor torque at zero.
    if (carSetting.automaticGear) NeutralGear = false;
    myBody = GetComponent<Rigidbody>();
    SetUpWheels();
    // Rest pose of the steering-wheel model: each physics step subtracts 120 * steer degrees from
    // this z, so the turn does not accumulate.
    if (Transform* s = carSetting.carSteer.get()) steerCurAngle = s->localEulerAngles();
}

void VehicleControlDrift::SetUpWheels() {
    const ConnectWheel& c = carWheels.wheels;
    struct Corner {
        Transform* visual;
        float maxSteer;
        bool drive;
    };
    // The order matters: WheelUpdate takes index 2 and above as rear wheels for the handbrake and
    // skid effects.
    const Corner corners[4] = {
        {c.frontRight.get(), carSetting.maxSteerAngle, c.frontWheelDrive},
        {c.frontLeft.get(), carSetting.maxSteerAngle, c.frontWheelDrive},
        {c.backRight.get(), 0.0f, c.backWheelDrive},
        {c.backLeft.get(), 0.0f, c.backWheelDrive},
    };
    wheels.clear();
    const WheelSetting& ws = carWheels.setting;
    for (const Corner& s : corners) {
        WheelComponent w;
        w.wheel = s.visual;
        w.maxSteer = s.maxSteer;
        w.drive = s.drive;
        // The physics wheel sits where the visual wheel is, square to the body.
        GameObject* o = GameObject::Create(s.visual ? s.visual->name() : std::string("Wheel"), &transform());
        o->transform().SetPositionAndRotation(s.visual ? s.visual->position() : transform().position(),
                                              transform().rotation());
        WheelCollider* col = o->AddComponent<WheelCollider>();
        w.collider = col;
        w.startPos = o->transform().localPosition();
        // Upper limit for the visual wheel's local height; in the air it hangs at startPos.y less
        // the suspension travel instead.
        w.pos_y = w.startPos.y;

        col->suspensionDistance = ws.Distance;
        JointSpring spring = col->suspensionSpring;
        spring.spring = carSetting.springs;
        spring.damper = carSetting.dampers;
        col->suspensionSpring = spring;
        col->radius = ws.Radius;
        col->mass = ws.Weight;
        WheelFrictionCurve fwd = col->forwardFriction;
        fwd.asymptoteValue = 5000.0f;
        fwd.extremumSlip = 2.0f;
        fwd.asymptoteSlip = 20.0f;
        // Only a starting value: WheelUpdate replaces it with stiffness / (slip + slip2), so 2.0
        // at a slip of 1.5 gives about 1.33.
        fwd.stiffness = carSetting.stiffness;
        col->forwardFriction = fwd;
        WheelFrictionCurve side = col->sidewaysFriction;
        side.asymptoteValue = 7500.0f;
        side.asymptoteSlip = 2.0f;
        side.stiffness = carSetting.stiffness;
        col->sidewaysFriction = side;
        wheels.push_back(w);
    }
}

void VehicleControlDrift::Update() {
    // Nothing here switches back to Player, so the gear keys and frame input stay off from this
    // frame on.
    if (GameUIDrift::manage && GameUIDrift::manage->gameFinished) vehicleMode = VehicleMode::AICar;
    // The gear keys are the player's: an opponent with a manual gearbox does not hear them.
    if (!carSetting.automaticGear && vehicleMode == VehicleMode::Player) {
        if (Input::GetKeyDown("page up")) ShiftUp();
        // If both keys go down in one frame, a completed up-shift has already set a one-second
        // lockout and this call is ignored.
        if (Input::GetKeyDown("page down")) ShiftDown();
    }
    if (vehicleMode == VehicleMode::Player)
        if (DriftDriver* d = CurrentDriver()) d->FrameInput(*this, Time::deltaTime);
}

DriftDriver* VehicleControlDrift::CurrentDriver() const {
    if (vehicleMode != VehicleMode::Player) return &DriftAIDriver::Instance();
    const ControlModeDrift mode = AIControl::manage ? AIControl::manage->controlMode : ControlModeDrift::Simple;
    if (mode == ControlModeDrift::Simple) return &DriftKeyboardDriver::Instance();
    if (mode == ControlModeDrift::Mobile) return &DriftTouchDriver::Instance();
    // Any other layout: before the start the touch throttle revs the engine, after it
    // nothing drives.
    const bool started = GameUIDrift::manage && GameUIDrift::manage->gameStarted;
    // On null the callers skip the driver, but the physics step still runs on the stored accel,
    // steer and brake.
    return started ? nullptr : &DriftTouchDriver::Instance();
}

bool VehicleControlDrift::ButtonsShown() {
    const GameUIDrift* ui = GameUIDrift::manage;
    const GameObject* g = ui ? ui->panels.gamePlay.buttonsUI.get() : nullptr;
    return g && g->activeInHierarchy();
}

bool VehicleControlDrift::TiltShown() {
    const GameUIDrift* ui = GameUIDrift::manage;
    const GameObject* g = ui ? ui->panels.gamePlay.accelUI.get() : nullptr;
    return g && g->activeInHierarchy();
}

}  // namespace haulage

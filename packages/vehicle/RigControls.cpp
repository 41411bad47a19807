/*
 * Gathers touch, tilt, wheel, keyboard and controller state into one VehicleInput and passes it to
 * the player vehicle known to RigRegistry. Update first brings the shown control groups in line
 * with the chosen kind, then handles the camera and gear presses, and last compares a fresh Read()
 * with the reading of the frame before. The vehicle is written only if that reading or the vehicle
 * itself changed, so written_ and last_ must be updated together.
 */
#include "packages/vehicle/RigControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigSteeringWheel.h"
#include "packages/vehicle/VehicleRig.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
// An unset, hidden or disabled button reads as released, so a control group that is switched off
// cannot keep a pedal down.
float Held(const Ref<RigButton>& b) {
    const RigButton* rb = b.get();
    return rb && rb->isActiveAndEnabled() ? rb->value() : 0.0f;
}
// The first value wins a tie: -0.4 against 0.3 gives -0.4, and 0.5 against -0.5 stays 0.5.
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
bool Same(const VehicleInput& a, const VehicleInput& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handbrake == b.handbrake;
}
}  // namespace

void RigControls::Awake() { RigRegistry::RegisterControls(this); }

void RigControls::Start() { ApplyKind(); }

void RigControls::SetControllerKind(int kind) {
    if (kind < 0 || kind > 2) {
        Log::Warn("vehicle: unknown controller kind {}", kind);
        return;
    }
    controllerKind = static_cast<ControllerKind>(kind);
    ApplyKind();
}

// Records the kind it applied, which lets Update notice a direct write to the public
// controllerKind field. Tilt matches neither group, so both are hidden.
void RigControls::ApplyKind() {
    appliedKind_ = controllerKindIndex();
    if (GameObject* g = arrowButtons.get()) g->SetActive(controllerKind == ControllerKind::TouchButtons);
    if (GameObject* g = steeringWheelGroup.get()) g->SetActive(controllerKind == ControllerKind::SteeringWheel);
}

VehicleInput RigControls::Read() const {
    VehicleInput in;
    in.throttle = Held(gasButton);
    in.brake = Held(brakeButton);
    // Any pressure counts, as the handbrake is on or off.
    in.handbrake = Held(handbrakeButton) > 0.0f;
    switch (controllerKind) {
    case ControllerKind::TouchButtons: in.steer = Held(rightButton) - Held(leftButton); break;
    case ControllerKind::SteeringWheel:
        if (const RigSteeringWheel* w = steeringWheel.get(); w && w->isActiveAndEnabled()) in.steer = w->steerInput();
        break;
    case ControllerKind::Tilt:
        // A connected controller steers instead of the phone's tilt.
        if (Input::controllerCount() == 0) in.steer = Mathf::Clamp(Input::acceleration().x * tiltSensitivity, -1.0f, 1.0f);
        break;
    }
    if (useKeyboardAndController) {
        float v = Input::GetAxis("Vertical");
        // The vertical axis is split by sign into two pedals, and the stronger source wins: a gas
        // button at 0.3 with the axis at 0.8 gives 0.8.
        if (v > 0.0f) in.throttle = std::max(in.throttle, v);
        if (v < 0.0f) in.brake = std::max(in.brake, -v);
        in.steer = LargerMagnitude(in.steer, Input::GetAxis("Horizontal"));
        in.handbrake = in.handbrake || Input::GetKey("space") || Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A);
    }
    in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    return in;
}

void RigControls::GearButton() {
    VehicleRig* rig = RigRegistry::activePlayerVehicle();
    if (!rig || !rig->AcceptsDriverInput()) return;
    // In reverse, ShiftUp goes to gear 0, the first forward gear; from any forward gear the
    // routine is asked for -1, which is reverse.
    if (rig->currentGear < 0) rig->ShiftUp();
    else rig->StartCoroutine("ChangeGear", -1);
}

void RigControls::CameraButton() {
    if (RigCamera* cam = RigRegistry::activePlayerCamera()) cam->CycleView();
}

void RigControls::Update() {
    if (appliedKind_ != controllerKindIndex()) ApplyKind();
    if (useKeyboardAndController) {
        bool y = Input::GetControllerButton(SDL_CONTROLLER_BUTTON_Y);
        bool x = Input::GetControllerButton(SDL_CONTROLLER_BUTTON_X);
        // The pad buttons report being held, so the previous state is kept to act once per press;
        // GetKeyDown needs no such memory.
        if (Input::GetKeyDown("c") || (y && !padY_)) CameraButton();
        if (Input::GetKeyDown("r") || (x && !padX_)) GearButton();
        padY_ = y;
        padX_ = x;
    }
    VehicleRig* rig = RigRegistry::activePlayerVehicle();
    if (!rig) return;
    // Only a change is written, so a driver writing the vehicle's input directly (a bot,
    // a cutscene) is not overruled by idle controls.
    VehicleInput in = Read();
    if (rig != written_.get() || !Same(in, last_)) rig->input = in;
    written_ = rig;
    last_ = in;
}

void RigControls::OnDisable() {
    // Hidden controls let go of the vehicle.
    if (VehicleRig* rig = RigRegistry::activePlayerVehicle()) rig->input = VehicleInput{};
    // With no remembered vehicle, the first Update after enabling writes its reading even when
    // that reading is idle.
    written_ = nullptr;
    last_ = VehicleInput{};
}

}  // namespace haulage

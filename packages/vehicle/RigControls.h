#pragma once
// The on-screen driving controls of the player's vehicle (RigRegistry), and the keyboard
// and game controller beside them. Kinds: 0 touch buttons (gas, brake, left and right
// arrows), 1 tilt steering (the phone's tilt, with the pedals), 2 steering wheel (dragged
// round, with the pedals). Every kind has the handbrake, gear and camera buttons.
// Keyboard: arrows or WASD, Space handbrake, C camera, R gear. Controller: left stick and
// triggers (dead zone applied by Input), A handbrake, Y camera, X gear. Tilt steering
// gives way to a connected controller. The controls write the player vehicle's input when
// what they ask for changes (or the vehicle does), so code that drives the vehicle itself
// is not overruled by controls nobody touches.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "packages/vehicle/VehicleInput.h"

namespace haulage {

class Button;
class GameObject;
class RigButton;
class RigSteeringWheel;
class VehicleRig;

enum class ControllerKind { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

class RigControls : public Component {
public:
    ControllerKind controllerKind = ControllerKind::TouchButtons;
    Ref<RigButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
    Ref<RigSteeringWheel> steeringWheel;
    Ref<GameObject> arrowButtons;        // shown with kind 0
    Ref<GameObject> steeringWheelGroup;  // shown with kind 2
    // Bound by the scene to GearButton and CameraButton (the template does it).
    Ref<Button> gearButton, cameraButton;
    bool useKeyboardAndController = true;
    float tiltSensitivity = 2.5f;  // steer per g of sideways tilt

    void SetControllerKind(int kind);
    int controllerKindIndex() const { return static_cast<int>(controllerKind); }
    // What the controls ask of the vehicle right now.
    VehicleInput Read() const;
    // Gear button: reverse from a forward gear, first from reverse.
    void GearButton();
    // Camera button: the follow camera's close or far view.
    void CameraButton();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyKind();
    int appliedKind_ = -1;
    bool padX_ = false, padY_ = false;
    Ref<VehicleRig> written_;  // the vehicle the last input went to
    VehicleInput last_;
};

}  // namespace haulage

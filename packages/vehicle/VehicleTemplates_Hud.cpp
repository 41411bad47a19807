// The follow camera and the on-screen controls with the dashboard.
#include "packages/vehicle/VehicleTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIFactory.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/RigDragArea.h"
#include "packages/vehicle/RigSteeringWheel.h"

#include <string>

namespace haulage {

// Builds two object trees for playing a vehicle scene, the follow camera and the touch HUD, and
// returns plain pointers to their parts. The camera tree nests a camera under a pivot under the
// root, and the root's component is given both. The HUD tree is made back to front, since later
// siblings draw over earlier ones: the drag area first, then one dashboard object holding the
// gauges and the driving controls. Components are attached while the tree grows, and their
// references are filled in at the end, once every widget exists.
VehicleTemplates::CameraParts VehicleTemplates::FollowCamera() {
    CameraParts out;
    GameObject* root = GameObject::Create("RigCamera");
    GameObject* pivot = GameObject::Create("Pivot", &root->transform());
    GameObject* cam = GameObject::Create("Camera", &pivot->transform());
    cam->tag = "MainCamera";
    out.camera = cam->AddComponent<Camera>();
    out.camera->fieldOfView = 55.0f;
    out.camera->farClipPlane = 1500.0f;
    out.rigCamera = root->AddComponent<RigCamera>();
    out.rigCamera->pivot = &pivot->transform();
    out.rigCamera->camera = out.camera;
    out.root = root;
    out.pivot = &pivot->transform();
    return out;
}

namespace {

// Makes one hold-type control: an image for the look and the rectangle, with the RigButton added
// to that same object. A caller that gives no colour gets the sprite untinted at 90% opacity.
RigButton* PadButton(Transform* parent, const std::string& name, std::string_view sprite, Vec2 anchor, Vec2 pos,
                     Vec2 size, Vec4 color = Vec4(1.0f, 1.0f, 1.0f, 0.9f)) {
    Image* img = UIFactory::CreateImage(parent, name, sprite, color);
    // Lets the sprite fill the given size exactly, even when its own proportions differ.
    img->preserveAspect = false;
    img->GetComponent<RectTransform>()->Place(anchor, pos, size);
    return img->gameObject().AddComponent<RigButton>();
}

}  // namespace

VehicleTemplates::HudParts VehicleTemplates::OnScreenControls() {
    HudParts out;
    Canvas* canvas = UIFactory::CreateCanvas("RigCanvas", 10);
    out.canvas = canvas;
    out.canvasObject = &canvas->gameObject();
    Transform* root = &canvas->transform();

    // Behind everything: drags on the free screen orbit the camera.
    Image* drag = UIFactory::CreateImage(root, "RigDragArea", {}, Vec4(0.0f));
    // Anchors in opposite corners with a zero sizeDelta make the rectangle as large as its parent
    // at any resolution; another sizeDelta would grow or shrink it from there.
    drag->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    drag->GetComponent<RectTransform>()->sizeDelta = Vec2(0.0f);
    drag->GetComponent<RectTransform>()->ignoreSafeArea = true;
    drag->gameObject().AddComponent<RigDragArea>();
    out.dragArea = &drag->gameObject();

    // Parent of both the gauges and the controls. They stay separate subtrees, so either can be
    // hidden without the other.
    RectTransform* dashRect = UIFactory::CreateRect(root, "RigDashboard");
    out.dashboard = dashRect->gameObject().AddComponent<RigDashboard>();
    Transform* dash = &dashRect->transform();

    // Gauges, bottom centre: rpm dial with needle, speed and gear in it, fuel bar below.
    RectTransform* gauges = UIFactory::CreateRect(dash, "Gauges");
    Transform* g = &gauges->transform();
    Image* dial = UIFactory::CreateImage(g, "RpmDial", "gauge", Vec4(1.0f, 1.0f, 1.0f, 0.85f));
    dial->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 70.0f}, {300.0f, 300.0f});
    // The rpm ring starts empty (0), whereas the fuel bar further down starts full (1).
    Image* rpm = UIFactory::CreateFillImage(&dial->transform(), "RpmGauge", "ring", FillMethod::Radial360, 0.0f,
                                            Vec4(1.0f, 0.55f, 0.1f, 0.9f));
    rpm->fillOrigin = Image::RadialBottom;
    // Inset by 18 on each side, the ring measures 264 across inside the 300 dial.
    rpm->GetComponent<RectTransform>()->Stretch(18.0f, 18.0f, 18.0f, 18.0f);
    Image* needle = UIFactory::CreateImage(&dial->transform(), "RpmNeedle", "needle", Vec4(0.95f, 0.2f, 0.1f, 1.0f));
    RectTransform* needleRect = needle->GetComponent<RectTransform>();
    // Turning happens about the pivot: 0.125 of the 240 height puts it 30 units from the lower
    // end, with 210 beyond it. Changing the height moves that point too.
    needleRect->pivot = Vec2(0.5f, 0.125f);
    needleRect->anchoredPosition = Vec2(0.0f);
    needleRect->sizeDelta = Vec2(28.0f, 240.0f);
    Text* speed = UIFactory::CreateText(&dial->transform(), "SpeedText", "0", 64.0f);
    speed->bold = true;
    // The three texts are placed from the dial's centre with y upwards: gear at 62, speed at -10,
    // unit at -60.
    speed->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -10.0f}, {220.0f, 80.0f});
    Text* unit = UIFactory::CreateText(&dial->transform(), "SpeedUnit", "km/h", 26.0f);
    unit->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -60.0f}, {160.0f, 36.0f});
    Text* gear = UIFactory::CreateText(&dial->transform(), "GearText", "1", 40.0f, TextAnchor::MiddleCenter,
                                       Vec4(1.0f, 0.8f, 0.2f, 1.0f));
    gear->bold = true;
    gear->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 62.0f}, {80.0f, 50.0f});
    Image* fuelBack = UIFactory::CreateImage(g, "FuelBar", "rounded", Vec4(0.0f, 0.0f, 0.0f, 0.55f));
    // Slicing keeps the rounded corners in shape on a bar this wide and low.
    fuelBack->type = ImageType::Sliced;
    fuelBack->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 20.0f}, {300.0f, 34.0f});
    Image* fuel = UIFactory::CreateFillImage(&fuelBack->transform(), "FuelGauge", "white", FillMethod::Horizontal, 1.0f,
                                             Vec4(0.3f, 0.85f, 0.3f, 0.95f));
    fuel->GetComponent<RectTransform>()->Stretch(5.0f, 5.0f, 5.0f, 5.0f);
    // Added after the fill, so the label draws on top of it.
    Text* fuelLabel = UIFactory::CreateText(&fuelBack->transform(), "FuelLabel", "FUEL", 22.0f);
    fuelLabel->bold = true;

    // Driving controls.
    RectTransform* controlsRect = UIFactory::CreateRect(dash, "RigControls");
    RigControls* controls = controlsRect->gameObject().AddComponent<RigControls>();
    Transform* c = &controlsRect->transform();
    // Offsets run inwards from the bottom right corner, hence the negative x. Taken as right
    // edges, gas covers -230 to -60, brake -440 to -260 and handbrake -610 to -470, leaving 30
    // units between neighbours.
    out.gas = PadButton(c, "GasButton", "pedal_gas", {1.0f, 0.0f}, {-60.0f, 50.0f}, {170.0f, 260.0f});
    out.brake = PadButton(c, "BrakeButton", "pedal_brake", {1.0f, 0.0f}, {-260.0f, 50.0f}, {180.0f, 200.0f});
    out.handbrake = PadButton(c, "HandbrakeButton", "circle", {1.0f, 0.0f}, {-470.0f, 50.0f}, {140.0f, 140.0f},
                              Vec4(0.85f, 0.2f, 0.15f, 0.85f));
    Text* hb = UIFactory::CreateText(&out.handbrake->transform(), "Label", "P", 60.0f);
    hb->bold = true;

    // The arrows and the steering wheel share the bottom left corner and are alternatives, so each
    // has a group object that can be shown or hidden whole.
    RectTransform* arrows = UIFactory::CreateRect(c, "ArrowButtons");
    out.left = PadButton(&arrows->transform(), "LeftButton", "arrow_left", {0.0f, 0.0f}, {60.0f, 50.0f},
                         {190.0f, 190.0f});
    out.right = PadButton(&arrows->transform(), "RightButton", "arrow_right", {0.0f, 0.0f}, {290.0f, 50.0f},
                          {190.0f, 190.0f});

    RectTransform* wheelGroup = UIFactory::CreateRect(c, "SteeringWheelGroup");
    Image* wheel = UIFactory::CreateImage(&wheelGroup->transform(), "SteeringWheel", "steering_wheel",
                                          Vec4(1.0f, 1.0f, 1.0f, 0.9f));
    wheel->GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {50.0f, 30.0f}, {380.0f, 380.0f});
    out.steeringWheel = wheel->gameObject().AddComponent<RigSteeringWheel>();

    // Gear and camera react to single clicks, so they are ordinary Buttons with onClick, unlike
    // the held RigButtons.
    Button* gearBtn = UIFactory::CreateIconButton(c, "GearButton", "gear", Vec4(0.2f, 0.2f, 0.25f, 0.85f), 130.0f);
    // Centred over the gas pedal (both at x -145) and 30 units above its top edge at 310.
    gearBtn->GetComponent<RectTransform>()->Place({1.0f, 0.0f}, {-80.0f, 340.0f}, {130.0f, 130.0f});
    Button* camBtn = UIFactory::CreateIconButton(c, "CameraButton", "ring", Vec4(0.2f, 0.2f, 0.25f, 0.85f), 120.0f);
    camBtn->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-50.0f, -50.0f}, {120.0f, 120.0f});
    out.gearButton = &gearBtn->gameObject();
    out.cameraButton = &camBtn->gameObject();

    // The controls component reads its widgets through these references; a new control has to be
    // both created above and assigned here.
    controls->gasButton = out.gas;
    controls->brakeButton = out.brake;
    controls->leftButton = out.left;
    controls->rightButton = out.right;
    controls->handbrakeButton = out.handbrake;
    controls->steeringWheel = out.steeringWheel;
    controls->arrowButtons = &arrows->gameObject();
    controls->steeringWheelGroup = &wheelGroup->gameObject();
    controls->gearButton = gearBtn;
    controls->cameraButton = camBtn;
    gearBtn->onClick.AddListener(controls, &RigControls::GearButton);
    camBtn->onClick.AddListener(controls, &RigControls::CameraButton);
    out.controls = controls;

    // The dashboard was attached before its texts and images existed, so these fields are still
    // unset while AddComponent runs.
    RigDashboard* d = out.dashboard;
    d->gauges = &gauges->gameObject();
    d->controls = &controlsRect->gameObject();
    d->speedText = speed;
    d->gearText = gear;
    d->rpmGauge = rpm;
    // The needle is passed as its RectTransform, not its Image, because it is moved rather than
    // filled.
    d->rpmNeedle = needleRect;
    d->fuelGauge = fuel;
    return out;
}

}  // namespace haulage

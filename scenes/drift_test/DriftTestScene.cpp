/*
 * Assembles a drivable drift track from code: the grounds first, then the race state objects and
 * touch controls, then the trucks, then the chase camera. The trucks are copies of one inactive
 * template, set up while asleep and woken one by one, after the state objects exist.
 * AIControl::CurrentVehicle links the parts: Build points it at the player's truck, and Trucks
 * reads it to put that truck first.
 */
#include "scenes/drift_test/DriftTestScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Assets.h"
#include "engine/store/ProfileStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/drift/AIControl.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/MobileControl.h"
#include "game/drift/SkidmarksDrift.h"
#include "game/profile/ProfileKeys.h"
#include "game/drift/VehicleControlDrift.h"
#include "scenes/drift_test/DriftTestCamera.h"
#include "scenes/drift_test/DriftTestControls.h"
#include "scenes/drift_test/DriftTruckTemplate.h"

#include <string>

namespace haulage {

namespace {

// Reset comes first so that settings left by another scene do not carry over and the fog and sun
// set below are not wiped. The tags on the grounds must match the HitGround tags in
// DriftTruckTemplate, which hold each surface's sounds and brake colour.
void BuildWorld() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 120.0f;
    RenderSettings::fogEndDistance = 600.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles(Vec3(48.0f, -35.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    RenderSettings::sun = light;

    // Grass everywhere around and inside the loop: the run-off.
    GameObject* grass = GameObject::Create("Grass");
    grass->tag = "grass";
    auto* ground = grass->AddComponent<BoxCollider>();
    // One unit thick and centred half a unit down, so its top face lies at y = 0, the level from
    // which kRoadLift is counted.
    ground->size = Vec3(800.0f, 1.0f, 800.0f);
    ground->center = Vec3(0.0f, -0.5f, 0.0f);
    auto* gr = grass->AddComponent<MeshRenderer>();
    gr->mesh = Assets::Adopt(ProceduralMesh::Plane(800.0f, 800.0f, 1, 1, 6.0f));
    gr->materials.emplace_back(Assets::Create<Material>(ShaderKind::Lit, Vec4(0.55f, 0.75f, 0.45f, 1.0f),
                                                        Assets::Adopt(ProceduralTexture::Grass()), "Grass"));

    // The tarmac loop, a little above the grass so that wheels on it see it first.
    GameObject* track = GameObject::Create("Track");
    track->tag = "street";
    Mesh* road = Assets::Adopt(ProceduralMesh::RoadStrip(DriftTestScene::CentreLine(), DriftTestScene::kRoadWidth,
                                                         0.08f, true, DriftTestScene::kRoadLift));
    auto* tr = track->AddComponent<MeshRenderer>();
    tr->mesh = road;
    tr->materials.emplace_back(
        Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), Assets::Adopt(ProceduralTexture::LaneMarks()), "Road"));
    auto* surface = track->AddComponent<MeshCollider>();
    // The collider takes int indices where the mesh holds unsigned ones. It is built from the
    // drawn mesh's own vertices, so the wheels meet the road that is seen.
    std::vector<int> tris;
    for (std::uint32_t i : road->triangles()) tris.push_back(static_cast<int>(i));
    surface->SetMesh(road->vertices(), std::move(tris));

    // An open square of tarmac beside the loop, for trying the handling with room to
    // slide: a handbrake turn, a drift held round a circle, a figure of eight.
    GameObject* pad = GameObject::Create("SkidPad");
    pad->tag = "street";
    // The object stands at kRoadLift and its box reaches one unit down from there, so the top is
    // at 0.03. The near edge, at z = -300 + 110 = -190, stays clear of the loop, which ends near z
    // = -107.
    pad->transform().SetPosition(DriftTestScene::SkidPadCentre());
    auto* padBox = pad->AddComponent<BoxCollider>();
    padBox->size = Vec3(DriftTestScene::kSkidPadSize, 1.0f, DriftTestScene::kSkidPadSize);
    padBox->center = Vec3(0.0f, -0.5f, 0.0f);
    auto* pr = pad->AddComponent<MeshRenderer>();
    pr->mesh = Assets::Adopt(
        ProceduralMesh::Plane(DriftTestScene::kSkidPadSize, DriftTestScene::kSkidPadSize, 1, 1, 20.0f));
    pr->materials.emplace_back(Assets::Create<Material>(ShaderKind::Lit, Vec4(0.8f, 0.8f, 0.82f, 1.0f),
                                                        Assets::Adopt(ProceduralTexture::Asphalt()), "SkidPad"));

    // The tyre marks, in world space.
    GameObject* marks = GameObject::Create("Skidmarks");
    auto* mr = marks->AddComponent<MeshRenderer>();
    auto* markMat = Assets::Create<Material>(ShaderKind::VertexAlpha, Vec4(1.0f), nullptr, "Skidmarks");
    markMat->doubleSided = true;
    mr->materials.emplace_back(markMat);
    mr->castShadows = false;
    marks->AddComponent<SkidmarksDrift>();
}

Button* HoldButton(Transform* parent, const char* name, const char* label, Vec2 anchor, Vec2 at, Vec2 size) {
    Button* b = UIFactory::CreateButton(parent, name, label, UIFactory::buttonColor, size);
    b->GetComponent<RectTransform>()->Place(anchor, at, size);
    return b;
}

// The touch layout: steering buttons with pedals, or pedals alone for tilt steering.
void BuildTouchLayout(GameUIDrift& ui, const DriftTestOptions& o) {
    Canvas* canvas = UIFactory::CreateCanvas("DriftCanvas");
    Transform* ct = &canvas->transform();
    auto* mobile = canvas->gameObject().AddComponent<MobileControl>();

    RectTransform* play = UIFactory::CreateRect(ct, "gamePlay");
    ui.panels.gamePlay.root = &play->gameObject();
    // Called once for each layout, since a button has one parent and the layouts are shown in
    // turn; both sets report to the same MobileControl. Pointer down sends the full value and
    // pointer up the neutral one, so an input lasts as long as the press. Offsets add margin, size
    // and a gap of 30: BRAKE sits at 40 + 220 + 30 = 290.
    auto pedals = [&](Transform* group) {
        Button* gas = HoldButton(group, "CarAccelForwardBtn", "GAS", {1, 0}, {-40, 40}, {220, 220});
        gas->onPointerDown.AddListener(mobile, &MobileControl::CarAccelForward, 1.0f);
        gas->onPointerUp.AddListener(mobile, &MobileControl::CarAccelForward, 0.0f);
        Button* back = HoldButton(group, "CarAccelBackBtn", "BRAKE", {1, 0}, {-290, 40}, {200, 160});
        back->onPointerDown.AddListener(mobile, &MobileControl::CarAccelBack, -1.0f);
        back->onPointerUp.AddListener(mobile, &MobileControl::CarAccelBack, 0.0f);
        Button* hand = HoldButton(group, "CarHandBrakeBtn", "HAND", {1, 0}, {-290, 230}, {200, 140});
        hand->onPointerDown.AddListener(mobile, &MobileControl::CarHandBrake, true);
        hand->onPointerUp.AddListener(mobile, &MobileControl::CarHandBrake, false);
        Button* boost = HoldButton(group, "CarShiftBtn", "BOOST", {1, 0}, {-40, 290}, {220, 140});
        boost->onPointerDown.AddListener(mobile, &MobileControl::CarShift, true);
        boost->onPointerUp.AddListener(mobile, &MobileControl::CarShift, false);
    };

    RectTransform* buttons = UIFactory::CreateRect(&play->transform(), "buttonsUI");
    Button* left = HoldButton(&buttons->transform(), "CarSteerLeftBtn", "<", {0, 0}, {40, 40}, {200, 200});
    left->onPointerDown.AddListener(mobile, &MobileControl::CarSteer, -1.0f);
    left->onPointerUp.AddListener(mobile, &MobileControl::CarSteer, 0.0f);
    Button* right = HoldButton(&buttons->transform(), "CarSteerRightBtn", ">", {0, 0}, {270, 40}, {200, 200});
    right->onPointerDown.AddListener(mobile, &MobileControl::CarSteer, 1.0f);
    right->onPointerUp.AddListener(mobile, &MobileControl::CarSteer, 0.0f);
    pedals(&buttons->transform());
    ui.panels.gamePlay.buttonsUI = &buttons->gameObject();

    RectTransform* tilt = UIFactory::CreateRect(&play->transform(), "accelUI");
    pedals(&tilt->transform());
    ui.panels.gamePlay.accelUI = &tilt->gameObject();

    // The profile is written here in Mobile mode alone, so a keyboard run leaves the stored choice
    // as it was.
    const bool mobileMode = o.controlMode == ControlModeDrift::Mobile;
    // The race display shows the layout the profile names when it starts.
    if (mobileMode) ProfileStore::SetString(ProfileKeys::ControlMode, o.tiltLayout ? "Accel" : "Buttons");
    // At most one layout starts visible: Mobile with tiltLayout shows the pedals alone, Mobile
    // without it adds the steering buttons, and the other modes show neither.
    buttons->gameObject().SetActive(mobileMode && !o.tiltLayout);
    tilt->gameObject().SetActive(mobileMode && o.tiltLayout);

    auto* controls = canvas->gameObject().AddComponent<DriftTestControls>();
    // Parented to the canvas and not to gamePlay, so that hiding the layouts leaves the way to
    // switch controls on screen.
    Button* cycle = HoldButton(ct, "CycleControlsBtn", "KEYS / PAD", {1, 1}, {-30, -30}, {300, 90});
    cycle->onClick.AddListener(controls, &DriftTestControls::CycleControls);
    controls->label = cycle->transform().Find("Text") ? cycle->transform().Find("Text")->gameObject().GetComponent<Text>()
                                                      : nullptr;
}

}  // namespace

// Returns 100 points: 20 on each straight (120 / 6) and 30 on each half circle. Each section
// leaves out its end point because the next one starts there, so no point occurs twice. The first,
// (40, 0, -60), is not repeated at the end either, so whoever uses the list has to close the loop.
std::vector<Vec3> DriftTestScene::CentreLine() {
    std::vector<Vec3> pts;
    const float half = kStraight * 0.5f;
    const float step = 6.0f;
    // Up the right-hand straight, round the far bend to the left, down the other
    // straight, round the near bend.
    for (float z = -half; z < half; z += step) pts.emplace_back(kRadius, 0.0f, z);
    for (int a = 0; a < 30; ++a) {
        const float t = Mathf::PI * static_cast<float>(a) / 30.0f;
        pts.emplace_back(kRadius * std::cos(t), 0.0f, half + kRadius * std::sin(t));
    }
    for (float z = half; z > -half; z -= step) pts.emplace_back(-kRadius, 0.0f, z);
    for (int a = 0; a < 30; ++a) {
        const float t = Mathf::PI + Mathf::PI * static_cast<float>(a) / 30.0f;
        pts.emplace_back(kRadius * std::cos(t), 0.0f, -half + kRadius * std::sin(t));
    }
    return pts;
}

// Two columns, 3 either side of the centre line, with rows 9 apart running backwards from z = -50.
// Integer division gives the row: i = 3 is in row 1 of the inner column, at x = 37 and z = -50 - 9
// = -59.
Vec3 DriftTestScene::GridPosition(int i) {
    const float x = kRadius + ((i % 2 == 0) ? 3.0f : -3.0f);
    const float z = -kStraight * 0.5f + 10.0f - 9.0f * static_cast<float>(i / 2);
    // The extra 0.05 lets a truck settle onto the tarmac instead of starting in it.
    return Vec3(x, DriftTruckTemplate::kRideHeight + kRoadLift + 0.05f, z);
}

// Quat takes w first, so this is no rotation: the truck's front is already its +Z side.
Quat DriftTestScene::GridRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

void DriftTestScene::Build(const DriftTestOptions& o) {
    BuildWorld();

    auto* aiObj = GameObject::Create("AIControl");
    auto* ai = aiObj->AddComponent<AIControl>();
    ai->controlMode = o.controlMode;

    auto* uiObj = GameObject::Create("GameUIDrift");
    auto* ui = uiObj->AddComponent<GameUIDrift>();
    ui->gameStarted = o.raceStarted;
    ui->canDrift = true;
    BuildTouchLayout(*ui, o);

    GameObject* tmpl = DriftTruckTemplate::Build();
    // Changed on the template before copying, so the opponents get the manual gearbox as well.
    if (o.manualGearbox) tmpl->GetComponent<VehicleControlDrift>()->carSetting.automaticGear = false;
    VehicleControlDrift* player = nullptr;
    // A count of zero or less still gives one truck, because the camera set-up below dereferences
    // player.
    const int n = std::max(1, o.trucks);
    for (int i = 0; i < n; ++i) {
        // A copy of the inactive template is asleep too, so name, mode and tag can be set before
        // its components wake; SetActive therefore has to stay last.
        GameObject* t = Instantiate(*tmpl, GridPosition(i), GridRotation());
        t->name = i == 0 ? "PlayerTruck" : "Opponent" + std::to_string(i);
        auto* vc = t->GetComponent<VehicleControlDrift>();
        vc->vehicleMode = i == 0 ? VehicleMode::Player : VehicleMode::AICar;
        if (i == 0) {
            t->tag = "Player";
            player = vc;
        }
        t->SetActive(true);
    }
    AIControl::CurrentVehicle = player;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1500.0f;
    cam->AddComponent<AudioListener>();
    auto* follow = cam->AddComponent<DriftTestCamera>();
    follow->target = &player->transform();
    // Needs the target set first; it spares the view a smoothed flight to the truck.
    follow->Snap();
}

// The player's truck goes in first and is then skipped among the search results, so it does not
// appear twice. With no current vehicle the list is simply what the search finds.
std::vector<VehicleControlDrift*> DriftTestScene::Trucks() {
    std::vector<VehicleControlDrift*> out;
    if (VehicleControlDrift* p = AIControl::CurrentVehicle.get()) out.push_back(p);
    for (VehicleControlDrift* v : Scene::FindObjectsOfType<VehicleControlDrift>())
        if (v != AIControl::CurrentVehicle.get()) out.push_back(v);
    return out;
}

}  // namespace haulage

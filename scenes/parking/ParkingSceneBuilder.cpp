/*
 * Builds the parking scene in code: the list of courses when the menu scene is active, otherwise
 * the driving scene for the selected level. The driving scene is put together around one
 * ParkingManager, whose fields receive the ground textures, course layouts, trucks, camera parts
 * and effects as they are made. Layouts and trucks are stored by index and start hidden. The HUD
 * is built after those fields are filled. If the selected course did not load, the scene is still
 * completed and an object is added that returns to the menu with the reason.
 */
#include "scenes/parking/ParkingSceneBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ScreenNotice.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingCar.h"
#include "game/parking/ParkingHandler.h"
#include "game/parking/ParkingManager.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/VehicleRig.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/menu/MenuSceneBuilder.h"
#include "scenes/parking/ParkingCourseBuilder.h"
#include "scenes/parking/ParkingCourseLoader.h"

#include <array>
#include <string>

namespace haulage {

namespace {

using M = MainMenuHandler;

// The garage's five trucks, told apart by paint and pull.
struct TruckLook {
    Vec4 paint;
    float engineTorque;
};
// The position in this table is the truck's index in the manager's list. The array takes its size
// from truckCount, so raising that constant without adding rows would leave trucks with black
// paint and no torque.
constexpr std::array<TruckLook, ParkingSceneBuilder::truckCount> kTrucks{{
    {{0.85f, 0.18f, 0.12f, 1.0f}, 4000.0f},
    {{0.12f, 0.36f, 0.80f, 1.0f}, 4400.0f},
    {{0.16f, 0.62f, 0.26f, 1.0f}, 4800.0f},
    {{0.95f, 0.72f, 0.10f, 1.0f}, 5200.0f},
    {{0.92f, 0.92f, 0.90f, 1.0f}, 5600.0f},
}};

// Adds one more source to the holder, so several sounds can share an object. It does not start by
// itself, since playOnAwake is off.
AudioSource* Sound(GameObject* holder, std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
    auto* s = holder->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    s->volume = volume;
    return s;
}

// The settings are static and outlast a scene, so Reset comes first to clear what the previous
// scene left behind. The linear fog begins at 90 m, is half way at 205 m and is complete at 320 m;
// shadows end at 80 m, just before it begins.
void WorldLook() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {0.76f, 0.83f, 0.90f, 1.0f};
    RenderSettings::fogStartDistance = 90.0f;
    RenderSettings::fogEndDistance = 320.0f;
    RenderSettings::skyTopColor = {0.22f, 0.45f, 0.80f, 1.0f};
    RenderSettings::skyHorizonColor = {0.72f, 0.82f, 0.93f, 1.0f};
    RenderSettings::ambientSkyColor = {0.62f, 0.67f, 0.76f, 1.0f};
    RenderSettings::ambientGroundColor = {0.40f, 0.37f, 0.30f, 1.0f};
    RenderSettings::shadowDistance = 80.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Euler(48.0f, -130.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 0.95f;
    light->shadowStrength = 0.65f;
    RenderSettings::sun = light;
}

// The ground looks of the courses, in the order the course table names them.
std::vector<Ref<Texture2D>> GroundTextures() {
    std::vector<Ref<Texture2D>> out;
    out.emplace_back(Assets::Adopt(ProceduralTexture::Asphalt(256, 11)));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Dirt(256, 12)));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Grass(256, 13)));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Sand(256, 14)));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Snow(256, 15)));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Checker(128, 8, Vec4(0.62f, 0.62f, 0.6f, 1.0f),
                                                              Vec4(0.5f, 0.5f, 0.49f, 1.0f))));
    out.emplace_back(Assets::Adopt(ProceduralTexture::Asphalt(256, 17)));
    // The names run from "allGroundTexture0" to "allGroundTexture6" and follow the list order. Add
    // a new texture at the end, because inserting one earlier shifts the index of those behind it.
    for (std::size_t i = 0; i < out.size(); ++i) out[i]->name = "allGroundTexture" + std::to_string(i);
    return out;
}

// The index must lie between 0 and truckCount - 1; it is used on the table unchecked. The returned
// truck is inactive, as is its top camera, and the caller places it under a parent.
GameObject* Truck(int index, RenderTexture* topPicture) {
    VehicleTemplates::TruckParts parts = VehicleTemplates::CareerTruck(kTrucks[static_cast<std::size_t>(index)].paint);
    GameObject* root = parts.root;
    root->name = "allTruckPlayers" + std::to_string(index);
    VehicleRig* rig = parts.rig;
    rig->maxEngineTorque = kTrucks[static_cast<std::size_t>(index)].engineTorque;
    // Slow, careful driving: a lower governor, and forward or reverse chosen with the gear
    // button (the indicator on the HUD shows which).
    rig->maxSpeed = 40.0f;
    rig->semiAutomatic = true;
    root->AddComponent<ParkingHandler>();
    auto* car = root->AddComponent<ParkingCar>();
    // A child of the truck, so it moves and turns with it. It looks straight down from 30 m above,
    // and the planes at 1 m and 60 m leave the ground well inside the visible range.
    GameObject* top = GameObject::Create("topCam", &root->transform());
    top->transform().SetLocalPosition(Vec3(0.0f, 30.0f, -0.3f));
    top->transform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    auto* cam = top->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 60.0f;
    cam->allowFog = false;
    // The trucks all get the same picture, so two active top cameras would draw over each other.
    // They start switched off, and car->topCam is the handle for turning one on.
    cam->targetTexture = topPicture;
    top->SetActive(false);
    car->topCam = top;
    root->SetActive(false);
    return root;
}

// Red crosses that float over a knocked obstacle, readable from every side.
GameObject* HitMark(Transform* parent, ParkingCourseBuilder::Kit& kit) {
    GameObject* mark = GameObject::Create("hit_logo_Template", parent);
    Material* red = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.95f, 0.08f, 0.06f, 1.0f));
    // Two yaws times two rolls give four bars. A pair of rolls makes one X, and the second X
    // stands at right angles to the first, so one of them is visible when the other is seen edge
    // on.
    for (float yaw : {0.0f, 90.0f})
        for (float roll : {45.0f, -45.0f}) {
            GameObject* bar = GameObject::Create("Cross", &mark->transform());
            bar->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
            bar->transform().SetLocalEulerAngles(Vec3(0.0f, yaw, roll));
            bar->transform().SetLocalScale(Vec3(0.9f, 0.16f, 0.05f));
            bar->AddComponent<MeshRenderer>(kit.cube, red)->castShadows = false;
        }
    return mark;
}

GameObject* Fireworks(const ParkingBay& bay) {
    GameObject* root = GameObject::Create("fireworksParticles");
    // The bay's y is the z of the world, and its elevation lifts the effect onto a raised surface.
    // The root is not turned, so the spots below keep to the world axes whatever the bay's
    // heading.
    root->transform().SetPosition(Vec3(bay.position.x, bay.elevation, bay.position.y));
    const Vec4 colours[] = {{1.0f, 0.3f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {0.3f, 0.7f, 1.0f, 1.0f},
                            {0.5f, 1.0f, 0.4f, 1.0f}};
    const Vec3 spots[] = {{-5.0f, 0.0f, -3.0f}, {5.0f, 0.0f, -3.0f}, {-5.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 4.0f}};
    // Colours and spots are paired by index, so both arrays must have at least as many entries as
    // the loop has turns.
    for (int i = 0; i < 4; ++i) {
        GameObject* e = GameObject::Create("Firework " + std::to_string(i), &root->transform());
        e->transform().SetLocalPosition(spots[i]);
        e->transform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));  // emits upwards
        auto* ps = e->AddComponent<ParticleSystem>();
        ps->main.startColor = colours[i];
        ps->main.startSpeed = 11.0f;
        ps->main.startLifetime = 1.6f;
        ps->main.startSize = 0.5f;
        ps->main.gravityModifier = 0.6f;
        ps->main.randomness = 0.5f;
        // With a lifetime of 1.6 s this settles at about 40 x 1.6 = 64 particles for an emitter.
        ps->emission.rateOverTime = 40.0f;
        ps->shape.angle = 30.0f;
    }
    // Kept inactive so that nothing is emitted until the object is switched on.
    root->SetActive(false);
    return root;
}

}  // namespace

void ParkingSceneBuilder::Build(SceneLoader&) {
    // The menu's parking card leads to the list; everything else comes here to drive.
    if (SceneManager::GetActiveScene().buildIndex() == MenuSceneBuilder::buildIndex) BuildCourseList();
    else BuildCourseScene();
}

void ParkingSceneBuilder::BuildCourseScene() {
    WorldLook();
    // Counted from 0, so level 2 is course 3. A value that matches none of the ten courses leaves
    // live empty below and takes the same way out as a course that failed to load.
    const int level = M::selectedLevel;

    GameObject* managerObject = GameObject::Create("ParkingManager");
    ParkingManager* manager = managerObject->AddComponent<ParkingManager>();

    // Ground: one material whose texture each course swaps.
    manager->allGroundTexture = GroundTextures();
    // Starts with the first texture of the list, which must therefore be filled before this line.
    // The renderer and the manager share this one material, so swapping its texture changes the
    // ground at once.
    Material* groundMat = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), manager->allGroundTexture[0].get(),
                                                   "groundMat");
    manager->groundMat = groundMat;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(400.0f, 400.0f, 1, 1, 6.0f)), groundMat)
        ->castShadows = false;
    auto* groundBox = ground->AddComponent<BoxCollider>();
    // One metre thick and centred half a metre down, which puts the top exactly at height 0. It
    // reaches 200 m to each side, 50 m past the limit for positions in course files.
    groundBox->size = Vec3(400.0f, 1.0f, 400.0f);
    groundBox->center = Vec3(0.0f, -0.5f, 0.0f);

    // The ten courses, all hidden until the manager shows the live one.
    ParkingCourseBuilder::Kit kit = ParkingCourseBuilder::MakeKit();
    GameObject* levels = GameObject::Create("allParkingLevels");
    std::optional<ParkingCourse> live;
    std::vector<std::string> liveErrors;
    for (int i = 0; i < ParkingCourseLoader::courseCount; ++i) {
        // Load counts from 1, hence i + 1. Problems of the other courses are only logged; those of
        // the selected one are also collected, because they are shown to the player further down.
        std::optional<ParkingCourse> c = ParkingCourseLoader::Load(i + 1, i == level ? &liveErrors : nullptr);
        std::string name = "allParkingLevels" + std::to_string(i);
        // A course that failed to load still gets an empty object, so that index i in the
        // manager's list remains course i + 1.
        GameObject* layout = c ? ParkingCourseBuilder::Build(*c, kit, &levels->transform(), name)
                               : GameObject::Create(name, &levels->transform());
        layout->SetActive(false);
        manager->allParkingLevels.emplace_back(layout);
        // A copy is kept because the fireworks need the bay after the loop, and an empty live
        // marks the course as unplayable.
        if (i == level) live = c;
    }

    // Start line: where every course begins.
    GameObject* startLine = GameObject::Create("Start Line");
    // Lifted slightly off the ground, whose surface is at height 0, so that the two do not flicker
    // in the same plane.
    startLine->transform().SetPosition(Vec3(0.0f, 0.012f, -4.6f));
    startLine->transform().SetLocalScale(Vec3(4.0f, 0.02f, 0.3f));
    startLine->AddComponent<MeshRenderer>(kit.cube, kit.lineWhite)->castShadows = false;

    // The trucks, standing at the start; the top cameras draw into one picture.
    auto* topPicture = Assets::Create<RenderTexture>(480, 360, "topCamPicture");
    GameObject* trucks = GameObject::Create("allTruckPlayers");
    for (int i = 0; i < truckCount; ++i) {
        GameObject* t = Truck(i, topPicture);
        t->transform().SetParent(&trucks->transform());
        manager->allTruckPlayers.emplace_back(t);
    }

    // Follow camera: position pivot (the glide moves it) above a tilt pivot (26 degrees
    // down); the follow camera looks level, the tilt does the looking down.
    VehicleTemplates::CameraParts cam = VehicleTemplates::FollowCamera();
    cam.root->name = "rig_Cam";
    cam.pivot->gameObject().name = "rig_MainCam_Pivot";
    // The camera hangs below the tilt, which hangs below the position pivot. Moving the pivot thus
    // carries both along, while turning the tilt leaves the pivot's own rotation alone.
    GameObject* tilt = GameObject::Create("pivot_Rig_Cam", cam.pivot);
    cam.camera->gameObject().transform().SetParent(&tilt->transform(), false);
    // Position and rotation are cleared after the change of parent, so any offset the camera came
    // with does not add to the two pivots.
    cam.camera->gameObject().transform().SetLocalPosition(Vec3(0.0f));
    cam.camera->gameObject().transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    cam.rigCamera->TPSDistance = 13.0f;
    cam.rigCamera->TPSHeight = 7.5f;
    // Equal to TPSHeight, which is what keeps the follow camera level. If one changes, the other
    // has to change with it, or the camera gains a tilt of its own.
    cam.rigCamera->TPSLookHeight = 7.5f;
    manager->rig_Cam = cam.root;
    manager->rig_MainCam_Pivot = cam.pivot;
    manager->pivot_Rig_Cam = tilt;
    manager->lastCamPosOffset = Vec3(0.0f, 10.0f, -16.0f);
    manager->camLerpSpeed = 1.0f;

    // Things made on demand and effects.
    GameObject* templates = GameObject::Create("Templates");
    // HitMark leaves its object active; it is the inactive parent that hides it.
    manager->hit_logo_Template = HitMark(&templates->transform(), kit);
    templates->SetActive(false);
    // Without a loaded course a default bay at the origin stands in, so the manager has a valid
    // object in this case too.
    manager->fireworksParticles = Fireworks(live ? live->bay : ParkingBay{});
    GameObject* sounds = GameObject::Create("Parking Sounds");
    manager->hitParkingSound = Sound(sounds, ClipFactory::Tone(150.0f, 0.2f, 0.7f));

    // Start where the trucks stand, facing the course.
    cam.root->transform().SetPosition(Vec3(0.0f));

    // Gets the same picture the trucks' top cameras draw into.
    parking_detail::BuildHud(*manager, level, topPicture);
    if (!live) {
        // Only this course is unplayable: back to the menu, saying why, rather than an empty course.
        auto* leave = GameObject::Create("Course Cannot Be Played")->AddComponent<LeaveWithNotice>();
        // The first problem is enough for the notice, for example "Parking course 3 cannot be
        // played: course03.json: bay: missing". The list is empty if no course matched the level,
        // and the general wording is used then.
        leave->message = "Parking course " + std::to_string(level + 1) + " cannot be played: " +
                         (liveErrors.empty() ? std::string("it did not load") : liveErrors.front());
        leave->buildIndex = MenuSceneBuilder::buildIndex;
    }
    // Hidden at the start, like the top cameras, which are not drawing into the picture yet.
    if (GameObject* picture = manager->renderCamImage.get()) picture->SetActive(false);
}

}  // namespace haulage

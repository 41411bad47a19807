/*
 * Builds the menu's showroom and returns handles to what the menu works with: the trucks, their
 * parts, the centre point, the spawn effect and the camera. The show trucks are all made up front
 * on the same spot of the turntable, with only the first one active, so changing trucks is a
 * matter of switching objects on and off. The centre point is made before the camera because the
 * camera aims at it and passes it on to its rotation component.
 */
#include "scenes/menu/GarageStage.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TruckModel.h"
#include "game/frontend/SelectionCameraRotation.h"

#include <array>
#include <cmath>
#include <string>

namespace haulage {

namespace {
// Entry i dresses truck i and belongs with name i in TruckName, so the two tables must keep the
// same order.
const std::array<TruckLook, GarageStage::truckCount> kLooks{{
    {{0.82f, 0.12f, 0.08f, 1.0f}, {0.80f, 0.14f, 0.10f, 1.0f}, true},
    {{0.10f, 0.36f, 0.85f, 1.0f}, {0.12f, 0.36f, 0.85f, 1.0f}, true},
    {{0.95f, 0.70f, 0.10f, 1.0f}, {0.25f, 0.25f, 0.28f, 1.0f}, false},
    {{0.14f, 0.55f, 0.26f, 1.0f}, {0.16f, 0.52f, 0.26f, 1.0f}, true},
    {{0.12f, 0.12f, 0.14f, 1.0f}, {0.60f, 0.10f, 0.12f, 1.0f}, false},
}};

// The position is local to the parent. The mesh and material are passed in, so one pair can serve
// several objects, as the light columns do.
MeshRenderer* Solid(const char* name, Transform* parent, Mesh* mesh, Material* material, Vec3 position) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(position);
    return o->AddComponent<MeshRenderer>(mesh, material);
}
}  // namespace

const char* GarageStage::TruckName(int index) {
    static constexpr std::array<const char*, truckCount> names{"ROADRUNNER", "BLUE STREAK", "GOLD DIGGER",
                                                               "FOREST KING", "MIDNIGHT"};
    // The range is tested before the table is read, so -1 or truckCount gives an empty string
    // instead of a read outside the array.
    return index >= 0 && index < truckCount ? names[index] : "";
}

GarageStage GarageStage::Build() {
    GarageStage s;

    // A dark showroom: deep blue sky, low ambient, one warm key light.
    RenderSettings::Reset();
    RenderSettings::skyTopColor = {0.03f, 0.05f, 0.11f, 1.0f};
    RenderSettings::skyHorizonColor = {0.14f, 0.18f, 0.28f, 1.0f};
    RenderSettings::skyBottomColor = {0.04f, 0.04f, 0.06f, 1.0f};
    RenderSettings::sunSize = 0.0f;
    RenderSettings::ambientSkyColor = {0.48f, 0.52f, 0.66f, 1.0f};
    RenderSettings::ambientGroundColor = {0.18f, 0.16f, 0.15f, 1.0f};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({52.0f, -35.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.2f;
    RenderSettings::sun = light;

    GameObject* stage = GameObject::Create("GarageStage");
    Transform* root = &stage->transform();
    auto* floorMat = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.09f, 0.10f, 0.13f, 1.0f));
    Solid("Floor", root, Assets::Adopt(ProceduralMesh::Plane(90.0f, 90.0f)), floorMat, {0.0f, 0.0f, 0.0f});
    // The turntable: a low disc on a glowing rim.
    auto* rimMat = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.55f, 0.10f, 1.0f));
    // The rim is wider than the disc, 5.4 against 5.1, and lower, 0.16 against 0.3. What shows is
    // a glowing ring 0.3 wide around the foot of the turntable.
    Solid("TurntableRim", root, Assets::Adopt(ProceduralMesh::Cylinder(5.4f, 0.16f, 64)), rimMat, {0.0f, 0.08f, 0.0f});
    auto* discMat = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.24f, 0.26f, 0.32f, 1.0f));
    Solid("Turntable", root, Assets::Adopt(ProceduralMesh::Cylinder(5.1f, 0.3f, 64)), discMat, {0.0f, 0.15f, 0.0f});
    // Light columns in a ring around the stage.
    auto* columnMat = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.30f, 0.55f, 1.0f, 1.0f));
    Mesh* column = Assets::Adopt(ProceduralMesh::Box({0.3f, 8.0f, 0.3f}));
    for (int i = 0; i < 10; ++i) {
        // Ten columns at steps of 36 degrees fill the circle. The first, at 18 degrees, stands at
        // about x = 4.9, z = 15.2. A column is 8 high and centred at 4, so its foot is on the
        // floor.
        float a = Mathf::Deg2Rad * (18.0f + 36.0f * static_cast<float>(i));
        Solid("LightColumn", root, column, columnMat, {std::sin(a) * 16.0f, 4.0f, std::cos(a) * 16.0f});
    }

    GameObject* centre = GameObject::Create("StageCentre", root);
    centre->transform().SetLocalPosition({0.0f, 1.4f, 0.0f});
    s.centre = &centre->transform();

    // Every show truck's cab paint and rims are the two shared materials the paint shop
    // dresses; the trucks keep their own box colours.
    for (int i = 0; i < truckCount; ++i) {
        GameObject* truck = TruckModel::Build(kLooks[i], root, "allPlayerTruck" + std::to_string(i));
        // A height of 0.3 is the top face of the turntable disc, so the two must change together.
        truck->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        truck->transform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});
        TruckLooks::UseSharedMaterials(truck);
        // The trucks share one position, so showing two at once would draw them inside each other.
        truck->SetActive(i == 0);
        s.trucks.emplace_back(truck);
    }
    GameObject* parts = GameObject::Create("ShowTruckParts", root);
    // The parts hang on a separate object with the same height and turn as the trucks, so they
    // line up with whichever one is shown. A change to the trucks' pose has to be repeated here.
    parts->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    parts->transform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});
    s.parts = TruckLooks::BuildParts(&parts->transform());

    // A shimmer over the turntable whenever another truck rolls on.
    GameObject* sparkle = GameObject::Create("truckSpawnParticle", root);
    sparkle->transform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    // Tips the emitter's forward axis straight up, so the sparks rise from the disc.
    sparkle->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* particles = sparkle->AddComponent<ParticleSystem>();
    // Nothing plays until the effect is started through spawnParticle. A run lasts 0.35 s at 160 a
    // second, about 56 sparks, and the last have faded roughly 1.25 s after the start.
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = 0.35f;
    particles->main.startLifetime = 0.9f;
    particles->main.startSpeed = 4.0f;
    particles->main.startSize = 0.35f;
    particles->main.startColor = {0.55f, 0.80f, 1.0f, 0.9f};
    particles->emission.rateOverTime = 160.0f;
    particles->shape.shape = ParticleShape::Box;
    particles->shape.boxSize = {7.0f, 3.0f, 0.1f};
    s.spawnParticle = particles;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({-8.5f, 4.6f, -12.5f});
    // Aimed a little left of the centre, so the truck stands right of the title's text.
    cam->transform().LookAt(centre->transform().position() + Vec3(-1.6f, 0.0f, 1.1f));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    cam->AddComponent<AudioListener>();
    // The rotation component gets the true stage centre, not the shifted point the camera was
    // aimed at.
    cam->AddComponent<SelectionCameraRotation>()->GunRootPos = &centre->transform();
    s.camera = cam;
    return s;
}

}  // namespace haulage

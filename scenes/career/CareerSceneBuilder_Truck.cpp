// Truck template 5: the vehicle package's six-wheeled tractor with everything the career
// asks of a truck: the cab camera and its mirror angles, the engine sounds, three extra
// cameras, brake lights, indicators, headlight beams, the reverse camera, the coupling
// point at the fifth wheel, the guide line's start and the finish effect.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/career/GameManager.h"
#include "game/career/PlayerTruck.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/TruckLooks.h"
#include "packages/vehicle/VehicleRig.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

namespace haulage::career_detail {

namespace {

GameObject* Node(const char* name, Transform* parent, const Vec3& pos, const Vec3& euler = Vec3(0.0f),
                 bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    o->SetActive(active);
    return o;
}

GameObject* Lamp(const char* name, Transform* parent, const Vec3& pos, const Vec3& size, Material* m) {
    GameObject* o = Node(name, parent, pos);
    o->transform().SetLocalScale(size);
    o->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f))), m)->castShadows = false;
    return o;
}

Camera* TruckCamera(GameObject* o, float fov) {
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 1200.0f;
    c->depth = 1.0f;
    return c;
}

// Names the paint and rim materials as the garage's looks expect them.
void NameLookMaterials(GameObject* truck) {
    for (MeshRenderer* r : truck->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::string& n = r->gameObject().name;
        if (r->materials.empty() || !r->materials[0]) continue;
        if (n == "Cab Body" || n == "Cab Roof") r->materials[0]->name = "Truck Paint";
        else if (n == "Rim") r->materials[0]->name = "Rim";
    }
}

bool SelectionHasLooks() {
    using M = MainMenuHandler;
    return M::selectedTruckTexture != 0 || M::selectedTruckRim != 0 || M::selectedTruckFront != 0 ||
           M::selectedTruckProp != 0 || M::selectedTruckTop != 0;
}

}  // namespace

void BuildTruckTemplate(GameManager& gm, const Kit& kit) {
    VehicleTemplates::TruckParts parts = VehicleTemplates::CareerTruck(Vec4(0.86f, 0.16f, 0.10f, 1.0f));
    GameObject* truck = parts.root;
    truck->name = "allPlayer_TruckTemplate5";
    Transform* t = &truck->transform();
    for (Collider* c : truck->GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger) c->gameObject().tag = "Player";
    parts.rig->maxEngineTorque = 4000.0f;
    auto* pt = truck->AddComponent<PlayerTruck>();

    // The cab view: a camera at the driver's eye height just ahead of the windscreen (the
    // cab is a solid block; the HUD frames the view as a windscreen), and the three angles
    // it turns to.
    const Vec3 eye(-0.55f, 2.55f, 3.55f);
    GameObject* cab = Node("Interior Cam", t, eye, Vec3(6.0f, 0.0f, 0.0f), false);
    TruckCamera(cab, 70.0f)->nearClipPlane = 0.05f;
    GameObject* mirrors = Node("Mirror Transform", t, eye);
    Node("Left Mirror Angle", &mirrors->transform(), Vec3(0.0f), Vec3(4.0f, -62.0f, 0.0f));
    Node("Right Mirror Angle", &mirrors->transform(), Vec3(0.0f), Vec3(4.0f, 58.0f, 0.0f));
    Node("Straight Angle", &mirrors->transform(), Vec3(0.0f), Vec3(6.0f, 0.0f, 0.0f));

    // Mirror glass seen from the cab, shown with the cab view.
    Material* glass = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.55f, 0.65f, 0.75f, 1.0f), nullptr, "Mirror Glass");
    GameObject* mirrorGlass = Node("Mirrors", t, Vec3(0.0f));
    Lamp("Left Glass", &mirrorGlass->transform(), Vec3(-1.36f, 2.4f, 3.2f), Vec3(0.02f, 0.4f, 0.18f), glass);
    Lamp("Right Glass", &mirrorGlass->transform(), Vec3(1.36f, 2.4f, 3.2f), Vec3(0.02f, 0.4f, 0.18f), glass);
    pt->mirrors_Parent = mirrorGlass;

    // Running-engine sounds: off until the engine starts.
    GameObject* sounds = Node("All Audio Sources", t, Vec3(0.0f, 1.5f, 2.5f));
    auto* idle = sounds->AddComponent<AudioSource>();
    idle->clip = CachedClip("EngineLoop(EngineSound::Idle)", [] { return ClipFactory::EngineLoop(EngineSound::Idle); });
    idle->loop = true;
    idle->playOnAwake = true;
    idle->volume = 0.6f;

    // The extra views of the camera button.
    pt->leftCam = Node("leftCam", t, Vec3(-4.5f, 2.2f, 5.5f), Vec3(8.0f, 150.0f, 0.0f), false);
    TruckCamera(pt->leftCam.get(), 60.0f);
    pt->upCam = Node("upCam", t, Vec3(0.0f, 16.0f, -12.0f), Vec3(48.0f, 0.0f, 0.0f), false);
    TruckCamera(pt->upCam.get(), 60.0f);
    pt->frontCam = Node("frontCam", t, Vec3(0.0f, 2.4f, 10.0f), Vec3(6.0f, 180.0f, 0.0f), false);
    TruckCamera(pt->frontCam.get(), 60.0f);

    // Assisted reverse: a camera high behind the cab looking back at the trailer.
    GameObject* reverse = Node("Reverse Cam", t, Vec3(0.0f, 4.5f, 1.0f), Vec3(0.0f), false);
    GameObject* reverseCam = Node("Reverse Camera", &reverse->transform(), Vec3(0.0f), Vec3(28.0f, 180.0f, 0.0f));
    TruckCamera(reverseCam, 65.0f)->depth = 2.0f;
    pt->reverse_Cam_Parent = reverse;

    // Lights.
    Material* brake = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.05f, 0.02f, 1.0f), nullptr, "Brake Light");
    Material* amber = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.65f, 0.05f, 1.0f), nullptr, "Indicator");
    pt->brakeLight1 = Lamp("Brake Light Left", t, Vec3(-1.0f, 1.0f, -4.03f), Vec3(0.32f, 0.17f, 0.03f), brake);
    pt->brakeLight2 = Lamp("Brake Light Right", t, Vec3(1.0f, 1.0f, -4.03f), Vec3(0.32f, 0.17f, 0.03f), brake);
    pt->brakeLight1->SetActive(false);
    pt->brakeLight2->SetActive(false);
    const Vec3 indicators[] = {{-1.2f, 1.3f, 3.48f}, {1.2f, 1.3f, 3.48f}, {-1.15f, 1.0f, -4.03f}, {1.15f, 1.0f, -4.03f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* ind = Lamp(i % 2 ? "Indicator Right" : "Indicator Left", t, indicators[i], Vec3(0.16f, 0.14f, 0.04f), amber);
        ind->SetActive(false);
        pt->indicatorLights.emplace_back(ind);
    }
    Material* beamMat = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.45f, 0.42f, 0.32f, 1.0f), nullptr, "Headlight Beam");
    beamMat->doubleSided = true;
    GameObject* beams = Node("Head Lights", t, Vec3(0.0f));
    Mesh* cone = Assets::Adopt(ProceduralMesh::Cone(1.0f, 1.0f, 12));
    for (float x : {-0.95f, 0.95f}) {
        // A cone lying forward, its tip at the lamp.
        GameObject* b = Node("Beam", &beams->transform(), Vec3(x, 1.3f, 3.5f + 9.0f), Vec3(-90.0f, 0.0f, 0.0f));
        b->transform().SetLocalScale(Vec3(2.2f, 9.0f, 1.1f));
        b->AddComponent<MeshRenderer>(cone, beamMat)->castShadows = false;
    }
    pt->headLigt_Mesh = beams;

    // Coupling: the fifth wheel's trigger, and where the guide line starts.
    pt->truckAttachPoint = &parts.couplingPoint->gameObject();
    pt->truckAttachPoint->name = "TrailerAttachPoint";
    pt->truckLR = Node("truckLR", t, Vec3(0.0f, 1.3f, -2.6f));

    // Finish: a fountain of gold sparkles over the cab.
    GameObject* finish = Node("Finish Effect", t, Vec3(0.0f, 3.6f, 0.0f), Vec3(-90.0f, 0.0f, 0.0f), false);
    auto* ps = finish->AddComponent<ParticleSystem>();
    ps->main.startColor = Vec4(1.0f, 0.85f, 0.25f, 1.0f);
    ps->main.startSpeed = 9.0f;
    ps->main.startLifetime = 1.8f;
    ps->main.startSize = 0.45f;
    ps->main.gravityModifier = 0.5f;
    ps->emission.rateOverTime = 60.0f;
    ps->shape.angle = 35.0f;
    Material* spark = Assets::Create<Material>(ShaderKind::Additive, Vec4(1.0f),
                                               CachedTexture("SoftParticle()", [] { return ProceduralTexture::SoftParticle(); }), "Finish Sparkle");
    spark->SetColor("_TintColor", Vec4(1.0f, 0.9f, 0.4f, 1.0f));
    ps->material = spark;
    pt->truckParticleEndPoint = finish;
    (void)kit;

    NameLookMaterials(truck);
    if (SelectionHasLooks()) TruckLooks::Dress(truck);

    truck->SetActive(false);  // a template stands hidden
    if (gm.allPlayer_TruckTemplate.size() < 6) gm.allPlayer_TruckTemplate.resize(6);
    gm.allPlayer_TruckTemplate[5] = truck;
}

}  // namespace haulage::career_detail

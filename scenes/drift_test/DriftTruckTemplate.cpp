/*
 * Builds a complete drift truck from generated meshes, textures and sounds, and returns it
 * switched off as a pattern to copy. The root is put to sleep before any component is added, so
 * nothing wakes half built. Wheels, lights, sounds, flames and dust become children, and handles
 * to them are stored in the VehicleControlDrift on the root. A caller copies the result, sets up
 * the copy and then activates it.
 */
#include "scenes/drift_test/DriftTruckTemplate.h"

#include "scenes/drift_test/LampGlow.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/VehicleControlDrift.h"

#include <glm/gtc/matrix_transform.hpp>

namespace haulage {

namespace {

// Read the product from right to left: the mesh is scaled about its own centre, then turned, then
// moved, so p is not affected by scale. A unit box with height 0.55 at y = -0.05 spans -0.325 to
// 0.225.
Mat4 At(const Vec3& p, const Vec3& scale = Vec3(1.0f), const Quat& r = Quat(1, 0, 0, 0)) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), scale);
}

Material* Lit(const Vec4& c, const char* name, Texture2D* tex = nullptr) {
    return Assets::Create<Material>(ShaderKind::Lit, c, tex, name);
}

// The order of mats counts, as it pairs the materials with the mesh's submeshes. Parts get no
// collider here; the hull box on the root does the colliding for the bodywork.
GameObject* Part(const std::string& name, Transform* parent, Mesh* mesh, std::vector<Material*> mats,
                 const Vec3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    for (Material* m : mats) r->materials.emplace_back(m);
    return o;
}

// Looping also decides whether the sound starts by itself, so a loop that must wait has to clear
// playOnAwake afterwards, as Nitro does.
AudioSource* Sound(const char* name, Transform* parent, std::shared_ptr<AudioClip> clip, bool loop,
                   float volume) {
    GameObject* o = GameObject::Create(name, parent);
    auto* a = o->AddComponent<AudioSource>();
    a->clip = std::move(clip);
    a->loop = loop;
    a->playOnAwake = loop;  // the engine loops run from the start, the rest on demand
    a->volume = volume;
    a->spatialBlend = 1.0f;
    a->minDistance = 3.0f;
    a->maxDistance = 120.0f;
    return a;
}

ParticleSystem* Flame(const char* name, Transform* parent, const Vec3& at, Material* additive) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));  // out of the back
    auto* p = o->AddComponent<ParticleSystem>();
    p->main.startLifetime = 0.25f;
    p->main.startSpeed = 6.0f;
    p->main.startSize = 0.25f;
    p->main.startColor = Vec4(1.0f, 0.55f, 0.15f, 1.0f);
    p->main.maxParticles = 200;
    p->emission.enabled = true;
    p->emission.rateOverTime = 0.0f;  // gear changes and the boost raise it
    p->shape.angle = 8.0f;
    p->shape.radius = 0.05f;
    p->endSizeMultiplier = 0.4f;
    p->material = additive;
    return p;
}

}  // namespace

// VehicleControlDrift has to be added before the wheels, whose radius comes from its settings, and
// before the lights, sounds and effects that are stored in it. Of the look, the name and the paint
// colour are used.
GameObject* DriftTruckTemplate::Build(const DriftTruckLook& look) {
    GameObject* root = GameObject::Create(look.name);
    root->SetActive(false);
    root->tag = "Untagged";
    Transform* rt = &root->transform();

    // --- Body ------------------------------------------------------------------------
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = kBodyMass;
    body->drag = 0.02f;
    // Damps the truck's turning, so that a slide builds and dies over a few tenths of a
    // second rather than snapping into a spin: it is what lets a player hold a slide.
    body->angularDrag = 1.5f;
    auto* hull = root->AddComponent<BoxCollider>();
    // Spans y from -0.4 to 0.9 and z from -2.2 to 2.2, a little inside the drawn bumpers, which
    // reach 2.4.
    hull->center = Vec3(0.0f, 0.25f, 0.0f);
    hull->size = Vec3(1.9f, 1.3f, 4.4f);

    // White, so that look.paint alone gives the colour when the material tints the texture.
    Texture2D* paintTex = Assets::Adopt(ProceduralTexture::Paint(Vec4(1.0f)));
    Material* paint = Lit(look.paint, "Drift Paint", paintTex);
    Material* glass = Lit(Vec4(0.08f, 0.11f, 0.15f, 1.0f), "Drift Glass");
    Material* trim = Lit(Vec4(0.13f, 0.13f, 0.14f, 1.0f), "Drift Trim");
    Material* tyre = Lit(Vec4(0.07f, 0.07f, 0.07f, 1.0f), "Drift Tyre");
    Material* rim = Lit(Vec4(0.78f, 0.78f, 0.80f, 1.0f), "Drift Rim");
    auto* redLamp = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.9f, 0.05f, 0.05f, 1.0f), nullptr, "Brake Lamp");
    auto* whiteLamp = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.97f, 0.85f, 1.0f), nullptr, "Head Lamp");

    // One unit along each edge, so the scale passed to At is the size of the part.
    auto box = ProceduralMesh::Box(Vec3(1.0f));
    {
        // The bodywork boxes are merged into a single mesh on one object. The last argument of
        // Append is the submesh, matched by position to the materials given to Part below: 0
        // paint, 1 glass, 2 trim.
        MeshBuilder b;
        b.Append(*box, At({0.0f, -0.05f, 0.0f}, {1.9f, 0.55f, 4.5f}), 0);    // lower body
        b.Append(*box, At({0.0f, 0.55f, 0.45f}, {1.8f, 0.75f, 1.7f}), 0);    // cab
        // The panes stand slightly proud of the cab so that the two surfaces do not flicker
        // through each other: the cab's front face is at 0.45 + 0.85 = 1.30, the windscreen's
        // outer face at 1.31 + 0.025 = 1.335.
        b.Append(*box, At({0.0f, 0.62f, 1.31f}, {1.62f, 0.55f, 0.05f}), 1);  // windscreen
        b.Append(*box, At({0.0f, 0.62f, -0.41f}, {1.62f, 0.5f, 0.05f}), 1);  // rear window
        for (float x : {-0.91f, 0.91f}) b.Append(*box, At({x, 0.62f, 0.45f}, {0.04f, 0.5f, 1.4f}), 1);
        for (float x : {-0.9f, 0.9f}) b.Append(*box, At({x, 0.38f, -1.3f}, {0.1f, 0.3f, 1.8f}), 0);  // bed sides
        b.Append(*box, At({0.0f, 0.38f, -2.2f}, {1.9f, 0.3f, 0.1f}), 0);     // tailgate
        b.Append(*box, At({0.0f, -0.3f, 2.3f}, {2.0f, 0.25f, 0.2f}), 2);     // front bumper
        b.Append(*box, At({0.0f, -0.3f, -2.3f}, {2.0f, 0.25f, 0.2f}), 2);    // rear bumper
        auto* mesh = Assets::Create<Mesh>("Drift Body");
        b.WriteTo(*mesh);
        Part("Body", rt, mesh, {paint, glass, trim}, Vec3(0.0f));
    }
    auto lamp = ProceduralMesh::Box(Vec3(0.3f, 0.12f, 0.05f));
    Mesh* lampMesh = Assets::Adopt(std::move(lamp));
    // One mesh serves the head, brake and reverse lamps. The head lamps are unlit shapes without a
    // Light, set to show just in front of the body's face at z = 2.25.
    for (float x : {-0.65f, 0.65f}) Part(x < 0 ? "HeadLampL" : "HeadLampR", rt, lampMesh, {whiteLamp}, {x, 0.02f, 2.26f});

    // --- Wheels (the model adds their physics when a copy wakes) ----------------------
    auto* vc = root->AddComponent<VehicleControlDrift>();
    root->AddComponent<AIVehicleDrift>();
    // Taken from the vehicle's own setting, so that the drawn tyres follow a change of radius
    // there.
    const float radius = vc->carWheels.setting.Radius;
    auto tyreMesh = ProceduralMesh::Cylinder(radius, 0.32f, 18, kRight);
    // Wider than the tyre by 0.02, so the rim shows 0.01 beyond it on both sides; kRight lays both
    // cylinders along the axle.
    auto rimMesh = ProceduralMesh::Cylinder(radius * 0.6f, 0.34f, 10, kRight, true);
    Mesh* tyreM = Assets::Adopt(std::move(tyreMesh));
    Mesh* rimM = Assets::Adopt(std::move(rimMesh));
    // The rim is a child of the tyre and moves with it, so the vehicle needs just the one
    // transform returned here.
    auto wheel = [&](const char* name, float x, float z) {
        GameObject* w = Part(name, rt, tyreM, {tyre}, Vec3(x, kWheelTop, z));
        Part("Rim", &w->transform(), rimM, {rim}, Vec3(0.0f));
        return &w->transform();
    };
    const float hx = kTrack * 0.5f, hz = kWheelBase * 0.5f;
    auto& cw = vc->carWheels.wheels;
    cw.frontRight = wheel("FrontRight", hx, hz);
    cw.frontLeft = wheel("FrontLeft", -hx, hz);
    cw.backRight = wheel("BackRight", hx, -hz);
    cw.backLeft = wheel("BackLeft", -hx, -hz);
    cw.frontWheelDrive = false;  // rear-wheel drive slides best
    cw.backWheelDrive = true;

    // --- Lights ------------------------------------------------------------------------
    for (float x : {-0.7f, 0.7f}) {
        GameObject* l = Part(x < 0 ? "BrakeLightL" : "BrakeLightR", rt, lampMesh, {redLamp}, {x, 0.2f, -2.27f});
        auto* light = l->AddComponent<Light>();
        light->color = Vec4(1.0f, 0.1f, 0.05f, 1.0f);
        // Dark and disabled until something turns it on. The same Light goes to the lamp's
        // LampGlow and to the vehicle's brakeLights, so both must keep referring to one object.
        light->intensity = 0.0f;
        light->shadows = LightShadows::None;
        light->SetEnabled(false);
        auto* glow = l->AddComponent<LampGlow>();
        glow->light = light;
        vc->carLights.brakeLights.emplace_back(light);
    }
    {
        GameObject* l = Part("ReverseLight", rt, lampMesh, {whiteLamp}, {0.0f, 0.05f, -2.27f});
        auto* light = l->AddComponent<Light>();
        light->intensity = 0.0f;
        light->shadows = LightShadows::None;
        light->SetEnabled(false);
        auto* glow = l->AddComponent<LampGlow>();
        glow->light = light;
        glow->offColor = Vec4(0.35f, 0.35f, 0.33f, 1.0f);
        glow->onColor = Vec4(1.0f, 1.0f, 0.95f, 1.0f);
        vc->carLights.reverseLights.emplace_back(light);
    }

    // --- Sounds ------------------------------------------------------------------------
    GameObject* sounds = GameObject::Create("Sounds", rt);
    Transform* st = &sounds->transform();
    // The three engine loops start together at volumes 1, 0.5 and 0, so one can be faded into
    // another by volume without starting a clip mid drive.
    vc->carSounds.IdleEngine = Sound("IdleEngine", st, ClipFactory::EngineLoop(EngineSound::Idle), true, 1.0f);
    vc->carSounds.LowEngine = Sound("LowEngine", st, ClipFactory::EngineLoop(EngineSound::Low), true, 0.5f);
    vc->carSounds.HighEngine = Sound("HighEngine", st, ClipFactory::EngineLoop(EngineSound::High), true, 0.0f);
    vc->carSounds.nitro = Sound("Nitro", st, ClipFactory::Wind(), true, 0.0f);
    // Undoes what Sound sets for a loop: the nitro waits to be started.
    vc->carSounds.nitro->playOnAwake = false;
    vc->carSounds.switchGear = Sound("SwitchGear", st, ClipFactory::Click(), false, 0.8f);
    vc->carSounds.brakeAudioMixer = AudioMixerGroup::Create("Brake");

    // --- Effects -----------------------------------------------------------------------
    auto* additive = Assets::Create<Material>(ShaderKind::Additive, Vec4(1.0f),
                                              Assets::Adopt(ProceduralTexture::SoftParticle()), "Flame");
    vc->carParticles.shiftParticle1 = Flame("ExhaustL", rt, {-0.5f, -0.35f, -2.35f}, additive);
    vc->carParticles.shiftParticle2 = Flame("ExhaustR", rt, {0.5f, -0.35f, -2.35f}, additive);
    {
        // The wheel dust: one copy per wheel on its first ground contact.
        GameObject* dust = GameObject::Create("WheelDust", rt);
        // Inactive because it is a pattern, held in brakeParticleTemplate. Its emission is off and
        // its rate zero as well, so waking a copy does not yet make dust.
        dust->SetActive(false);
        dust->transform().SetLocalRotation(Euler(-60.0f, 0.0f, 0.0f));  // billows up
        auto* p = dust->AddComponent<ParticleSystem>();
        p->main.startLifetime = 1.6f;
        p->main.startSpeed = 1.2f;
        p->main.startSize = 1.1f;
        p->main.gravityModifier = -0.02f;
        p->main.maxParticles = 300;
        p->main.startColor = Vec4(0.6f, 0.6f, 0.6f, 0.7f);
        p->emission.enabled = false;
        p->emission.rateOverTime = 0.0f;
        p->shape.angle = 35.0f;
        p->shape.radius = 0.3f;
        // Puffs spread as they age, from 1.1 to 1.1 * 3 = 3.3.
        p->endSizeMultiplier = 3.0f;
        vc->carParticles.brakeParticleTemplate = dust;
        vc->carParticles.brakeParticleMaterial = Assets::Create<Material>(
            ShaderKind::Transparent, Vec4(1.0f), Assets::Adopt(ProceduralTexture::SoftParticle()), "Dust");
    }

    // --- Surfaces ------------------------------------------------------------------------
    VehicleControlDrift::HitGround street;
    // A surface is identified by its tag, which must equal the tag on the ground objects, as
    // DriftTestScene sets for street and grass. A new kind of ground needs its own entry. grounded
    // is false for tarmac and true for the two run-off surfaces.
    street.tag = "street";
    street.grounded = false;
    street.brakeSound = ClipFactory::Skid();
    street.groundSound = nullptr;  // tarmac rolls quietly
    street.brakeColor = Vec4(0.75f, 0.75f, 0.75f, 0.8f);
    VehicleControlDrift::HitGround grass;
    grass.tag = "grass";
    grass.grounded = true;
    grass.brakeSound = ClipFactory::Gravel();
    grass.groundSound = ClipFactory::Gravel();
    grass.brakeColor = Vec4(0.45f, 0.36f, 0.22f, 0.8f);
    VehicleControlDrift::HitGround sand;
    sand.tag = "sand";
    sand.grounded = true;
    sand.brakeSound = ClipFactory::Gravel();
    sand.groundSound = ClipFactory::Gravel();
    sand.brakeColor = Vec4(0.85f, 0.74f, 0.52f, 0.8f);
    vc->carSetting.hitGround = {street, grass, sand};

    // --- Cameras that ride on the truck ---------------------------------------------------
    for (auto [name, at, e] : {std::tuple{"CameraBonnet", Vec3(0.0f, 0.75f, 1.6f), Vec3(4.0f, 0.0f, 0.0f)},
                               std::tuple{"CameraWheel", Vec3(1.3f, -0.2f, -1.2f), Vec3(0.0f, -10.0f, 0.0f)}}) {
        // An empty object without a Camera: a place and a direction in the truck's own space,
        // stored in the order listed. A positive x angle tips the view down, 4 degrees for the
        // bonnet; the wheel view stands at x = 1.3, outside the body's side at 0.95.
        GameObject* c = GameObject::Create(name, rt);
        c->transform().SetLocalPosition(at);
        c->transform().SetLocalEulerAngles(e);
        vc->cameraView.cameraSwitchView.emplace_back(&c->transform());
    }
    return root;
}

}  // namespace haulage

/*
 * Builds a complete demo scene in code: world look, ground and road, hills, a lorry with smoke,
 * woods, a merged yard and two cameras. The road is a formula, RoadAt, and the strip meshes, the
 * truck, the guide line, tree clearance and the yard are all placed from it, so changing the curve
 * moves them together. Later steps read the truck's transform, so it has to be placed before the
 * smoke, guide line and cameras. One random sequence serves trees, rocks and sheds in turn. The
 * returned struct carries the objects a caller needs.
 */
#include "engine/render/demo/RenderDemo.h"

#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/TruckModel.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace haulage {
namespace {

// The road's centre line: a gentle S along +Z.
Vec3 RoadAt(float z) { return {22.0f * std::sin(z / 55.0f), 0.0f, z}; }

// Middle of the right-hand lane (the road is 8 m wide).
Vec3 LaneAt(float z) {
    // The heading comes from two road points 1 m apart. At z = 0 it is about (0.37, 0, 0.93).
    Vec3 dir = glm::normalize(RoadAt(z + 0.5f) - RoadAt(z - 0.5f));
    // Swapping x and z and negating one gives the direction to the right of travel. At z = 0 the
    // 1.9 m offset leads to about (1.76, 0, -0.71), so the result's z differs from the z passed
    // in.
    return RoadAt(z) + Vec3(dir.z, 0.0f, -dir.x) * 1.9f;
}

// Tries road points 1 m apart within 40 m along Z, so the result can be slightly more than the
// true distance. Road outside that window is over 40 m away and cannot matter to callers that test
// for 8 or 10 m.
float DistanceToRoad(const Vec3& p) {
    float best = 1e9f;
    for (float z = p.z - 40.0f; z <= p.z + 40.0f; z += 1.0f) best = std::min(best, glm::length(Vec2(p.x, p.z) - Vec2(RoadAt(z).x, z)));
    return best;
}

// Moves the minimap camera over the truck.
class FollowFromAbove : public Component {
public:
    Ref<Transform> target;
    float height = 120.0f;
    // Writes the position and leaves the rotation alone, so the map does not turn with the truck.
    void LateUpdate() override {
        if (!target) return;
        Vec3 p = target->position();
        transform().SetPosition(p + Vec3(0, height, 0));
    }
};

// The demo's own sequence: building it must not reseed the game's generator.
struct DemoRandom {
    std::uint32_t state;
    float value() {
        // The state is unsigned, so the multiplication wraps round at 32 bits, and the generator
        // depends on that.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 to just
        // below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * value(); }
};

Material* Lit(const Vec4& c, Texture2D* tex = nullptr, float gloss = 0.0f) {
    auto* m = Assets::Create<Material>(ShaderKind::Lit, c, tex);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

}  // namespace

// Creates its objects, meshes and materials as it goes and overwrites the global RenderSettings,
// so it changes the look for whatever else is being drawn.
RenderDemo RenderDemo::Build(bool withHud) {
    RenderDemo d;

    // --- Look of the world --------------------------------------------------------------
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = {0.74f, 0.82f, 0.90f, 1.0f};
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 330.0f;
    RenderSettings::skyTopColor = {0.20f, 0.42f, 0.78f, 1.0f};
    RenderSettings::skyHorizonColor = {0.70f, 0.80f, 0.92f, 1.0f};
    RenderSettings::ambientSkyColor = {0.60f, 0.66f, 0.76f, 1.0f};
    RenderSettings::ambientGroundColor = {0.38f, 0.35f, 0.28f, 1.0f};
    RenderSettings::shadowDistance = 70.0f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Euler(33.0f, -117.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.95f, 0.85f, 1.0f};
    light->intensity = 0.95f;
    light->shadowStrength = 0.7f;
    // Naming the sun keeps the shadow light fixed even if a brighter directional light is added
    // later.
    RenderSettings::sun = light;

    // --- Ground and road ------------------------------------------------------------------
    Texture2D* grassTex = Assets::Adopt(ProceduralTexture::Grass(256));
    Texture2D* dirtTex = Assets::Adopt(ProceduralTexture::Dirt(256));
    Texture2D* laneTex = Assets::Adopt(ProceduralTexture::LaneMarks(256));
    Material* grass = Lit(Vec4(1.0f), grassTex);
    grass->SetMainTextureScale({1.0f, 1.0f});
    Material* dirt = Lit(Vec4(1.0f), dirtTex);
    Material* asphalt = Lit(Vec4(1.0f), laneTex);
    // Road, then shoulder, then the grass under them: what lies on top is drawn first, so
    // the ground below fails the depth test there instead of being shaded and overdrawn.
    asphalt->renderQueue = 1990;
    dirt->renderQueue = 1995;
    grass->renderQueue = 2010;

    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(800.0f, 800.0f, 1, 1, 7.0f)), grass)->castShadows =
        false;

    std::vector<Vec3> line;
    // Steps of 2 m from -400 to 400 give 401 centre points, shared by shoulder and road so that
    // their bends agree.
    for (float z = -400.0f; z <= 400.0f; z += 2.0f) line.push_back(RoadAt(z));
    GameObject* shoulder = GameObject::Create("Road Shoulder");
    // At 12.5 m against the road's 8 m, the shoulder shows 2.25 m on each side.
    shoulder->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::RoadStrip(line, 12.5f, 0.12f, false, 0.015f)), dirt)
        ->castShadows = false;
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::RoadStrip(line, 8.0f, 1.0f / 12.0f, false, 0.03f)), asphalt)
        ->castShadows = false;

    // Low hills all round, far enough to sit in the haze.
    {
        MeshBuilder b;
        const int n = 96;
        auto* hillMat = Lit({0.30f, 0.45f, 0.22f, 1.0f});
        // Runs to n inclusive: column 96 stands at the same angle as column 0 and closes the ring.
        for (int i = 0; i <= n; ++i) {
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
            // The i % n feeds column 96 the same noise input as column 0, so the crest meets at
            // the same height at the seam.
            float h = 18.0f + 40.0f * ProceduralTexture::Fractal(static_cast<float>(i % n) / n * 12.0f, 0.5f, 12, 3, 11u);
            Vec3 dir(std::sin(a), 0.0f, std::cos(a));
            b.AddVertex(dir * 430.0f, -dir, {0, 0});
            b.AddVertex(dir * 380.0f + Vec3(0, h, 0), glm::normalize(-dir + Vec3(0, 1.2f, 0)), {0, 1});
            b.AddVertex(dir * 330.0f, kUp, {0, 0});
            if (i > 0) {
                // Each column adds three vertices, so k is the first of this column and p the
                // first of the one before. For i = 1 that is 3 and 0, giving triangles 2, 1, 4 and
                // 2, 4, 5.
                std::uint32_t k = static_cast<std::uint32_t>(i * 3), p = k - 3;
                // Inner slope (facing the middle), seen from inside: clockwise.
                b.AddTriangle(p + 2, p + 1, k + 1);
                b.AddTriangle(p + 2, k + 1, k + 2);
            }
        }
        auto* hillMesh = Assets::Create<Mesh>("Hills");
        b.WriteTo(*hillMesh);
        hillMesh->RecalculateNormals();
        GameObject* hills = GameObject::Create("Hills");
        auto* hr = hills->AddComponent<MeshRenderer>(hillMesh, hillMat);
        hr->castShadows = false;
    }

    // --- The lorry ---------------------------------------------------------------------------
    Vec3 at = LaneAt(0.0f) + Vec3(0.0f, 0.03f, 0.0f);
    // The line between road points 6 m apart gives the heading, about 21.8 degrees from +Z towards
    // +X.
    Vec3 ahead = RoadAt(3.0f) - RoadAt(-3.0f);
    d.truck = TruckModel::Build({});
    d.truck->transform().SetPositionAndRotation(at, LookRotation(glm::normalize(ahead)));
    // Front wheels a little steered, to show that they turn on their own.
    for (const char* w : {"Wheel FL", "Wheel FR"})
        if (Transform* t = d.truck->transform().Find(w)) t->SetLocalEulerAngles({0.0f, 12.0f, 0.0f});

    // As a child of the pipe the emitter follows the truck. The pipe is 1.6 long about its centre,
    // so y = 0.85 is 5 cm above its end.
    GameObject* smoke = GameObject::Create("Exhaust Smoke", d.truck->transform().Find("Exhaust"));
    smoke->transform().SetLocalPosition({0.0f, 0.85f, 0.0f});
    smoke->transform().SetLocalRotation(Euler(-80.0f, 0.0f, 0.0f));  // points up
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 2.2f;
    ps->main.startSpeed = 1.6f;
    ps->main.startSize = 0.45f;
    ps->main.startColor = {0.35f, 0.35f, 0.37f, 0.55f};
    ps->main.gravityModifier = -0.05f;
    ps->emission.rateOverTime = 14.0f;
    ps->shape.angle = 12.0f;
    ps->shape.radius = 0.05f;
    ps->endSizeMultiplier = 3.5f;
    // Warm up so a first frame already shows a plume.
    ps->Play();
    // 120 steps of 1/60 s make 2 s, just under the 2.2 s lifetime, so the plume is nearly at its
    // full length.
    for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60.0f);

    // A guide line from the back of the truck to a loading point down the road behind it.
    GameObject* guide = GameObject::Create("Guide Line");
    auto* lr = guide->AddComponent<LineRenderer>();
    std::vector<Vec3> route;
    // Starts 3.5 m behind the truck's origin, just clear of the rear bar. The loop then adds nine
    // lane points, from z = -8 to -40.
    route.push_back(d.truck->transform().TransformPoint({0.0f, 0.5f, -3.5f}));
    for (float z = -8.0f; z >= -40.0f; z -= 4.0f) route.push_back(LaneAt(z) + Vec3(0.0f, 0.5f, 0.0f));
    lr->SetPositions(route);
    lr->startWidth = 0.35f;
    lr->endWidth = 0.2f;
    lr->startColor = {0.2f, 0.95f, 1.0f, 0.9f};
    lr->endColor = {0.2f, 0.95f, 1.0f, 0.0f};

    // --- Woods and rocks: many copies of a few meshes (drawn instanced) --------------------
    auto* bark = Lit({0.36f, 0.25f, 0.16f, 1.0f});
    auto* needles = Lit({0.16f, 0.34f, 0.16f, 1.0f});
    auto* leaves = Lit({0.30f, 0.50f, 0.18f, 1.0f});
    auto* stone = Lit({0.52f, 0.50f, 0.47f, 1.0f});
    Mesh* pine = Assets::Create<Mesh>("Pine");
    {
        MeshBuilder b;
        // The cylinder is centred on its origin, so lifting it by half its height stands the trunk
        // on the ground. Submesh 0 is the trunk and 1 the crown, in both kinds of tree.
        b.Append(*ProceduralMesh::Cylinder(0.18f, 2.0f, 6, kUp, true), glm::translate(Mat4(1.0f), {0, 1.0f, 0}), 0);
        b.Append(*ProceduralMesh::Cone(1.7f, 3.4f, 8), glm::translate(Mat4(1.0f), {0, 1.6f, 0}), 1);
        b.Append(*ProceduralMesh::Cone(1.25f, 2.8f, 8), glm::translate(Mat4(1.0f), {0, 3.4f, 0}), 1);
        b.Append(*ProceduralMesh::Cone(0.8f, 2.0f, 8), glm::translate(Mat4(1.0f), {0, 5.0f, 0}), 1);
        b.WriteTo(*pine);
    }
    Mesh* oak = Assets::Create<Mesh>("Broadleaf");
    {
        MeshBuilder b;
        b.Append(*ProceduralMesh::Cylinder(0.22f, 2.6f, 6, kUp, true), glm::translate(Mat4(1.0f), {0, 1.3f, 0}), 0);
        // The scale applies to the sphere before the move, so the crown is flattened about its own
        // centre and stays at 3.7.
        b.Append(*ProceduralMesh::Sphere(1.9f, 8, 5), glm::scale(glm::translate(Mat4(1.0f), {0, 3.7f, 0}), {1.0f, 0.85f, 1.0f}), 1);
        b.Append(*ProceduralMesh::Sphere(1.2f, 7, 4), glm::translate(Mat4(1.0f), {0.9f, 3.1f, 0.5f}), 1);
        b.WriteTo(*oak);
    }
    Mesh* rock = Assets::Adopt(ProceduralMesh::Sphere(1.0f, 7, 4));
    GameObject* woods = GameObject::Create("Woods");
    // The fixed seed repeats the layout from run to run. Adding or removing a draw shifts
    // everything placed after it, sheds included.
    DemoRandom rnd{20240611u};
    int placed = 0;
    // A spot too near the road uses up a try without placing a tree, so the second limit makes
    // sure the loop ends.
    for (int tries = 0; tries < 2000 && placed < 230; ++tries) {
        Vec3 p(rnd.Range(-250.0f, 250.0f), 0.0f, rnd.Range(-320.0f, 320.0f));
        // The widest crown reaches about 3.0 m from its trunk at scale 1.35, so at 10 m it stays
        // off the shoulder, which ends 6.25 m from the centre line.
        if (DistanceToRoad(p) < 10.0f) continue;
        bool isPine = rnd.value() < 0.6f;
        GameObject* t = GameObject::Create(isPine ? "Pine" : "Broadleaf", &woods->transform());
        t->transform().SetLocalPosition(p);
        t->transform().SetLocalRotation(Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f));
        t->transform().SetLocalScale(Vec3(rnd.Range(0.8f, 1.35f)));
        auto* r = t->AddComponent<MeshRenderer>();
        r->mesh = isPine ? pine : oak;
        // The order has to match the submeshes: bark for the trunk, then the crown.
        r->materials = {Ref<Material>(bark), Ref<Material>(isPine ? needles : leaves)};
        ++placed;
    }
    for (int i = 0; i < 40; ++i) {
        Vec3 p(rnd.Range(-120.0f, 120.0f), 0.0f, rnd.Range(-200.0f, 60.0f));
        // A rejected rock is not tried again, so there may be fewer than 40.
        if (DistanceToRoad(p) < 8.0f) continue;
        GameObject* r = GameObject::Create("Rock", &woods->transform());
        r->transform().SetLocalPosition(p);
        float s = rnd.Range(0.4f, 1.3f);
        // Makes a flattened boulder with its centre at ground level, so half is buried: s = 1
        // gives 2.6 by 2.0 m, with 0.6 m showing.
        r->transform().SetLocalScale({s * 1.3f, s * 0.6f, s});
        r->transform().SetLocalRotation(Euler(0.0f, rnd.Range(0.0f, 360.0f), 0.0f));
        r->AddComponent<MeshRenderer>(rock, stone);
    }

    // --- A yard of sheds beside the road, merged into one mesh per material ----------------
    GameObject* yard = GameObject::Create("Yard");
    yard->transform().SetPosition(RoadAt(-75.0f) + Vec3(-28.0f, 0.0f, 0.0f));
    auto* wall = Lit({0.78f, 0.74f, 0.66f, 1.0f});
    auto* roof = Lit({0.45f, 0.20f, 0.16f, 1.0f});
    auto* door = Lit({0.25f, 0.36f, 0.48f, 1.0f});
    for (int i = 0; i < 6; ++i) {
        Vec3 size(rnd.Range(8.0f, 14.0f), rnd.Range(4.0f, 6.5f), rnd.Range(10.0f, 18.0f));
        // Three columns by two rows, using whole-number division: i = 4 gives column 1, row 1, so
        // x = -20 and z = 14. The 20 and 24 m spacing exceeds the largest shed, 14 by 18 m, roof
        // overhang included.
        Vec3 p(static_cast<float>(i % 3) * -20.0f, size.y * 0.5f, static_cast<float>(i / 3) * 24.0f - 10.0f);
        GameObject* shed = GameObject::Create("Shed", &yard->transform());
        shed->transform().SetLocalPosition(p);
        shed->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Box(size)), wall);
        GameObject* top = GameObject::Create("Shed Roof", &shed->transform());
        // 0.9 is half the roof's height of 1.8, so its base rests on top of the walls.
        top->transform().SetLocalPosition({0.0f, size.y * 0.5f + 0.9f, 0.0f});
        MeshBuilder rb;
        // Each wedge covers half the depth plus 0.3. For a 12 m shed it is 6.3 deep and centred 3
        // m from the middle, so it passes the ridge by 0.15 and overhangs the wall by 0.15.
        auto w1 = ProceduralMesh::Wedge({size.x + 0.6f, 1.8f, size.z * 0.5f + 0.3f});
        rb.Append(*w1, glm::translate(Mat4(1.0f), {0, 0, -size.z * 0.25f}));
        // The half turn is made about the wedge's own centre before the move, so the two slopes
        // fall away from a common ridge.
        rb.Append(*w1, glm::rotate(glm::translate(Mat4(1.0f), {0, 0, size.z * 0.25f}), Mathf::PI, kUp));
        auto* roofMesh = Assets::Create<Mesh>("Roof");
        rb.WriteTo(*roofMesh);
        top->AddComponent<MeshRenderer>(roofMesh, roof);
        GameObject* gate = GameObject::Create("Shed Door", &shed->transform());
        // Half of the door's 3.6 m height above the shed's base puts its foot on the ground. The
        // smallest shed is 4 m high, so it fits under the roof.
        gate->transform().SetLocalPosition({size.x * 0.5f + 0.05f, -size.y * 0.5f + 1.8f, 0.0f});
        gate->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Box({0.12f, 3.6f, 4.0f})), door);
    }
    // Runs after the last shed is in place, since geometry is copied as it stands. The 18
    // renderers become three, one each for wall, roof and door; moving a single shed afterwards no
    // longer moves what is drawn.
    StaticBatcher::Combine(*yard);

    // --- Cameras ------------------------------------------------------------------------------
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    // Both points are in the truck's space, so the view keeps its framing wherever the truck
    // stands: from the front left, looking back at it.
    Vec3 camPos = d.truck->transform().TransformPoint({-7.5f, 3.6f, 12.5f});
    Vec3 look = d.truck->transform().TransformPoint({0.5f, 1.7f, -1.0f});
    camObj->transform().SetPositionAndRotation(camPos, LookRotation(glm::normalize(look - camPos)));
    d.camera = camObj->AddComponent<Camera>();
    d.camera->fieldOfView = 55.0f;
    d.camera->farClipPlane = 600.0f;
    d.camera->depth = 0.0f;

    d.minimap = Assets::Create<RenderTexture>(256, 256, "Minimap");
    GameObject* mapObj = GameObject::Create("Minimap Camera");
    mapObj->transform().SetRotation(Euler(90.0f, 0.0f, 0.0f));  // straight down, north (+Z) up
    d.mapCamera = mapObj->AddComponent<Camera>();
    d.mapCamera->orthographic = true;
    d.mapCamera->orthographicSize = 45.0f;
    d.mapCamera->targetTexture = d.minimap;
    d.mapCamera->clearFlags = CameraClearFlags::SolidColor;
    d.mapCamera->backgroundColor = {0.2f, 0.3f, 0.2f, 1.0f};
    // From 120 m up, fog running from 60 to 330 m would already tint the map by about 22 percent.
    d.mapCamera->allowFog = false;
    d.mapCamera->depth = -1.0f;
    d.mapCamera->farClipPlane = 300.0f;
    auto* follow = mapObj->AddComponent<FollowFromAbove>();
    follow->target = &d.truck->transform();
    // Places the camera at once, so a picture drawn before the first LateUpdate already has the
    // truck below it.
    mapObj->transform().SetPosition(d.truck->transform().position() + Vec3(0, follow->height, 0));

    if (withHud) d.hud = BuildHud(d.minimap);
    return d;
}

}  // namespace haulage

/*
 * Builds a lorry as a root object with child parts, each part one mesh put together from simple
 * shapes. Shapes are appended to a MeshBuilder with a submesh number, and that number picks the
 * material from the list given to Part, so the two orders have to agree. Chassis, cab and body are
 * modelled in the truck's own space and sit at the origin, while the exhaust and wheels are
 * modelled round their own centre and moved into place.
 */
#include "engine/render/TruckModel.h"

#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace haulage {
namespace {

// The shape is scaled first, then rotated, then moved, so the scale runs along the shape's own
// axes and the position is unaffected by both.
Mat4 At(const Vec3& p, const Vec3& scale = Vec3(1.0f), const Quat& r = Quat(1, 0, 0, 0)) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), scale);
}

Material* Lit(const Vec4& c, float gloss, const char* name, Texture2D* tex = nullptr) {
    auto* m = Assets::Create<Material>(ShaderKind::Lit, c, tex, name);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The materials are attached in the order given: entry 0 serves submesh 0, entry 1 submesh 1 and
// so on.
GameObject* Part(const char* name, Transform* parent, Mesh* mesh, std::vector<Material*> mats, const Vec3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    for (Material* m : mats) r->materials.emplace_back(m);
    return o;
}

}  // namespace

GameObject* TruckModel::Build(const TruckLook& look, Transform* parent, const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    Transform* rt = &root->transform();

    // The texture is made from white, so the paint colour comes from the material's look.paint.
    Texture2D* paintTex = Assets::Adopt(ProceduralTexture::Paint(Vec4(1.0f)));
    Material* paint = Lit(look.paint, 0.55f, "Truck Paint", paintTex);
    Material* glass = Lit(Vec4(0.10f, 0.14f, 0.18f, 1.0f), 0.9f, "Truck Glass");
    Material* trim = Lit(Vec4(0.16f, 0.16f, 0.17f, 1.0f), 0.2f, "Truck Trim");
    Material* chrome = Lit(Vec4(0.75f, 0.76f, 0.78f, 1.0f), 0.8f, "Truck Chrome");
    auto* lamps = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.95f, 0.80f, 1.0f), nullptr, "Truck Lamps");
    Material* tyre = Lit(Vec4(0.09f, 0.09f, 0.09f, 1.0f), 0.05f, "Tyre");
    Material* rim = Lit(Vec4(0.70f, 0.70f, 0.72f, 1.0f), 0.6f, "Rim");
    Material* body = Lit(look.body, 0.15f, "Truck Body");

    // A box with sides of 1 and a cylinder of diameter 1 and height 1 let the scale passed to At
    // be read directly as the part's size in metres.
    auto box = ProceduralMesh::Box(Vec3(1.0f));
    auto cyl = ProceduralMesh::Cylinder(0.5f, 1.0f, 10, kUp, true);

    // Chassis: two rails, cross members, bumper, fuel tanks, mudguards.
    {
        MeshBuilder b;
        // Positions are box centres: a rail 0.28 high at y = 0.85 spans 0.71 to 0.99.
        b.Append(*box, At({-0.45f, 0.85f, 0.0f}, {0.18f, 0.28f, 6.6f}));
        b.Append(*box, At({0.45f, 0.85f, 0.0f}, {0.18f, 0.28f, 6.6f}));
        for (float z : {-2.8f, -1.0f, 0.8f, 2.6f}) b.Append(*box, At({0.0f, 0.85f, z}, {0.9f, 0.15f, 0.15f}));
        b.Append(*box, At({0.0f, 0.62f, 3.42f}, {2.36f, 0.34f, 0.22f}));  // front bumper
        b.Append(*box, At({0.0f, 0.75f, -3.3f}, {2.3f, 0.16f, 0.14f}));   // rear under-run bar
        Quat side = AngleAxis(90.0f, kForward);
        // The turn lays the upright cylinder along X. Its scale still refers to the upright shape,
        // so the tank is 0.56 in diameter and 0.28 long, from x = 0.86 to 1.14.
        b.Append(*cyl, At({1.0f, 0.78f, 0.9f}, {0.56f, 0.28f, 0.56f}, side), 1);  // fuel tank
        // These z and x values match the wheel positions further down and have to move with them.
        // The underside at 1.09 clears the tyre top at 1.04 by 5 cm.
        for (float z : {2.3f, -1.9f})
            for (float x : {-1.05f, 1.05f}) b.Append(*box, At({x, 1.12f, z}, {0.42f, 0.06f, 1.3f}));  // mudguards
        auto* mesh = Assets::Create<Mesh>("Chassis");
        b.WriteTo(*mesh);
        Part("Chassis", rt, mesh, {trim, chrome}, Vec3(0.0f));
    }

    // Cab: paint, glass, trim, lamps.
    {
        MeshBuilder b;
        // z0 and z1 are the back and front of the lower cab, and the other cab parts are placed
        // from them; zc comes to 2.55 and len to 1.6.
        const float z0 = 1.75f, z1 = 3.35f, zc = (z0 + z1) * 0.5f, len = z1 - z0;
        b.Append(*box, At({0.0f, 1.55f, zc}, {2.3f, 1.1f, len}), 0);          // lower cab
        // Moving the centre back by half of the length taken off keeps the rear face at 1.75 and
        // pulls the front in from 3.35 to 3.25. The roof does the same with 0.2 and ends at 3.15.
        b.Append(*box, At({0.0f, 2.55f, zc - 0.05f}, {2.28f, 0.9f, len - 0.1f}), 0);  // upper cab
        b.Append(*box, At({0.0f, 3.06f, zc - 0.1f}, {2.2f, 0.12f, len - 0.2f}), 0);   // roof
        auto wedge = ProceduralMesh::Wedge(Vec3(2.1f, 0.55f, 1.2f));
        // Roof deflector: its slope faces forward, so turn the ramp round.
        b.Append(*wedge, At({0.0f, 3.39f, zc - 0.1f}, Vec3(1.0f), AngleAxis(180.0f, kUp)), 0);
        b.Append(*box, At({0.0f, 2.6f, z1 - 0.03f}, {2.04f, 0.72f, 0.08f}), 1);        // windscreen
        for (float x : {-1.12f, 1.12f}) b.Append(*box, At({x, 2.62f, zc + 0.25f}, {0.08f, 0.6f, 0.85f}), 1);  // side windows
        b.Append(*box, At({0.0f, 1.55f, z1 + 0.02f}, {1.2f, 0.7f, 0.06f}), 2);         // grille
        b.Append(*box, At({0.0f, 2.2f, z1 + 0.04f}, {2.2f, 0.05f, 0.05f}), 2);          // trim strip
        for (float x : {-1.19f, 1.19f}) b.Append(*box, At({x, 2.55f, z1 - 0.2f}, {0.08f, 0.35f, 0.05f}), 2);  // mirrors
        for (float x : {-0.85f, 0.85f}) b.Append(*box, At({x, 0.95f + 0.25f, z1 + 0.05f}, {0.38f, 0.18f, 0.06f}), 3);  // headlamps
        for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) b.Append(*box, At({x, 3.16f, z1 - 0.1f}, {0.12f, 0.08f, 0.06f}), 3);  // roof lamps
        auto* mesh = Assets::Create<Mesh>("Cab");
        b.WriteTo(*mesh);
        Part("Cab", rt, mesh, {paint, glass, trim, lamps}, Vec3(0.0f));
    }

    // Without the box body no "Body" child is made, so code that looks it up has to cope with its
    // absence.
    if (look.boxBody) {
        MeshBuilder b;
        // The box runs from z = -3.3 to 1.3, which leaves a gap behind the cab at 1.75 for the
        // exhaust at 1.55.
        b.Append(*box, At({0.0f, 2.25f, -1.0f}, {2.45f, 2.3f, 4.6f}), 0);
        // Corner posts, top rails and the floor edge frame the box.
        for (float z : {-3.3f, 1.3f}) {
            // Posts 0.1 wide centred on x = 1.22 reach 1.27, past the box side at 1.225, so the
            // frame stands out instead of sharing a face with it.
            for (float x : {-1.22f, 1.22f}) b.Append(*box, At({x, 2.25f, z}, {0.1f, 2.36f, 0.1f}), 1);
            b.Append(*box, At({0.0f, 3.4f, z}, {2.5f, 0.1f, 0.1f}), 1);
        }
        for (float x : {-1.22f, 1.22f}) b.Append(*box, At({x, 3.4f, -1.0f}, {0.1f, 0.1f, 4.7f}), 1);
        b.Append(*box, At({0.0f, 1.07f, -1.0f}, {2.5f, 0.12f, 4.7f}), 1);
        // Rear doors: a split and two locking bars.
        b.Append(*box, At({0.0f, 2.25f, -3.31f}, {0.05f, 2.2f, 0.04f}), 1);
        for (float x : {-0.45f, 0.45f}) b.Append(*box, At({x, 2.25f, -3.32f}, {0.05f, 2.1f, 0.05f}), 1);
        for (float x : {-0.7f, 0.7f}) b.Append(*box, At({x, 1.02f, -3.32f}, {0.3f, 0.12f, 0.04f}), 2);  // tail lamps
        auto* mesh = Assets::Create<Mesh>("Body");
        b.WriteTo(*mesh);
        auto* tail = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.9f, 0.1f, 0.05f, 1.0f), nullptr, "Tail Lamps");
        Part("Body", rt, mesh, {body, trim, tail}, Vec3(0.0f));
    }

    {
        auto* mesh = Assets::Adopt(ProceduralMesh::Cylinder(0.07f, 1.6f, 8));
        // The offset goes on the object and not into the mesh, so things parented to the exhaust
        // can be placed relative to the pipe.
        GameObject* ex = Part("Exhaust", rt, mesh, {chrome}, {-1.05f, 2.3f, 1.55f});
        (void)ex;
    }

    // Wheels: a tyre and a rim cap on each side, around the local X axis (the axle).
    auto* wheelMesh = Assets::Create<Mesh>("Wheel");
    {
        MeshBuilder b;
        auto tyreShape = ProceduralMesh::Cylinder(kWheelRadius, 0.38f, 14, kRight, true);
        b.Append(*tyreShape, Mat4(1.0f), 0);
        // Each inner shape is longer than the one around it so that it shows: the rim stands 1 cm
        // out of the tyre on each side, and the hub 3 cm out of the rim.
        auto rimShape = ProceduralMesh::Cylinder(0.30f, 0.40f, 10, kRight, true);
        b.Append(*rimShape, Mat4(1.0f), 1);
        auto hub = ProceduralMesh::Cylinder(0.09f, 0.46f, 6, kRight, true);
        b.Append(*hub, Mat4(1.0f), 0);
        b.WriteTo(*wheelMesh);
    }
    struct W {
        const char* name;
        Vec3 at;
    };
    // A centre height equal to the radius puts the tyre's lowest point at y = 0. All four wheels
    // share one mesh and its two materials, so editing either changes every wheel.
    for (W w : {W{"Wheel FL", {-1.05f, kWheelRadius, 2.3f}}, W{"Wheel FR", {1.05f, kWheelRadius, 2.3f}},
                W{"Wheel RL", {-1.05f, kWheelRadius, -1.9f}}, W{"Wheel RR", {1.05f, kWheelRadius, -1.9f}}})
        Part(w.name, rt, wheelMesh, {tyre, rim}, w.at);
    return root;
}

}  // namespace haulage

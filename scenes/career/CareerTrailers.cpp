#include "scenes/career/CareerTrailers.h"

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "game/cargo/AnimalTrailer.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/DessertOilTrailer.h"
#include "game/cargo/EPollTrailer.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/GameManager.h"
#include "game/career/TrailerAttachCustom.h"
#include "game/career/TrailerLRPoint.h"
#include "game/career/TrailerNew1.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <memory>
#include <string>

namespace haulage {

namespace {

constexpr int kTrailerCount = 12;
constexpr float kDeckTop = 1.725f;      // top of the flatbed's deck above its origin
constexpr float kKingpinZ = 4.0f;       // the kingpin, 1 m behind the front edge
constexpr float kTruckCouplingZ = -2.0f;  // the truck's fifth wheel behind its origin
constexpr float kLegsZ = 1.5f;          // the flatbed's landing gear, clear of a truck's frame under the nose
constexpr float kUpperDeck = 3.35f;     // the car transporter's upper deck
constexpr float kUpperSlot = 3.43f;     // ... and its slots' origins, on the deck's plates
constexpr float kCarSlotZ[3] = {3.2f, 0.0f, -3.25f};
constexpr float kCageSlotZ[2] = {2.4f, -2.4f};
constexpr float kLoadingPointWidth = 5.7f;  // the deck and 1.6 m beside it on each side

const Vec4 kSteel(0.55f, 0.56f, 0.58f, 1.0f);
const Vec4 kDark(0.16f, 0.16f, 0.18f, 1.0f);
const Vec4 kTyre(0.08f, 0.08f, 0.08f, 1.0f);
const Vec4 kBark(0.42f, 0.28f, 0.16f, 1.0f);
const Vec4 kLogEnd(0.78f, 0.62f, 0.4f, 1.0f);
const Vec4 kTimber(0.86f, 0.7f, 0.45f, 1.0f);
const Vec4 kTimberDark(0.7f, 0.54f, 0.32f, 1.0f);
const Vec4 kYellow(0.95f, 0.75f, 0.1f, 1.0f);
const Vec4 kOrange(0.9f, 0.45f, 0.1f, 1.0f);

// Scales the rotation's columns and then sets the translation, so a point is sized first, then
// turned, then moved. A unit cube corner at x 0.5 with size.x 2.4 lands 1.2 from the centre along
// the turned x axis.
Mat4 Trs(const Vec3& pos, const Quat& rot, const Vec3& size) {
    Mat4 m = glm::mat4_cast(rot);
    m[0] *= size.x;
    m[1] *= size.y;
    m[2] *= size.z;
    m[3] = Vec4(pos, 1.0f);
    return m;
}

// Low-poly shapes merged into one vertex-coloured mesh: one draw call per load.
class Shape {
public:
    // c is the centre and size the full extent, so a box standing on the deck needs half its
    // height added. A stake 1.6 high is centred at 1.725 + 0.8 and reaches from 1.725 to 3.325.
    Shape& Box(const Vec3& c, const Vec3& size, const Vec4& col, const Vec3& euler = Vec3(0.0f)) {
        b_.Append(*Cube(), Trs(c, Euler(euler), size), 0, col);
        return *this;
    }
    // A cylinder of radius r and length len along the local axis 0 x, 1 y, 2 z.
    Shape& Cyl(const Vec3& c, float r, float len, int axis, const Vec4& col, int segments = 12) {
        // The cached cylinder has radius 1 and length 1, so the radius scales the two cross axes
        // and the length the third. Radius 0.27 and length 4.8 along axis 2 give (0.27, 0.27,
        // 4.8).
        Vec3 s(r, r, r);
        s[axis] = len;
        // The identity rotation, w first. The direction is already built into the cached mesh.
        b_.Append(*Cylinder(axis, segments), Trs(c, Quat(1.0f, 0.0f, 0.0f, 0.0f), s), 0, col);
        return *this;
    }
    // A log lying along z with cut ends of a lighter colour.
    Shape& Log(const Vec3& c, float r, float len) {
        // The bark is 0.04 shorter than the thinner core, so 0.02 of pale wood shows at each end
        // without the faces coinciding.
        Cyl(c, r, len - 0.04f, 2, kBark, 9);
        Cyl(c, r * 0.9f, len, 2, kLogEnd, 9);
        return *this;
    }
    // Hands the merged mesh to Assets and returns a plain pointer to it. Each load uses a fresh
    // Shape and calls this last.
    Mesh* Done() {
        auto mesh = std::make_unique<Mesh>();
        b_.WriteTo(*mesh);
        return Assets::Adopt(std::move(mesh));
    }

private:
    // Built on first use and kept for the whole run; callers borrow the pointer and must not
    // delete it.
    static const Mesh* Cube() {
        static std::unique_ptr<Mesh> cube = ProceduralMesh::Box(Vec3(1.0f));
        return cube.get();
    }
    static const Mesh* Cylinder(int axis, int segments) {
        // One slot per axis and segment count. The index is not checked, so axis must be 0 to 2
        // and segments below 32; the largest count used here is 20.
        static std::unique_ptr<Mesh> cache[3][32];
        std::unique_ptr<Mesh>& m = cache[axis][segments];
        if (!m) {
            Vec3 a(0.0f);
            a[axis] = 1.0f;
            m = ProceduralMesh::Cylinder(1.0f, 1.0f, segments, a);
        }
        return m.get();
    }
    MeshBuilder b_;
};

struct Build {
    Material* white = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f));
    Material* glow = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.9f, 0.7f, 0.1f, 1.0f), nullptr, "Slot Glow");
    Mesh* cube = Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f)));
    Mesh* carMeshes[4] = {};
};

GameObject* Node(const std::string& name, Transform* parent, const Vec3& pos, bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->SetActive(active);
    return o;
}

// Node plus a renderer with the shared material. Loads that wait for a level pass false for
// active.
GameObject* Visual(Build& b, const std::string& name, Transform* parent, const Vec3& pos, Mesh* mesh,
                   bool active = true) {
    GameObject* o = Node(name, parent, pos, active);
    o->AddComponent<MeshRenderer>(mesh, b.white);
    return o;
}

// A small car standing on its origin, facing +Z (3.1 m long).
Mesh* CarMesh(const Vec4& paint) {
    // The wheels have radius 0.3 and centre height 0.3, so the car rests at y 0 and can be put
    // straight on a deck or the ground. The roof ends at 1.05 + 0.24 = 1.29.
    Shape s;
    const Vec4 glass(0.12f, 0.2f, 0.3f, 1.0f);
    s.Box({0.0f, 0.55f, 0.0f}, {1.62f, 0.55f, 3.1f}, paint);
    s.Box({0.0f, 1.05f, -0.25f}, {1.45f, 0.48f, 1.7f}, paint);
    s.Box({0.0f, 1.05f, 0.61f}, {1.35f, 0.4f, 0.04f}, glass, {-30.0f, 0.0f, 0.0f});
    // Side glass reaches 0.74 while the cabin's side is at 0.725. The small step keeps the two
    // faces from flickering; the lamps stand out of the body for the same reason.
    s.Box({-0.73f, 1.07f, -0.25f}, {0.02f, 0.34f, 1.5f}, glass);
    s.Box({0.73f, 1.07f, -0.25f}, {0.02f, 0.34f, 1.5f}, glass);
    s.Box({0.0f, 0.55f, 1.56f}, {1.4f, 0.2f, 0.03f}, Vec4(1.0f, 0.95f, 0.75f, 1.0f));
    s.Box({0.0f, 0.6f, -1.56f}, {1.4f, 0.16f, 0.03f}, Vec4(0.8f, 0.1f, 0.05f, 1.0f));
    for (float x : {-0.7f, 0.7f})
        for (float z : {-1.0f, 1.0f}) s.Cyl({x, 0.3f, z}, 0.3f, 0.22f, 0, kTyre, 10);
    return s.Done();
}

Mesh* Car(Build& b, int k) {
    static const Vec4 paints[4] = {{0.8f, 0.1f, 0.12f, 1.0f}, {0.15f, 0.35f, 0.8f, 1.0f},
                                   {0.9f, 0.9f, 0.88f, 1.0f}, {0.15f, 0.6f, 0.3f, 1.0f}};
    // A reference into the Build, so the mesh is made at the first request for an index and shared
    // afterwards. The dealer asks for 0 to 2 and the transporter for 1 to 3, so cars 1 and 2 are
    // made once for both.
    Mesh*& m = b.carMeshes[k % 4];
    if (!m) m = CarMesh(paints[k % 4]);
    return m;
}

// The tank of an oil tanker, on the flatbed's deck, with its walkway and ladder.
Mesh* TankMesh(const Vec4& body, const Vec4& stripe) {
    Shape s;
    // The axis height is 1.725 + 0.2 + 1.05 = 2.975, which puts the belly 0.2 above the deck. The
    // saddles are 0.24 high and so reach slightly into the tank instead of leaving a gap.
    const float r = 1.05f, y = kDeckTop + 0.2f + r, z0 = -0.2f, len = 8.8f;
    for (float z : {-3.4f, -0.2f, 3.0f}) s.Box({0.0f, kDeckTop + 0.12f, z}, {1.7f, 0.24f, 0.35f}, kDark);
    s.Cyl({0.0f, y, z0}, r, len, 2, body, 20);
    // Narrower discs centred on the end faces stick out by 0.15 and soften the flat ends.
    s.Cyl({0.0f, y, z0 + len * 0.5f}, r * 0.86f, 0.3f, 2, body, 20);
    s.Cyl({0.0f, y, z0 - len * 0.5f}, r * 0.86f, 0.3f, 2, body, 20);
    for (float side : {-1.0f, 1.0f}) s.Box({side * (r - 0.01f), y, z0}, {0.06f, 0.28f, len - 0.3f}, stripe);
    // The middle filler at z -0.2 is the one FillingPipe comes down on. Moving it means moving the
    // gantry and its pipe too.
    for (float z : {-3.0f, -0.2f, 2.6f}) s.Cyl({0.0f, y + r, z}, 0.32f, 0.22f, 1, kSteel, 12);
    s.Box({0.0f, y + r + 0.05f, z0}, {0.5f, 0.04f, len - 1.0f}, kDark);
    for (float z : {-3.8f, -1.6f, 0.6f, 2.8f}) s.Box({0.55f, y + r + 0.45f, z}, {0.04f, 0.85f, 0.04f}, kYellow);
    s.Box({0.55f, y + r + 0.85f, z0}, {0.05f, 0.05f, 6.8f}, kYellow);
    // Rear ladder.
    const float back = z0 - len * 0.5f - 0.2f;
    // back comes to -0.2 - 4.4 - 0.2 = -4.8, just behind the end disc, which stops at -4.75.
    for (float x : {-0.25f, 0.25f}) s.Box({x, y + 0.2f, back}, {0.05f, 2.2f, 0.05f}, kSteel);
    // Six rungs, 0.35 apart. The last is at y + 1.05, level with the top of the tank.
    for (int i = 0; i < 6; ++i) s.Box({0.0f, y - 0.7f + 0.35f * i, back}, {0.5f, 0.04f, 0.04f}, kSteel);
    // Discharge valves under the rear.
    s.Cyl({0.0f, kDeckTop + 0.05f, -4.85f}, 0.12f, 0.5f, 2, kDark, 8);
    return s.Done();
}

// Stakes along both sides of the deck (the sides of a timber or log trailer).
Mesh* StakesMesh(float height) {
    // The stakes' inner faces are at 1.12, so a load between them must stay narrower. Five logs of
    // radius 0.22 reach 1.1 and four of 0.26 reach 1.04.
    Shape s;
    for (float side : {-1.0f, 1.0f})
        for (float z : {4.3f, 1.45f, -1.45f, -4.3f})
            s.Box({side * 1.18f, kDeckTop + height * 0.5f, z}, {0.12f, height, 0.12f}, kDark);
    return s.Done();
}

// Logs stacked on the deck (local to the pile's origin on the deck top), `rows` counts
// per row from the bottom, chained down.
Mesh* LogPileMesh(std::initializer_list<int> rows, float r, float len, float zCentre) {
    // rows must not be empty, because its last entry is read for the chains. Each row should have
    // one log fewer than the row below, or the logs no longer rest in the gaps.
    Shape s;
    float y = r;
    for (int n : rows) {
        // Centres the row on x 0. With r 0.22, five logs lie from -0.88 to 0.88 and the four above
        // from -0.66 to 0.66, shifted by half a log.
        for (int i = 0; i < n; ++i) s.Log({(i - (n - 1) * 0.5f) * 2.0f * r, y, zCentre}, r, len);
        // 1.73 is close to the square root of three, the height step between rows of touching
        // round logs. For r 0.22 it is about 0.38.
        y += r * 1.73f;
    }
    // Chains over the top row, down to the stakes.
    const int top = *(rows.end() - 1);
    // The loop has stepped once past the last row, so one step comes off and a radius goes on. For
    // {5, 4, 3} and r 0.22, y ends at 1.36 and topY is 1.20.
    const float topY = y - r * 1.73f + r;  // the top of the top row
    for (float dz : {-0.35f, 0.35f})
        s.Box({0.0f, topY + 0.02f, zCentre + dz * len}, {top * 2.0f * r, 0.04f, 0.06f}, kDark);
    return s.Done();
}

// A bundle of sawn timber, 2.2 x 0.8 x 1.5, standing on its origin.
Mesh* TimberBundleMesh() {
    Shape s;
    // Boards are 0.42 by 0.18 on a grid of 0.44 by 0.2, and the gaps keep them apart to the eye.
    // The alternating shade does the same for neighbours in both directions.
    for (int layer = 0; layer < 4; ++layer)
        for (int i = 0; i < 5; ++i)
            s.Box({-0.88f + 0.44f * i, 0.1f + 0.2f * layer, 0.0f}, {0.42f, 0.18f, 1.5f},
                  (i + layer) % 2 ? kTimber : kTimberDark);
    for (float z : {-0.45f, 0.45f}) s.Box({0.0f, 0.4f, z}, {2.24f, 0.84f, 0.05f}, kOrange);
    return s.Done();
}

// A wooden cage with bars and an animal in it, 2.1 x 2.0 x 2.0, standing on its origin.
Mesh* AnimalCageMesh(const Vec4& animal) {
    Shape s;
    const Vec4 frame(0.5f, 0.36f, 0.2f, 1.0f);
    s.Box({0.0f, 0.06f, 0.0f}, {2.1f, 0.12f, 2.0f}, frame);
    s.Box({0.0f, 1.94f, 0.0f}, {2.1f, 0.12f, 2.0f}, frame);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-0.95f, 0.95f}) s.Box({x, 1.0f, z}, {0.12f, 1.8f, 0.12f}, frame);
    // Runs from 1 to 5 because the corner posts stand where 0 and 6 would be. t goes from -0.67 to
    // 0.67 in steps of a third.
    for (int i = 1; i < 6; ++i) {
        float t = -1.0f + i / 3.0f;
        s.Box({t, 1.0f, -0.97f}, {0.05f, 1.8f, 0.05f}, kDark);
        s.Box({t, 1.0f, 0.97f}, {0.05f, 1.8f, 0.05f}, kDark);
        s.Box({-1.02f, 1.0f, t * 0.95f}, {0.05f, 1.8f, 0.05f}, kDark);
        s.Box({1.02f, 1.0f, t * 0.95f}, {0.05f, 1.8f, 0.05f}, kDark);
    }
    // The animal: body, head, legs.
    s.Box({0.0f, 0.85f, -0.1f}, {0.7f, 0.6f, 1.2f}, animal);
    s.Box({0.0f, 1.2f, 0.65f}, {0.4f, 0.4f, 0.45f}, animal);
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.5f, 0.3f}) s.Box({x, 0.35f, z}, {0.14f, 0.5f, 0.14f}, animal * 0.7f);
    return s.Done();
}

// A prison cage: steel bars on a base, 2.2 x 2.0 x 2.6.
Mesh* PrisonCageMesh() {
    Shape s;
    const Vec4 bars(0.3f, 0.32f, 0.35f, 1.0f);
    s.Box({0.0f, 0.08f, 0.0f}, {2.2f, 0.16f, 2.6f}, kDark);
    s.Box({0.0f, 1.95f, 0.0f}, {2.2f, 0.1f, 2.6f}, bars);
    // Both ends are included here, since this cage has no corner posts: nine bars a side from
    // -1.25 to 1.25.
    for (int i = 0; i <= 8; ++i) {
        float z = -1.25f + 2.5f * i / 8.0f;
        s.Box({-1.07f, 1.0f, z}, {0.06f, 1.8f, 0.06f}, bars);
        s.Box({1.07f, 1.0f, z}, {0.06f, 1.8f, 0.06f}, bars);
    }
    for (int i = 0; i <= 6; ++i) {
        float x = -1.05f + 2.1f * i / 6.0f;
        s.Box({x, 1.0f, -1.27f}, {0.06f, 1.8f, 0.06f}, bars);
        s.Box({x, 1.0f, 1.27f}, {0.06f, 1.8f, 0.06f}, bars);
    }
    s.Box({0.0f, 0.9f, 0.0f}, {0.45f, 1.4f, 0.3f}, Vec4(0.95f, 0.5f, 0.1f, 1.0f));  // a prisoner in orange
    s.Box({0.0f, 1.75f, 0.0f}, {0.3f, 0.3f, 0.3f}, Vec4(0.8f, 0.6f, 0.45f, 1.0f));
    return s.Done();
}

// --- the trailers ---------------------------------------------------------------------

struct TrailerLook {
    // Becomes the name of an empty child of the trailer, not a text on screen.
    const char* label;
    Vec4 paint;
    float camDistance;
    float camHeight;
};

// One trailer of the vehicle package, with what the career puts on every trailer.
VehicleTemplates::TrailerParts MakeTrailer(int index, const TrailerLook& look, Transform* parent) {
    VehicleTemplates::TrailerParts p = VehicleTemplates::FlatbedTrailer(look.paint);
    GameObject* root = p.root;
    root->name = "allTrailer_Truck" + std::to_string(index);
    root->tag = "Trailer";
    // The trailer's own solid colliders carry the tag too: a ring that only the trailer
    // passes through (the truck swung wide of it) still counts the rig's pass.
    for (Collider* c : root->GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger && c->gameObject().CompareTag("Untagged")) c->gameObject().tag = "Trailer";
    root->transform().SetParent(parent, false);
    // Hidden trailers wait in a row, out of the way, until the script places one.
    root->transform().SetLocalPosition(Vec3(-300.0f + 25.0f * index, 0.0f, -1400.0f));
    Node(look.label, &root->transform(), Vec3(0.0f));

    Transform* r = &root->transform();

    auto* custom = p.attachPoint->gameObject().AddComponent<TrailerAttachCustom>();
    custom->tps_TrailerDistance = look.camDistance;
    custom->tps_TrailerHeight = look.camHeight;
    GameObject* lr = Node("trailerLR", r, Vec3(0.0f, 1.45f, 4.95f));
    root->AddComponent<TrailerLRPoint>()->trailerLR = lr;
    return p;
}

// Used for the real tankers and for the fake one, so a change to the tank keeps them alike. The
// mesh contains the deck height, hence the zero position.
void Tanker(Build& b, GameObject* root, const Vec4& body, const Vec4& stripe) {
    Visual(b, "Tanker Body", &root->transform(), Vec3(0.0f), TankMesh(body, stripe));
}

// The set-down volume of a slot (a child of it): the forklift's forks, or the load on them,
// touching it put the load into the slot. It reaches out past both sides of the deck and
// from near the ground to over the upper deck, so the forks need not be raised to use it.
GameObject* LoadingPoint(Build& b, Transform* slot, float slotHeight, float along) {
    GameObject* o = Node("LoadingPoint", slot, Vec3(0.0f));
    o->tag = "LoadingPoint";
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    const float bottom = 0.4f, top = kUpperDeck + 1.0f;
    box->center = Vec3(0.0f, (bottom + top) * 0.5f - slotHeight, 0.0f);
    box->size = Vec3(kLoadingPointWidth, top - bottom, along);
    // A glowing pad on the slot shows where the load goes.
    GameObject* pad = Node("Slot Glow", &o->transform(), Vec3(0.0f, 0.05f, 0.0f));
    pad->transform().SetLocalScale(Vec3(2.2f, 0.1f, along));
    pad->AddComponent<MeshRenderer>(b.cube, b.glow);
    return o;
}

void CarTransporter(Build& b, GameManager& gm, GameObject* root) {
    Transform* r = &root->transform();
    const float upper = kUpperDeck;
    Shape frame;
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {4.8f, 1.6f, -1.62f, -4.85f})
            frame.Box({side * 1.2f, (kDeckTop + upper) * 0.5f, z}, {0.12f, upper - kDeckTop, 0.12f}, kOrange);
        frame.Box({side * 0.72f, upper + 0.04f, 0.0f}, {0.55f, 0.08f, 9.8f}, kSteel);
        frame.Box({side * 1.2f, upper + 0.2f, 0.0f}, {0.06f, 0.06f, 9.8f}, kOrange);
    }
    for (float z : {4.8f, 1.6f, -1.62f, -4.85f}) frame.Box({0.0f, upper, z}, {2.4f, 0.1f, 0.1f}, kOrange);
    // Side skirts between the landing gear and the axles, so that nothing low (the forklift)
    // drives in under the deck.
    Shape skirts;
    for (float side : {-1.0f, 1.0f}) skirts.Box({side * 1.18f, 0.95f, -0.6f}, {0.06f, 0.8f, 3.8f}, kDark);
    Visual(b, "Upper Deck", r, Vec3(0.0f), frame.Done());
    Visual(b, "Side Skirts", r, Vec3(0.0f), skirts.Done());
    GameObject* belly = Node("Skirt Collider", r, Vec3(0.0f, 0.95f, -0.6f));
    belly->AddComponent<BoxCollider>()->size = Vec3(2.4f, 0.8f, 3.8f);

    auto* c = root->AddComponent<CarTransportTrailer>();
    // The lower deck carries its own cars; the level shows them.
    for (int k = 0; k < 3; ++k)
        c->childCars.emplace_back(
            Visual(b, "childCars" + std::to_string(k), r, Vec3(0.0f, kDeckTop, kCarSlotZ[k]), Car(b, k + 1), false));
    // The second car is solid, so the crane's load cannot pass through it.
    auto* box = c->childCars[1]->AddComponent<BoxCollider>();
    box->center = Vec3(0.0f, 0.65f, 0.0f);
    box->size = Vec3(1.62f, 1.3f, 3.1f);

    // The upper deck's slots, loaded by the forklift or at the start of a delivery, and
    // unloaded by the crane: a placeholder (the wheel chocks, hidden when a car is put
    // there) and the set-down volume.
    Shape chocks;
    for (float x : {-0.7f, 0.7f})
        for (float z : {-1.35f, 1.35f}) chocks.Box({x, 0.06f, z}, {0.3f, 0.12f, 0.15f}, kYellow);
    Mesh* chockMesh = chocks.Done();
    gm.transportTruckPos.clear();
    for (int k = 0; k < 3; ++k) {
        GameObject* slot = Node("carsPositions" + std::to_string(k), r, Vec3(0.0f, kUpperSlot, kCarSlotZ[k]));
        Visual(b, "Placeholder", &slot->transform(), Vec3(0.0f), chockMesh);
        LoadingPoint(b, &slot->transform(), kUpperSlot, 1.6f);
        c->carsPositions.emplace_back(slot);
        gm.transportTruckPos.emplace_back(&slot->transform());
    }

    // The prison-cage slots on the upper deck, shown in the prison-transfer level only.
    for (int k = 0; k < 2; ++k) {
        GameObject* slot = Node("prisonerPositions" + std::to_string(k), r, Vec3(0.0f, kUpperSlot, kCageSlotZ[k]), false);
        LoadingPoint(b, &slot->transform(), kUpperSlot, 1.8f);
        c->prisonerPositions.emplace_back(slot);
    }
    Shape wall;
    for (int i = 0; i < 4; ++i)
        wall.Box({-0.86f + 0.575f * i, 0.5f, 0.0f}, {0.55f, 0.98f, 0.3f}, i % 2 ? kTimber : kTimberDark);
    c->boxWallHurdle = Visual(b, "boxWallHurdle", r, Vec3(0.0f, kDeckTop, -4.8f), wall.Done(), false);
}

// A car waiting to be loaded: its root carries the trigger the crane's hook or the
// forklift's forks touch (tagged "LoadingCar"); its first child the car's looks and the
// hull it falls on once the crane drops it (off until then).
GameObject* LoadingCar(Build& b, const std::string& name, Transform* parent, int paint) {
    GameObject* car = Node(name, parent, Vec3(0.0f));
    car->tag = "LoadingCar";
    car->layer = career_detail::kWaitingLoadLayer;
    auto* reach = car->AddComponent<BoxCollider>();
    reach->isTrigger = true;
    reach->center = Vec3(0.0f, 0.65f, 0.0f);
    reach->size = Vec3(1.6f, 1.3f, 3.0f);
    GameObject* body = Visual(b, "Car Body", &car->transform(), Vec3(0.0f), Car(b, paint));
    auto* hull = body->AddComponent<MeshCollider>();
    hull->convex = true;
    const float w = 0.8f, l = 1.55f, cw = 0.7f;
    hull->SetMesh({{-w, 0.05f, -l}, {w, 0.05f, -l}, {w, 0.05f, l}, {-w, 0.05f, l}, {-w, 0.82f, -l}, {w, 0.82f, -l},
                   {w, 0.82f, l}, {-w, 0.82f, l}, {-cw, 1.29f, -1.1f}, {cw, 1.29f, -1.1f}, {cw, 1.29f, 0.55f},
                   {-cw, 1.29f, 0.55f}},
                  {});
    hull->SetEnabled(false);
    return car;
}

// A prison cage waiting for the forklift ("LoadingCage"): its root's box is the trigger
// the forks or the hook touch, made solid once the crane drops it.
GameObject* PrisonCage(Build& b, const std::string& name, Transform* parent, Mesh* mesh) {
    GameObject* cage = Visual(b, name, parent, Vec3(0.0f), mesh, false);
    cage->tag = "LoadingCage";
    cage->layer = career_detail::kWaitingLoadLayer;
    auto* box = cage->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vec3(0.0f, 1.0f, 0.0f);
    box->size = Vec3(2.2f, 2.0f, 2.6f);
    return cage;
}

// The loads that wait in a level for the crane or the forklift: three cars and two prison
// cages. They stand out of the way, hidden, until the scene stands them for the live
// level (StandCareerLoads) or the script puts them on the transporter.
void WaitingLoads(Build& b, GameManager& gm, Transform* parent) {
    GameObject* group = Node("Waiting Loads", parent, Vec3(60.0f, 0.0f, -1400.0f));
    gm.loadingCars.clear();
    for (int k = 0; k < 3; ++k) {
        GameObject* car = LoadingCar(b, "loadingCars" + std::to_string(k), &group->transform(), k);
        car->transform().SetLocalPosition(Vec3(5.0f * k, 0.0f, 0.0f));
        gm.loadingCars.emplace_back(car);
    }
    Mesh* cage = PrisonCageMesh();
    gm.cage1 = PrisonCage(b, "cage1", &group->transform(), cage);
    gm.cage2 = PrisonCage(b, "cage2", &group->transform(), cage);
    gm.cage2->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 6.0f));
}

void WoodTrailerLoad(Build& b, GameObject* root) {
    Transform* r = &root->transform();
    Visual(b, "Stakes", r, Vec3(0.0f), StakesMesh(1.6f));
    // The log pile of the wood-delivery level, on the front half.
    GameObject* pile = Visual(b, "woodPack", r, Vec3(0.0f, kDeckTop, 0.0f), LogPileMesh({5, 4, 3}, 0.22f, 4.6f, 2.45f),
                              false);
    root->AddComponent<TrailerNew1>()->woodPack = pile;

    // Timber bundles and their slots on the rear half.
    auto* w = root->AddComponent<WoodTrailer>();
    Mesh* bundle = TimberBundleMesh();
    const float z[3] = {-0.85f, -2.45f, -4.05f};
    for (int k = 0; k < 3; ++k) {
        Vec3 onDeck(0.0f, kDeckTop, z[k]);
        GameObject* pack = Visual(b, "woodPack" + std::to_string(k), r, onDeck, bundle, false);
        pack->layer = career_detail::kWaitingLoadLayer;
        auto* box = pack->AddComponent<BoxCollider>();
        box->center = Vec3(0.0f, 0.4f, 0.0f);
        box->size = Vec3(2.2f, 0.8f, 1.5f);
        box->isTrigger = true;
        w->woodPack.emplace_back(pack);
        w->woodPos.emplace_back(Node("woodPos" + std::to_string(k), r, onDeck));
        w->level2WoodPos.push_back(Vec3(4.5f, 0.0f, z[k]));  // on the ground beside, for the crane
        w->level5WoodPos.push_back(onDeck);                   // loaded
    }
}

void LogTrailerLoad(Build& b, GameObject* root) {
    Transform* r = &root->transform();
    Visual(b, "Stakes", r, Vec3(0.0f), StakesMesh(1.4f));
    // Logs 9.4 long about -0.05 fill the deck from -4.75 to 4.65. Unlike the wood trailer's loads,
    // they are shown from the start.
    Visual(b, "Wood Logs", r, Vec3(0.0f, kDeckTop, 0.0f), LogPileMesh({4, 3, 2}, 0.26f, 9.4f, -0.05f));
}

// One trailer carries two jobs: EPollTrailer works with the pipes in front and AnimalTrailer with
// the cages behind. Each half must stay on its side of z 0.
void PipeAndAnimalLoad(Build& b, GameObject* root) {
    Transform* r = &root->transform();
    // Pipes on timber sleepers, on the front half.
    Shape pipes;
    const Vec4 pipe(0.36f, 0.46f, 0.56f, 1.0f);
    for (float z : {0.7f, 4.2f}) pipes.Box({0.0f, 0.08f, z}, {2.3f, 0.16f, 0.25f}, kTimberDark);
    const float pr = 0.27f;
    for (int i = 0; i < 4; ++i) {
        Vec3 c((i - 1.5f) * 2.0f * pr, 0.16f + pr, 2.45f);
        // The dark inner cylinder is 0.02 longer, so it shows as a 0.01 disc at each end and looks
        // like the pipe's opening.
        pipes.Cyl(c, pr, 4.8f, 2, pipe, 12).Cyl(c, pr * 0.8f, 4.82f, 2, kDark, 12);
    }
    for (int i = 0; i < 3; ++i) {
        // 2.73 radii are one for the lower pipe's centre and 1.73 for the step up to a nested row.
        // The three centres lie over the gaps between the four below.
        Vec3 c((i - 1.0f) * 2.0f * pr, 0.16f + pr * 2.73f, 2.45f);
        pipes.Cyl(c, pr, 4.8f, 2, pipe, 12).Cyl(c, pr * 0.8f, 4.82f, 2, kDark, 12);
    }
    for (float z : {1.3f, 3.6f}) pipes.Box({0.0f, 0.16f + pr * 3.9f, z}, {2.2f, 0.04f, 0.06f}, kOrange);
    auto* e = root->AddComponent<EPollTrailer>();
    e->ePoll = Visual(b, "ePoll", r, Vec3(0.0f, kDeckTop, 0.0f), pipes.Done());
    e->level2Pos = &Node("level2Pos", r, Vec3(4.5f, 0.0f, 2.45f))->transform();
    // On the ground, 4 behind the rear edge at -5, and hidden until it is wanted.
    e->loadingPoint = Node("loadingPoint", r, Vec3(0.0f, 0.0f, -9.0f), false);

    // The rear half: low side gates, the ramp door and the cage slots.
    Shape gates;
    for (float side : {-1.0f, 1.0f}) {
        gates.Box({side * 1.2f, kDeckTop + 0.5f, -2.5f}, {0.06f, 1.0f, 5.0f}, kSteel);
        for (float z : {-0.05f, -2.5f, -4.95f}) gates.Box({side * 1.2f, kDeckTop + 0.55f, z}, {0.1f, 1.1f, 0.1f}, kDark);
    }
    Visual(b, "Side Gates", r, Vec3(0.0f), gates.Done());
    auto* a = root->AddComponent<AnimalTrailer>();
    // The node is the hinge: it sits at deck height and the ramp extends upwards from it, so
    // turning the node swings the ramp about its lower edge. With 2.4 of length and a deck at
    // 1.725, the tip meets level ground about 46 degrees below horizontal.
    GameObject* door = Node("backDoor", r, Vec3(0.0f, kDeckTop, -5.02f));
    Shape ramp;
    // Tall enough to close over the cages and, let down, to reach near the ground as a ramp.
    ramp.Box({0.0f, 1.2f, 0.0f}, {2.4f, 2.4f, 0.08f}, kSteel);
    for (int i = 0; i < 7; ++i) ramp.Box({0.0f, 0.2f + 0.33f * i, 0.05f}, {2.3f, 0.05f, 0.04f}, kDark);
    Visual(b, "Ramp", &door->transform(), Vec3(0.0f), ramp.Done());
    a->backDoor = door;

    // Hidden as a group, so both guide walls start and stop blocking together.
    GameObject* guides = Node("animalsLoadingColliders_Parent", r, Vec3(0.0f, 0.0f, -8.0f), false);
    for (float side : {-1.0f, 1.0f}) {
        auto* g = Node(side < 0 ? "Guide Left" : "Guide Right", &guides->transform(), Vec3(side * 1.5f, 0.5f, 0.0f))
                      ->AddComponent<BoxCollider>();
        // The walls stand on the ground from z -6 to -10, with 2.8 between their inner faces for
        // cages 2.1 wide.
        g->size = Vec3(0.2f, 1.0f, 4.0f);
    }
    a->animalsLoadingColliders_Parent = guides;

    const Vec4 animals[2] = {{0.55f, 0.35f, 0.2f, 1.0f}, {0.85f, 0.8f, 0.7f, 1.0f}};
    // Cages are 2.0 deep, so they fill -2.25 to -0.25 and -4.7 to -2.7, inside the gates with room
    // between them.
    const float slotZ[2] = {-1.25f, -3.7f};
    for (int k = 0; k < 2; ++k) {
        a->animalCagePos.emplace_back(&Node("animalCagePos" + std::to_string(k), r, Vec3(0.0f, kDeckTop, slotZ[k]))->transform());
        // Cages wait beside the trailer until a level loads them.
        a->animalAllCages.emplace_back(Visual(b, "animalAllCages" + std::to_string(k), r, Vec3(-4.5f, 0.0f, slotZ[k]),
                                              AnimalCageMesh(animals[k]), false));
    }
}

// The display-only tanker of the filling point: the tanker's looks without physics.
GameObject* FakeTanker(Build& b, Transform* parent) {
    // Starts hidden at its parent's origin. PlaceOilFillingPoint moves that parent, so this local
    // position has to stay zero for the kingpin sum to hold.
    GameObject* fake = Node("oilTrailerFake", parent, Vec3(0.0f), false);
    Shape chassis;
    // The slab's top is 1.6 + 0.125 = 1.725, the same as kDeckTop, so the tank built for the
    // flatbed fits here too.
    chassis.Box({0.0f, 1.6f, 0.0f}, {2.5f, 0.25f, 10.0f}, kDark);
    chassis.Box({0.0f, 1.35f, 0.0f}, {1.2f, 0.3f, 9.8f}, kDark);
    for (float x : {-0.8f, 0.8f}) chassis.Box({x, 0.8f, kLegsZ}, {0.15f, 1.2f, 0.15f}, kDark);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-3.0f, -4.3f}) chassis.Cyl({x, 0.52f, z}, 0.52f, 0.54f, 0, kTyre, 14);
    chassis.Box({0.0f, 1.2f, -3.65f}, {2.6f, 0.05f, 2.6f}, kDark);
    Visual(b, "Chassis", &fake->transform(), Vec3(0.0f), chassis.Done());
    // The same colours as trailer 7 in BuildCareerTrailers; change both together or the fake no
    // longer matches it.
    Tanker(b, fake, Vec4(0.82f, 0.84f, 0.86f, 1.0f), Vec4(0.8f, 0.1f, 0.1f, 1.0f));
    return fake;
}

// The filling pipe over the tanker's middle filler: "oilYes" lowers it and pours.
Animator* FillingPipe(Build& b, Transform* parent) {
    // The gantry shares its origin with the fake tanker. The post stands at x 2.3, clear of the
    // tank, and the arm reaches over the filler at x 0, z -0.2.
    GameObject* gantry = Node("Oil Filling Gantry", parent, Vec3(0.0f));
    Shape s;
    s.Box({2.3f, 2.9f, -0.2f}, {0.3f, 5.8f, 0.3f}, kYellow);
    s.Box({1.1f, 5.7f, -0.2f}, {2.7f, 0.25f, 0.25f}, kYellow);
    s.Box({2.3f, 0.1f, -0.2f}, {0.9f, 0.2f, 0.9f}, kDark);
    Visual(b, "Gantry", &gantry->transform(), Vec3(0.0f), s.Done());

    GameObject* animObject = Node("oilSmallPipeAnim", &gantry->transform(), Vec3(0.0f, 5.6f, -0.2f));
    Shape pipe;
    pipe.Cyl({0.0f, -0.5f, 0.0f}, 0.12f, 1.0f, 1, kDark, 10);
    pipe.Cyl({0.0f, -1.0f, 0.0f}, 0.18f, 0.12f, 1, kSteel, 10);
    Visual(b, "Pipe", &animObject->transform(), Vec3(0.0f), pipe.Done());
    Shape oil;
    oil.Cyl({0.0f, -0.35f, 0.0f}, 0.07f, 0.7f, 1, Vec4(0.05f, 0.04f, 0.02f, 1.0f), 8);
    Visual(b, "Oil Stream", &animObject->transform(), Vec3(0.0f, -1.0f, 0.0f), oil.Done(), false);

    // The animator sits on the parent of Pipe and Oil Stream, and the tracks below find those
    // children by name. Renaming a child without its tracks breaks the link.
    auto* anim = animObject->AddComponent<Animator>();
    anim->AddBool("oilYes", false);
    // Lowered by 0.55, the nozzle's end is at 5.6 - 0.55 - 1.06 = 3.99, a little inside the
    // filler, whose top is at about 4.14.
    const Vec3 up(0.0f), down(0.0f, -0.55f, 0.0f);
    AnimatorState& idle = anim->AddState("Idle", 0.6f);
    // Each state is filled in before the next one is added, so no state reference is held across
    // an AddState call.
    idle.LocalPosition("Pipe").Key(0.0f, up);
    idle.Active("Oil Stream").Key(0.0f, false);
    AnimatorState& pour = anim->AddState("Pouring", 0.8f);
    pour.MoveLocal("Pipe", up, down, Ease::OutQuad);
    // The stream travels the same 0.55 as the pipe. It has no easing of its own, but it is hidden
    // until 0.8, when both have arrived.
    pour.LocalPosition("Oil Stream").Key(0.0f, Vec3(0.0f, -1.0f, 0.0f)).Key(0.8f, Vec3(0.0f, -1.55f, 0.0f));
    pour.Active("Oil Stream").Key(0.0f, false).Key(0.8f, true);
    // The two transitions mirror each other, so setting oilYes to false raises the pipe and hides
    // the stream again.
    anim->AddTransition("Idle", "Pouring").When("oilYes", true);
    anim->AddTransition("Pouring", "Idle").When("oilYes", false);
    return anim;
}

}  // namespace

// Moves the filling point so that the fake tanker sits coupled to a truck at truckPose, and does
// nothing if there is no fake or it has no parent. The offset is -2 - 4 = -6 along the truck's own
// z. For an unturned truck at z 50 the point goes to 44, which puts the kingpin at 48, right on
// the fifth wheel.
void PlaceOilFillingPoint(GameManager& gm, const Transform& truckPose) {
    if (!gm.oilTrailerFake) return;
    // The parent is moved, not the fake, so that the gantry and its pipe come along.
    Transform* point = gm.oilTrailerFake->transform().parent();
    if (!point) return;
    Quat q = truckPose.rotation();
    // The fake's kingpin on the fifth wheel of the truck standing at the pose.
    point->SetPositionAndRotation(truckPose.position() + q * Vec3(0.0f, 0.0f, kTruckCouplingZ - kKingpinZ), q);
}

std::vector<GameObject*> BuildCareerTrailers(GameManager& gm, Transform* parent) {
    Build b;
    const TrailerLook looks[kTrailerCount] = {
        {"Flatbed", {0.25f, 0.45f, 0.75f, 1.0f}, 18.0f, 6.0f},
        {"Flatbed", {0.7f, 0.2f, 0.15f, 1.0f}, 18.0f, 6.0f},
        {"Flatbed", {0.2f, 0.55f, 0.3f, 1.0f}, 18.0f, 6.0f},
        {"Flatbed", {0.8f, 0.6f, 0.15f, 1.0f}, 18.0f, 6.0f},
        {"Car Transporter", {0.3f, 0.32f, 0.36f, 1.0f}, 21.0f, 8.0f},
        {"Flatbed", {0.5f, 0.5f, 0.55f, 1.0f}, 18.0f, 6.0f},
        {"Flatbed", {0.45f, 0.25f, 0.6f, 1.0f}, 18.0f, 6.0f},
        {"Oil Tanker", {0.2f, 0.2f, 0.22f, 1.0f}, 20.0f, 7.0f},
        {"Wood Trailer", {0.35f, 0.25f, 0.15f, 1.0f}, 19.0f, 6.5f},
        {"Pipe Trailer", {0.15f, 0.35f, 0.55f, 1.0f}, 19.0f, 6.5f},
        {"Desert Oil Tanker", {0.3f, 0.22f, 0.15f, 1.0f}, 20.0f, 7.0f},
        {"Log Trailer", {0.25f, 0.3f, 0.2f, 1.0f}, 19.0f, 6.5f},
    };
    GameObject* group = Node("Career Trailers", parent, Vec3(0.0f));
    Transform* g = &group->transform();
    std::vector<GameObject*> out;
    gm.allTrailer_Truck.clear();
    for (int i = 0; i < kTrailerCount; ++i) {
        VehicleTemplates::TrailerParts p = MakeTrailer(i, looks[i], g);
        GameObject* root = p.root;
        switch (i) {
            case 4:
                CarTransporter(b, gm, root);
                break;
            case 7:
                Tanker(b, root, Vec4(0.82f, 0.84f, 0.86f, 1.0f), Vec4(0.8f, 0.1f, 0.1f, 1.0f));
                break;
            case 8:
                WoodTrailerLoad(b, root);
                break;
            case 9:
                PipeAndAnimalLoad(b, root);
                break;
            case 10:
                Tanker(b, root, Vec4(0.88f, 0.66f, 0.36f, 1.0f), Vec4(0.45f, 0.25f, 0.1f, 1.0f));
                root->AddComponent<DessertOilTrailer>()->trailerAttachPoint = &p.attachPoint->gameObject();
                break;
            case 11:
                LogTrailerLoad(b, root);
                break;
            default:
                break;
        }
        root->SetActive(false);
        gm.allTrailer_Truck.emplace_back(root);
        out.push_back(root);
    }

    WaitingLoads(b, gm, parent);

    // The filling point waits out of the way, beside the hidden trailers, until it is placed.
    GameObject* fillingPoint = Node("Oil Filling Point", parent, Vec3(40.0f, 0.0f, -1400.0f));
    gm.oilTrailerFake = FakeTanker(b, &fillingPoint->transform());
    gm.oilSmallPipeAnim = FillingPipe(b, &fillingPoint->transform());
    // City level index 1 fills the tanker with the truck at child 1 of its first point.
    if (gm.cityLevels.size() > 1 && gm.cityLevels[1] && gm.cityLevels[1]->childCount() > 0) {
        Transform* first = gm.cityLevels[1]->GetChild(0);
        if (first->childCount() > 1) PlaceOilFillingPoint(gm, *first->GetChild(1));
    }
    return out;
}

}  // namespace haulage

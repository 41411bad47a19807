/*
 * Generates the truck's paint and rim textures, its two shared materials and the add-on part
 * meshes in code, then fits them to a truck. Textures and shared materials are made on first
 * request and kept in one static cache, so later calls return the same objects. Dress runs the
 * whole path: it swaps in the shared materials, builds the parts under a holder object and hands
 * their lists to a TruckGameplayCustomized, whose Start picks those shown. A list position is the
 * item's index throughout, so builders, names and selection must keep one order.
 */
#include "game/frontend/TruckLooks.h"

#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Texture2D.h"
#include "game/frontend/TruckGameplayCustomized.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace haulage {

namespace {

// --- Textures ----------------------------------------------------------------------------
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// Byte clamps each channel to 0 to 1, so shading may push a colour past full: 0.98 times 1.10 is
// stored as 255 and does not wrap round.
void Put(Texture2D& t, int x, int y, Vec3 c) { t.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b)); }
// Repeatable noise from 0 to 1: the same pixel and seed give the same value, so a rebuilt texture
// looks the same. The sums are unsigned because they overflow, which wraps by definition there but
// is undefined for signed integers.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

constexpr int kSize = 64;

// Paint i: a colour and a pattern drawn over it (u across, v down the texture).
std::unique_ptr<Texture2D> MakePaint(int index) {
    auto t = std::make_unique<Texture2D>(kSize, kSize, "Paint " + std::to_string(index));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampled at the pixel's centre: x 0 gives u 0.008 and x 63 gives 0.992.
            const float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
            Vec3 c;
            switch (index) {
                // An index without a pattern of its own is painted red, so a new paint needs a
                // case here as well as a higher paintCount and a name.
                default:
                case 0: c = {0.82f, 0.12f, 0.08f}; break;  // factory red
                case 1: c = {0.10f, 0.36f, 0.85f}; break;  // ocean blue
                case 2:                                    // yellow with twin racing stripes
                    // The stripes cover u 0.34 to 0.46 and 0.54 to 0.66, with a yellow gap of 0.08
                    // between them.
                    c = (std::abs(u - 0.40f) < 0.06f || std::abs(u - 0.60f) < 0.06f) ? Vec3(0.08f) : Vec3(0.98f, 0.76f, 0.08f);
                    break;
                case 3: {  // forest camouflage
                    // The sum of two sines lies between -2 and 2 and is cut into three tones at
                    // 0.6 and -0.4. The sine nested inside the first one bends its bands into
                    // patches.
                    const float n = std::sin(u * 17.0f + std::sin(v * 9.0f) * 2.0f) + std::sin(v * 13.0f + u * 5.0f);
                    c = n > 0.6f ? Vec3(0.10f, 0.18f, 0.08f) : n > -0.4f ? Vec3(0.28f, 0.40f, 0.16f) : Vec3(0.48f, 0.42f, 0.26f);
                    break;
                }
                case 4:  // white and orange chequers
                    // Integer division groups pixels into squares of 8: pixel (8, 0) gives 1 + 0,
                    // odd and orange; pixel (8, 8) gives 1 + 1, even and white.
                    c = ((x / 8 + y / 8) % 2 == 0) ? Vec3(0.95f) : Vec3(1.0f, 0.50f, 0.05f);
                    break;
                case 5: {  // black with flames licking up from the bottom
                    // The flame's edge wavers between v 0.27 and 0.83. As v runs down, larger
                    // values are below the edge and burn; green falls from 0.65 at v 0.4 to 0.35
                    // at v 1, so the tips are yellower than the base.
                    const float flame = 0.55f + 0.18f * std::sin(u * 31.0f) + 0.10f * std::sin(u * 67.0f);
                    c = v > flame ? Vec3(1.0f, 0.35f + 0.5f * (1.0f - v), 0.02f) : Vec3(0.06f, 0.06f, 0.07f);
                    break;
                }
            }
            // Brightness falls from about 1.1 at the top to 0.9 at the bottom, with grain of up to
            // 0.025 either way. The paint index seeds the grain.
            const float sheen = 1.10f - 0.20f * v + (Hash(x, y, index) - 0.5f) * 0.05f;
            Put(*t, x, y, c * sheen);
        }
    return t;
}

// Rim i: a colour with spokes, so a turning wheel shows it.
std::unique_ptr<Texture2D> MakeRim(int index) {
    // The order must match the names in RimName. A higher rimCount without more colours here would
    // still compile.
    static const std::array<Vec3, TruckLooks::rimCount> colours{{{0.72f, 0.72f, 0.75f},
                                                                  {0.95f, 0.75f, 0.20f},
                                                                  {0.08f, 0.08f, 0.09f},
                                                                  {0.85f, 0.10f, 0.10f},
                                                                  {0.15f, 0.40f, 0.95f},
                                                                  {0.92f, 0.92f, 0.95f},
                                                                  {0.20f, 0.75f, 0.25f},
                                                                  {1.00f, 0.50f, 0.05f},
                                                                  {0.55f, 0.20f, 0.80f},
                                                                  {0.20f, 0.85f, 0.85f}}};
    auto t = std::make_unique<Texture2D>(kSize, kSize, "Rim " + std::to_string(index));
    // Gives 5 to 8 spokes: rim 3 has 8 and rim 4 starts again at 5. A whole number ends the last
    // period exactly at the texture's edge, so no spoke is cut where the texture repeats.
    const int spokes = 5 + index % 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize;
            // The first 35% of each period is spoke. With 5 spokes a period is 0.2 of u, so the
            // first spoke covers u 0 to 0.07; v plays no part, which makes the spokes straight
            // stripes down the texture.
            const bool spoke = std::fmod(u * spokes, 1.0f) < 0.35f;
            Vec3 c = colours[static_cast<std::size_t>(index)] * (spoke ? 1.15f : 0.55f);
            Put(*t, x, y, c);
        }
    return t;
}

// An empty slot means not made yet. Each accessor fills its own slot, so asking for one paint does
// not build the rest.
struct Shared {
    Ref<Material> body, rim;
    std::array<Ref<Texture2D>, TruckLooks::paintCount> paints;
    std::array<Ref<Texture2D>, TruckLooks::rimCount> rims;
};
// The static is constructed on the first call, so even a caller running during program start-up
// finds it ready.
Shared& Cache() {
    static Shared s;
    return s;
}

// --- Part meshes ---------------------------------------------------------------------------
Mat4 At(const Vec3& p, const Vec3& scale = Vec3(1.0f), const Quat& r = Quat(1, 0, 0, 0)) {
    // Reads right to left: a point is scaled, then turned, then moved. Scale therefore acts along
    // the mesh's own axes, and neither scale nor turn shifts the position p.
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), scale);
}

// Uses Assets::Create and not the persistent form that the paint and rim materials use, so each
// BuildParts call makes its own set.
Material* Lit(const Vec4& c, float gloss, const char* name) {
    auto* m = Assets::Create<Material>(ShaderKind::Lit, c, nullptr, name);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The materials and meshes common to the parts of one BuildParts call. BuildParts fills it by
// position, so swapping two materials here still compiles but recolours the parts.
struct Kit {
    Material* chrome;
    Material* black;
    Material* lamp;
    Material* orange;
    // Unit-sized shapes, so the scale given to At reads directly as the size: a post scaled 0.18,
    // 2.6, 0.18 is 0.18 across and 2.6 tall. The Kit owns them, and they end with the BuildParts
    // call.
    std::unique_ptr<Mesh> box, bar, post;
};

GameObject* PartObject(const std::string& name, Transform* parent, MeshBuilder& b, std::vector<Material*> mats) {
    GameObject* o = GameObject::Create(name, parent);
    // Without materials the object stays bare: it can be switched on and off like the other items
    // while drawing nothing.
    if (!mats.empty()) {
        auto* mesh = Assets::Create<Mesh>(name);
        b.WriteTo(*mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        // Order matters: the number passed to Append picks the material at that position in this
        // list.
        for (Material* m : mats) r->materials.emplace_back(m);
    }
    return o;
}

// Fronts, at the bumper (z 3.4 to 3.8).
GameObject* Front(int i, Transform* parent, Kit& k) {
    MeshBuilder b;
    const std::string name = "Front" + std::to_string(i);
    switch (i) {
        case 1:  // chrome bull bar: two hoops and a cross tube
            for (float x : {-0.7f, 0.7f}) {
                b.Append(*k.bar, At({x, 1.05f, 3.72f}, {0.10f, 0.9f, 0.10f}));
                b.Append(*k.bar, At({x, 1.50f, 3.62f}, {0.10f, 0.10f, 0.30f}));
            }
            b.Append(*k.bar, At({0.0f, 1.05f, 3.76f}, {1.7f, 0.10f, 0.10f}));
            b.Append(*k.bar, At({0.0f, 0.72f, 3.70f}, {2.2f, 0.12f, 0.12f}));
            return PartObject(name, parent, b, {k.chrome});
        case 2:  // heavy black push bar
            b.Append(*k.box, At({0.0f, 0.80f, 3.70f}, {2.4f, 0.55f, 0.30f}));
            for (float x : {-0.9f, 0.0f, 0.9f}) b.Append(*k.box, At({x, 1.25f, 3.66f}, {0.18f, 0.5f, 0.18f}));
            return PartObject(name, parent, b, {k.black});
        case 3:  // four spot lamps on a bar across the bumper
            // Group 0 is the bar and group 1 the lamps, following the order of chrome and lamp in
            // the return below.
            b.Append(*k.box, At({0.0f, 0.98f, 3.64f}, {2.0f, 0.08f, 0.08f}), 0);
            for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) b.Append(*k.box, At({x, 1.12f, 3.68f}, {0.30f, 0.26f, 0.14f}), 1);
            return PartObject(name, parent, b, {k.chrome, k.lamp});
        // The braces are needed: without them the jump to default would cross the initialisation
        // of blade, which does not compile.
        case 4: {  // snow plough: an orange blade ahead of the bumper
            auto blade = ProceduralMesh::Wedge(Vec3(2.8f, 0.9f, 0.6f));
            b.Append(*blade, At({0.0f, 0.45f, 4.05f}), 0);
            for (float x : {-0.6f, 0.6f}) b.Append(*k.box, At({x, 0.75f, 3.65f}, {0.12f, 0.12f, 0.5f}), 1);
            return PartObject(name, parent, b, {k.orange, k.black});
        }
        // Item 0 lands here, and so would a new index that has no case yet. The empty object keeps
        // the list positions equal to the item indices.
        default: return PartObject(name, parent, b, {});  // stock
    }
}

// Props, behind and beside the cab.
GameObject* Prop(int i, Transform* parent, Kit& k) {
    MeshBuilder b;
    const std::string name = "Prop" + std::to_string(i);
    switch (i) {
        case 1:  // twin chrome exhaust stacks
            for (float x : {-1.0f, 1.0f}) b.Append(*k.post, At({x, 2.9f, 1.58f}, {0.18f, 2.6f, 0.18f}));
            return PartObject(name, parent, b, {k.chrome});
        case 2:  // air horns on the roof
            for (float x : {-0.5f, 0.5f}) {
                auto horn = ProceduralMesh::Cone(0.12f, 0.8f, 10);
                // A quarter turn about the right axis lays the cone's y axis along the truck's
                // length. At turns before it moves, so the horn turns in place and does not swing
                // about the truck's origin.
                b.Append(*horn, At({x, 3.3f, 2.6f}, Vec3(1.0f), AngleAxis(90.0f, kRight)));
            }
            return PartObject(name, parent, b, {k.chrome});
        case 3:  // side skirts under the cab doors
            for (float x : {-1.2f, 1.2f}) b.Append(*k.box, At({x, 0.75f, 2.6f}, {0.08f, 0.5f, 1.5f}));
            return PartObject(name, parent, b, {k.chrome});
        case 4:  // orange mud flaps behind the wheels
            // Two z values by two x values put four flaps into one mesh.
            for (float z : {1.55f, -2.6f})
                for (float x : {-1.05f, 1.05f}) b.Append(*k.box, At({x, 0.55f, z}, {0.42f, 0.7f, 0.04f}));
            return PartObject(name, parent, b, {k.orange});
        case 5:  // a row of amber marker lamps along each side of the cab
            for (float x : {-1.17f, 1.17f})
                for (float z : {1.95f, 2.35f, 2.75f, 3.15f}) b.Append(*k.box, At({x, 2.05f, z}, {0.06f, 0.12f, 0.18f}));
            // These lamps use the lit orange material, not the unlit one of the spot lamps and
            // light bar, so the scene's light shades them.
            return PartObject(name, parent, b, {k.orange});
        default: return PartObject(name, parent, b, {});
    }
}

// Tops, on the cab roof.
GameObject* Top(int i, Transform* parent, Kit& k) {
    MeshBuilder b;
    const std::string name = "Top" + std::to_string(i);
    switch (i) {
        case 1:  // a light bar of five lamps above the windscreen
            b.Append(*k.box, At({0.0f, 3.26f, 3.15f}, {2.1f, 0.12f, 0.16f}), 0);
            // Lamps 0.28 wide set 0.4 apart leave gaps of 0.12. Group 1 is the lamp material,
            // second in the list below.
            for (float x : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) b.Append(*k.box, At({x, 3.40f, 3.2f}, {0.28f, 0.22f, 0.14f}), 1);
            return PartObject(name, parent, b, {k.black, k.lamp});
        case 2:  // a roof rack with a load box
            b.Append(*k.box, At({0.0f, 3.78f, 2.4f}, {2.0f, 0.08f, 1.3f}), 0);
            b.Append(*k.box, At({0.0f, 4.0f, 2.4f}, {1.5f, 0.4f, 0.9f}), 1);
            return PartObject(name, parent, b, {k.chrome, k.black});
        case 3:  // a sun visor and two orange beacons
            b.Append(*k.box, At({0.0f, 3.18f, 3.42f}, {2.2f, 0.08f, 0.42f}), 0);
            for (float x : {-0.8f, 0.8f}) b.Append(*k.post, At({x, 3.82f, 2.4f}, {0.3f, 0.3f, 0.3f}), 1);
            return PartObject(name, parent, b, {k.black, k.orange});
        default: return PartObject(name, parent, b, {});
    }
}

}  // namespace

// The first call makes the material with paint 0. Later calls return it as it stands, so a texture
// put on it shows on every renderer that holds it and is not reset here.
Material* TruckLooks::BodyMaterial() {
    Shared& s = Cache();
    if (!s.body) {
        s.body = Assets::CreatePersistent<Material>(ShaderKind::Lit, Vec4(1.0f), PaintTexture(0), "Truck Paint (shared)");
        s.body->SetFloat("_Glossiness", 0.55f);
    }
    return s.body;
}

// Works as BodyMaterial does, starting with rim 0.
Material* TruckLooks::RimMaterial() {
    Shared& s = Cache();
    if (!s.rim) {
        s.rim = Assets::CreatePersistent<Material>(ShaderKind::Lit, Vec4(1.0f), RimTexture(0), "Rim (shared)");
        s.rim->SetFloat("_Glossiness", 0.6f);
    }
    return s.rim;
}

// An index outside 0 to 5 gives null. The test must come first: the array's [] checks nothing, and
// a negative index would become a huge one in the cast.
Texture2D* TruckLooks::PaintTexture(int index) {
    if (index < 0 || index >= paintCount) return nullptr;
    auto& t = Cache().paints[static_cast<std::size_t>(index)];
    if (!t) t = Assets::AdoptPersistent(MakePaint(index));
    return t;
}

// Null outside 0 to 9. MakeRim reads its colour table unchecked and relies on this test.
Texture2D* TruckLooks::RimTexture(int index) {
    if (index < 0 || index >= rimCount) return nullptr;
    auto& t = Cache().rims[static_cast<std::size_t>(index)];
    if (!t) t = Assets::AdoptPersistent(MakeRim(index));
    return t;
}

// In index order. The first call draws every paint not yet asked for, up to six textures of 64 by
// 64 pixels in one go.
std::vector<Texture2D*> TruckLooks::PaintTextures() {
    std::vector<Texture2D*> out;
    for (int i = 0; i < paintCount; ++i) out.push_back(PaintTexture(i));
    return out;
}

std::vector<Texture2D*> TruckLooks::RimTextures() {
    std::vector<Texture2D*> out;
    for (int i = 0; i < rimCount; ++i) out.push_back(RimTexture(i));
    return out;
}

namespace {
// An index out of range gives an empty name. The count must not exceed the array's length.
std::string NameOf(const char* const* names, int count, int index) { return index >= 0 && index < count ? names[index] : ""; }
}  // namespace

std::string TruckLooks::PaintName(int i) {
    // A higher paintCount without a new name leaves a null pointer at the end, which must not be
    // turned into a std::string. The other name lists follow the same rule.
    static const char* n[paintCount] = {"FACTORY RED", "OCEAN BLUE", "RACING STRIPES", "CAMO", "CHEQUERS", "FLAMES"};
    return NameOf(n, paintCount, i);
}
std::string TruckLooks::RimName(int i) {
    static const char* n[rimCount] = {"STEEL", "GOLD", "BLACK", "RED", "BLUE", "CHROME", "GREEN", "ORANGE", "PURPLE", "TEAL"};
    return NameOf(n, rimCount, i);
}
std::string TruckLooks::FrontName(int i) {
    // In the order of the cases in Front; the prop and top names follow Prop and Top likewise.
    static const char* n[frontCount] = {"STOCK", "BULL BAR", "PUSH BAR", "SPOT LAMPS", "SNOW PLOUGH"};
    return NameOf(n, frontCount, i);
}
std::string TruckLooks::PropName(int i) {
    static const char* n[propCount] = {"NONE", "STACKS", "AIR HORNS", "SIDE SKIRTS", "MUD FLAPS", "MARKER LAMPS"};
    return NameOf(n, propCount, i);
}
std::string TruckLooks::TopName(int i) {
    static const char* n[topCount] = {"NONE", "LIGHT BAR", "ROOF RACK", "BEACONS"};
    return NameOf(n, topCount, i);
}

void TruckLooks::UseSharedMaterials(GameObject* truck) {
    if (!truck) return;
    for (MeshRenderer* r : truck->GetComponentsInChildren<MeshRenderer>(true))
        for (auto& m : r->materials) {
            // An empty slot must be skipped because its name is read next.
            if (!m) continue;
            // Matches the exact names on the truck, so renaming those materials would quietly
            // leave them unshared. The shared ones end in "(shared)", so a second pass changes
            // nothing. As m is a reference, the assignment replaces the renderer's own slot.
            if (m->name == "Truck Paint") m = BodyMaterial();
            else if (m->name == "Rim") m = RimMaterial();
        }
}

TruckLooks::Parts TruckLooks::BuildParts(Transform* parent) {
    Kit k{Lit(Vec4(0.80f, 0.81f, 0.84f, 1.0f), 0.85f, "Part Chrome"), Lit(Vec4(0.07f, 0.07f, 0.08f, 1.0f), 0.3f, "Part Black"),
          Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.97f, 0.85f, 1.0f), nullptr, "Part Lamp"),
          Lit(Vec4(1.0f, 0.48f, 0.05f, 1.0f), 0.4f, "Part Orange"), ProceduralMesh::Box(Vec3(1.0f)),
          ProceduralMesh::Box(Vec3(1.0f)), ProceduralMesh::Cylinder(0.5f, 1.0f, 10, kUp, true)};
    Parts p;
    // Built in index order, so position i in each list is item i.
    for (int i = 0; i < frontCount; ++i) p.fronts.push_back(Front(i, parent, k));
    for (int i = 0; i < propCount; ++i) p.props.push_back(Prop(i, parent, k));
    for (int i = 0; i < topCount; ++i) p.tops.push_back(Top(i, parent, k));
    // Leaves item 0 of each list active, so the truck looks stock until something selects other
    // parts.
    for (auto* list : {&p.fronts, &p.props, &p.tops})
        for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->SetActive(i == 0);
    return p;
}

// Returns null for a null truck. Each call adds another holder and component, so call it once per
// truck.
TruckGameplayCustomized* TruckLooks::Dress(GameObject* truck) {
    if (!truck) return nullptr;
    UseSharedMaterials(truck);
    GameObject* holder = GameObject::Create("TruckParts", &truck->transform());
    Parts p = BuildParts(&holder->transform());
    // The lists are filled only after the component is added, so this relies on Start running
    // later and not inside AddComponent.
    auto* c = truck->AddComponent<TruckGameplayCustomized>();
    for (GameObject* o : p.fronts) c->truckFrontGameplay.emplace_back(o);
    for (GameObject* o : p.props) c->truckPropsGameplay.emplace_back(o);
    for (GameObject* o : p.tops) c->truckTopsGameplay.emplace_back(o);
    return c;
}

}  // namespace haulage

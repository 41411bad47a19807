// What makes a drift track look like its place: the scenery pieces of its file (hangars,
// cranes, containers, houses, trees, rocks, stands, boards, runway paint), the street
// lamps of a night track with their glow, and the finish gantry over the line.
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "scenes/drift/DriftTrackBuilderParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace haulage::drift_track_detail {

namespace {

// Turns a track's list of scenery into a few large meshes, and adds the street lamps and the
// gantry at the first track point. The shape functions create no objects; they append boxes and
// small meshes to a shared Pieces, which holds a batch for each kind of surface, and BuildScenery
// writes the filled batches once the whole list is done. Lamp light is looked up once per piece,
// at its foot, and multiplied into the vertex colours. Colliders are separate plain boxes under
// their own parent, so what is seen and what is hit can differ.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

// Local to world for a piece standing at `base`, turned by `yaw`.
struct Frame {
    Vec3 base;
    float yaw;
    // x goes to the piece's right, y up and z forward. With a base of (10, 0, 5) and a direction
    // along +z, At(2, 3, 4) gives (12, 3, 9). The base is the foot of the piece, so heights count
    // from the ground.
    Vec3 At(float x, float y, float z) const {
        const Vec2 f = DriftDirectionOf(yaw);
        const Vec3 fwd(f.x, 0.0f, f.y), right(f.y, 0.0f, -f.x);
        return base + right * x + Vec3(0.0f, y, 0.0f) + fwd * z;
    }
};

// Scale acts first, then the turn, then the move, so the scale follows the piece's own axes
// whatever its yaw. Angles are in degrees.
Mat4 Pose(const Vec3& centre, float yaw, const Vec3& scale, float pitch = 0.0f, float roll = 0.0f) {
    Mat4 m = glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(Euler(pitch, yaw, roll));
    return glm::scale(m, scale);
}

// Diameter and length are both 1, so the scale given to Pose is directly the finished thickness
// and length. Made on the first call and shared after that.
const Mesh& UnitCylinderZ() {
    static std::unique_ptr<Mesh> m = ProceduralMesh::Cylinder(0.5f, 1.0f, 12, Vec3(0.0f, 0.0f, 1.0f));
    return *m;
}
const Mesh& UnitCylinderY() {
    static std::unique_ptr<Mesh> m = ProceduralMesh::Cylinder(0.5f, 1.0f, 12);
    return *m;
}
// Makes only the curved skin, without end walls or a floor.
const Mesh& HalfCylinderX() {
    // A barrel roof: half a cylinder along x, flat side down, 1 across, 0.5 high, 1 long.
    static std::unique_ptr<Mesh> m = [] {
        MeshBuilder b;
        const int segs = 10;
        for (int s = 0; s < segs; ++s) {
            // The angle runs from 0 to half a turn, from the +z edge over the top to the -z edge.
            // The first strip goes from height 0 to about 0.15.
            const float a0 = Mathf::PI * s / segs, a1 = Mathf::PI * (s + 1) / segs;
            const Vec3 p0(-0.5f, std::sin(a0) * 0.5f, std::cos(a0) * 0.5f), p1(-0.5f, std::sin(a1) * 0.5f, std::cos(a1) * 0.5f);
            b.AddQuad(p0, Vec3(0.5f, p0.y, p0.z), Vec3(0.5f, p1.y, p1.z), p1);
        }
        auto mesh = std::make_unique<Mesh>("Barrel roof");
        b.WriteTo(*mesh);
        return mesh;
    }();
    return *m;
}

// Each batch ends up as one mesh with one material, so a new shape should go to the batch whose
// surface suits it. Glass has its own batch but is written with the painted material.
struct Pieces {
    Batch painted, facade, ribbed, leaves, rock, banner, paint, glass, glow;
};

// The walls take the lower 0.7 of the height and the roof the rest: at a height of 10 they end at
// 7, and the half cylinder, 0.5 * 6 high, reaches 10.
void Hangar(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y, d = s.size.z;
    // Walls of ribbed steel, a barrel roof, a wide dark door facing the track (its -z side).
    p.ribbed.TexturedBox(f.At(0.0f, h * 0.35f, 0.0f), Vec3(w, h * 0.7f, d), s.yaw, Rgb(170, 180, 190) * light, 0.25f);
    // The extra quarter turn lays the roof's long axis along the depth, which is why depth comes
    // first in the scale and width last.
    p.painted.Append(HalfCylinderX(), Pose(f.At(0.0f, h * 0.7f, 0.0f), s.yaw + 90.0f, Vec3(d, h * 0.6f, w)),
                     Rgb(150, 160, 172) * light);
    // The door is 0.1 thick and its centre lies 0.05 outside the wall, so its back touches the
    // wall and its front stays clear of the wall's surface.
    p.painted.Box(f.At(0.0f, h * 0.3f, -d * 0.5f - 0.05f), Vec3(w * 0.75f, h * 0.6f, 0.1f), s.yaw, Rgb(55, 60, 66) * light);
    p.painted.Box(f.At(0.0f, h * 0.66f, -d * 0.5f - 0.1f), Vec3(w * 0.8f, 0.8f, 0.2f), s.yaw, Rgb(220, 90, 30) * light);
}

// The parts stack without gaps: at a height of 20 the shaft ends at 16, the glass at 18.8 and the
// roof at 19.6. Width serves for both directions, and the depth isn't read.
void Tower(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y;
    p.painted.Box(f.At(0.0f, h * 0.4f, 0.0f), Vec3(w * 0.55f, h * 0.8f, w * 0.55f), s.yaw, Rgb(225, 222, 215) * light);
    p.glass.Box(f.At(0.0f, h * 0.87f, 0.0f), Vec3(w, h * 0.14f, w), s.yaw + 45.0f, Rgb(60, 110, 140) * light);
    p.painted.Box(f.At(0.0f, h * 0.96f, 0.0f), Vec3(w * 1.15f, h * 0.04f, w * 1.15f), s.yaw + 45.0f, Rgb(200, 60, 40) * light);
}

// The nose points to +z, with the tail parts near -0.43 of the length. The body's radius follows
// from the height: a height of 10 gives 2.2, with the body's middle at 3.5.
void Plane(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float span = s.size.x, h = s.size.y, len = s.size.z;
    const Vec4 white = Rgb(236, 238, 240) * light, stripe = Rgb(30, 80, 170) * light;
    const float r = h * 0.22f;
    p.painted.Append(UnitCylinderZ(), Pose(f.At(0.0f, h * 0.35f, 0.0f), s.yaw, Vec3(r * 2.0f, r * 2.0f, len)), white);
    p.painted.Box(f.At(0.0f, h * 0.3f, len * 0.05f), Vec3(span, 0.35f, len * 0.16f), s.yaw, white);
    p.painted.Box(f.At(0.0f, h * 0.35f + r * 1.4f, -len * 0.43f), Vec3(0.3f, h * 0.45f, len * 0.12f), s.yaw, stripe);
    p.painted.Box(f.At(0.0f, h * 0.42f, -len * 0.44f), Vec3(span * 0.35f, 0.25f, len * 0.08f), s.yaw, white);
    // Slightly wider than the body, 2.05 radii against 2, so just the sides of this box stand out
    // and read as a stripe.
    p.painted.Box(f.At(0.0f, h * 0.35f, len * 0.2f), Vec3(r * 2.05f, r * 0.5f, len * 0.55f), s.yaw, stripe);
    for (float x : {-span * 0.28f, span * 0.28f})
        p.painted.Append(UnitCylinderZ(), Pose(f.At(x, h * 0.2f, len * 0.1f), s.yaw, Vec3(r * 0.9f, r * 0.9f, len * 0.14f)),
                         Rgb(120, 125, 130) * light);
}

void Tank(Pieces& p, const DriftScenery& s, const Vec4& light) {
    // The cylinder is centred on its own middle, so it is lifted by half its height. Being round,
    // it needs no yaw.
    p.painted.Append(UnitCylinderY(), Pose(s.position + Vec3(0.0f, s.size.y * 0.5f, 0.0f), 0.0f, Vec3(s.size.x, s.size.y, s.size.x)),
                     Rgb(225, 228, 230) * light);
    p.painted.Box(s.position + Vec3(0.0f, s.size.y * 0.55f, 0.0f), Vec3(s.size.x * 1.01f, 0.8f, s.size.x * 1.01f), 0.0f,
                  Rgb(200, 60, 40) * light);
}

// The four legs stand on the corners of the footprint and carry a frame at 0.7 of the height. The
// mast goes up to 1.11 of it, so the crane ends up taller than its size says.
void Crane(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y, d = s.size.z;
    const Vec4 paint = Rgb(235, 170, 30) * light;
    for (float x : {-w * 0.5f, w * 0.5f})
        for (float z : {-d * 0.5f, d * 0.5f}) p.painted.Box(f.At(x, h * 0.35f, z), Vec3(1.0f, h * 0.7f, 1.0f), s.yaw, paint);
    p.painted.Box(f.At(0.0f, h * 0.7f, 0.0f), Vec3(w + 1.0f, 1.4f, d + 1.0f), s.yaw, paint);
    // The boom reaches out over the quay towards the road and beyond.
    p.painted.Box(f.At(0.0f, h * 0.78f, -d * 0.2f), Vec3(2.0f, 1.6f, d * 3.2f), s.yaw, paint);
    p.painted.Box(f.At(0.0f, h * 0.95f, 0.0f), Vec3(1.0f, h * 0.32f, 1.0f), s.yaw, paint);
    p.glass.Box(f.At(0.0f, h * 0.66f, -d * 0.2f), Vec3(2.6f, 2.2f, 3.0f), s.yaw, Rgb(70, 100, 120) * light);
}

void Containers(Pieces& p, const DriftScenery& s, const Vec4& light, int seed) {
    static const Vec4 paints[] = {Rgb(190, 60, 40), Rgb(40, 90, 160), Rgb(30, 120, 80), Rgb(210, 160, 40),
                                  Rgb(150, 150, 155), Rgb(120, 40, 110), Rgb(200, 100, 30)};
    // Height is rounded to whole containers of 2.6, with at least one: 5 gives two, and 1 still
    // gives one.
    const int high = std::max(1, static_cast<int>(std::lround(s.size.y / 2.6f)));
    for (int k = 0; k < high; ++k) {
        // The remainder brings the index back to 0 should the hash ever give a full 1. Seed and
        // layer decide the colour, so a stack looks the same each time the track is built.
        const Vec4 c = paints[static_cast<int>(Hash01(seed, k) * 7.0f) % 7] * light;
        // The long side runs along the footprint's depth.
        p.ribbed.TexturedBox(s.position + Vec3(0.0f, 1.3f + 2.6f * k, 0.0f), Vec3(s.size.x, 2.6f, s.size.z),
                             s.yaw + (Hash01(seed, k + 7) - 0.5f) * 3.0f, c, 0.0f);
    }
}

// The walls end at 0.8 of the height and the roof fills the last fifth. Its two wedges each cover
// half the depth.
void Warehouse(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y, d = s.size.z;
    p.ribbed.TexturedBox(f.At(0.0f, h * 0.4f, 0.0f), Vec3(w, h * 0.8f, d), s.yaw, Rgb(140, 150, 160) * light, 0.2f);
    // A shallow pitched roof.
    p.painted.Append(*ProceduralMesh::Wedge(Vec3(w, h * 0.2f, d * 0.5f)), Pose(f.At(0.0f, h * 0.9f, -d * 0.25f), s.yaw, Vec3(1.0f)),
                     Rgb(110, 60, 50) * light);
    // Turned half round, so that this slope mirrors the first one.
    p.painted.Append(*ProceduralMesh::Wedge(Vec3(w, h * 0.2f, d * 0.5f)), Pose(f.At(0.0f, h * 0.9f, d * 0.25f), s.yaw + 180.0f, Vec3(1.0f)),
                     Rgb(110, 60, 50) * light);
    for (float x : {-w * 0.25f, w * 0.25f})
        p.painted.Box(f.At(x, h * 0.25f, -d * 0.5f - 0.05f), Vec3(w * 0.18f, h * 0.5f, 0.1f), s.yaw, Rgb(60, 64, 70) * light);
}

void Ship(Pieces& p, const DriftScenery& s, const Vec4& light) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y, len = s.size.z;
    p.painted.Box(f.At(0.0f, h * 0.15f, 0.0f), Vec3(w, h * 0.45f, len * 0.85f), s.yaw, Rgb(40, 50, 70) * light);
    // The wedge starts where the hull's box ends, at 0.425 of the length, and carries the bow on
    // to 0.575.
    p.painted.Append(*ProceduralMesh::Wedge(Vec3(w, h * 0.45f, len * 0.15f)),
                     Pose(f.At(0.0f, h * 0.15f, len * 0.5f), s.yaw + 180.0f, Vec3(1.0f)), Rgb(40, 50, 70) * light);
    p.painted.Box(f.At(0.0f, h * 0.4f, 0.0f), Vec3(w * 1.0f, h * 0.06f, len * 0.85f), s.yaw, Rgb(160, 40, 30) * light);
    p.painted.Box(f.At(0.0f, h * 0.7f, -len * 0.32f), Vec3(w * 0.8f, h * 0.5f, len * 0.12f), s.yaw, Rgb(235, 235, 230) * light);
    // Four loads 0.12 of the length apart and 0.1 long, which leaves narrow gaps. They start well
    // ahead of the bridge.
    for (int k = 0; k < 4; ++k)
        p.ribbed.TexturedBox(f.At(0.0f, h * 0.55f, -len * 0.12f + k * len * 0.12f), Vec3(w * 0.85f, h * 0.25f, len * 0.1f),
                             s.yaw, (k % 2 ? Rgb(190, 60, 40) : Rgb(40, 90, 160)) * light, 0.0f);
}

// The seed picks a shade between warm stone and cool grey, so neighbouring houses differ although
// they share one texture.
void Building(Pieces& p, const DriftScenery& s, const Vec4& light, int seed) {
    const Vec4 tint = glm::mix(Rgb(215, 195, 165), Rgb(150, 160, 178), Hash01(seed, 1)) * light;
    p.facade.TexturedBox(s.position + Vec3(0.0f, s.size.y * 0.5f, 0.0f), s.size, s.yaw, tint, 1.0f / 6.0f);
    // The roof slab sits on top of the given height and sticks out by 0.2 on each side; the
    // collider doesn't include it.
    p.painted.Box(s.position + Vec3(0.0f, s.size.y + 0.3f, 0.0f), Vec3(s.size.x + 0.4f, 0.6f, s.size.z + 0.4f), s.yaw,
                  Rgb(80, 78, 76) * light);
}

void Grandstand(Pieces& p, const DriftScenery& s, const Vec4& light, int seed) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y, d = s.size.z;
    const int steps = 6;
    for (int k = 0; k < steps; ++k) {
        // Steps climb from front to back, and each box stands on the ground, so there is no
        // underside to fill. With a height of 10 the first step is 1 high and the last 6.
        const float z = -d * 0.5f + d * (k + 0.5f) / steps, y = h * 0.6f * (k + 1) / steps;
        p.painted.Box(f.At(0.0f, y * 0.5f, z), Vec3(w, y, d / steps), s.yaw, Rgb(170, 170, 175) * light);
        // The crowd: a row of colour on each step.
        for (int c = 0; c < 12; ++c) {
            static const Vec4 shirts[] = {Rgb(200, 40, 40), Rgb(40, 80, 190), Rgb(240, 220, 60), Rgb(240, 240, 240), Rgb(40, 150, 70)};
            // Twelve places share 0.9 of the width, so they are 0.075 apart and the figures, a
            // fourteenth wide, don't touch. The hash gets a different number for each seat, from 0
            // to 71.
            p.painted.Box(f.At(-w * 0.45f + w * 0.9f * (c + 0.5f) / 12.0f, y + 0.4f, z), Vec3(w / 14.0f, 0.8f, 0.6f), s.yaw,
                          shirts[static_cast<int>(Hash01(seed, k * 12 + c) * 5.0f) % 5] * light);
        }
    }
    p.painted.Box(f.At(0.0f, h, d * 0.1f), Vec3(w + 1.0f, 0.3f, d * 1.1f), s.yaw, Rgb(200, 40, 40) * light);
    // Roof posts stand only at the back, where they don't cut through the crowd.
    for (float x : {-w * 0.48f, w * 0.48f}) p.painted.Box(f.At(x, h * 0.5f, d * 0.5f), Vec3(0.3f, h, 0.3f), s.yaw, Rgb(90, 90, 95) * light);
}

void Billboard(Pieces& p, const DriftScenery& s, const Vec4& light, int seed) {
    const Frame f{s.position, s.yaw};
    const float w = s.size.x, h = s.size.y;
    for (float x : {-w * 0.35f, w * 0.35f}) p.painted.Box(f.At(x, h * 0.3f, 0.2f), Vec3(0.3f, h * 0.6f, 0.3f), s.yaw, Rgb(80, 80, 85) * light);
    // Picks one of the four boards in the banner texture: a hash of 0.6 becomes 2.4, then 2, then
    // a row starting at 0.5.
    const float row = static_cast<float>(static_cast<int>(Hash01(seed, 2) * 4.0f)) / 4.0f;
    const Vec3 a = f.At(-w * 0.5f, h * 0.45f, 0.0f), b = f.At(-w * 0.5f, h, 0.0f), c = f.At(w * 0.5f, h, 0.0f), d = f.At(w * 0.5f, h * 0.45f, 0.0f);
    // The quad's lower corners get the larger v, because v grows downwards in the picture.
    // Swapping the two values would turn the writing upside down.
    p.banner.builder().AddQuad(a, b, c, d, light, 0, Vec2(0.0f, row + 0.25f), Vec2(1.0f, row));
    // The backing's front lies at z = 0.05, just behind the printed face at 0, so it can't cover
    // the print.
    p.painted.Box(f.At(0.0f, h * 0.72f, 0.15f), Vec3(w, h * 0.56f, 0.2f), s.yaw, Rgb(60, 60, 65) * light);
}

void Marking(Pieces& p, const DriftScenery& s, const Vec4& light) {
    // Lifted by 0.03 so that the paint doesn't flicker against the ground it lies on.
    const Frame f{s.position + Vec3(0.0f, 0.03f, 0.0f), s.yaw};
    const float w = s.size.x * 0.5f, d = s.size.z * 0.5f;
    // Keep the order of the corners: the paint isn't among the materials that MakeKit makes
    // double-sided, so the order decides which way the mark can be seen.
    p.paint.builder().AddQuad(f.At(-w, 0.0f, -d), f.At(-w, 0.0f, d), f.At(w, 0.0f, d), f.At(w, 0.0f, -d), light);
}

// Kinds that get one box collider round their full size. A crane isn't one of them, as such a box
// would also close the space between its legs. A new kind can be driven through until it is added
// here.
bool Solid(DriftSceneryKind k) {
    switch (k) {
        case DriftSceneryKind::Hangar:
        case DriftSceneryKind::Tower:
        case DriftSceneryKind::Tank:
        case DriftSceneryKind::Containers:
        case DriftSceneryKind::Warehouse:
        case DriftSceneryKind::Building:
        case DriftSceneryKind::Grandstand: return true;
        default: return false;
    }
}

}  // namespace

void BuildScenery(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root, Transform* solids) {
    Pieces p;
    int seed = 0;
    for (const DriftScenery& s : t.scenery) {
        // Counts each entry, including kinds that use no seed. Adding one in the middle of the
        // list therefore changes the colours of the seeded pieces after it.
        ++seed;
        // One sample serves the whole piece, so even a long building is lit evenly and doesn't
        // fade away from the lamp. Trees are drawn without it.
        const Vec4 lit = light.At(s.position);
        switch (s.kind) {
            case DriftSceneryKind::Hangar: Hangar(p, s, lit); break;
            case DriftSceneryKind::Tower: Tower(p, s, lit); break;
            case DriftSceneryKind::Plane: Plane(p, s, lit); break;
            case DriftSceneryKind::Tank: Tank(p, s, lit); break;
            case DriftSceneryKind::Crane: Crane(p, s, lit); break;
            case DriftSceneryKind::Containers: Containers(p, s, lit, seed); break;
            case DriftSceneryKind::Warehouse: Warehouse(p, s, lit); break;
            case DriftSceneryKind::Ship: Ship(p, s, lit); break;
            case DriftSceneryKind::Building: Building(p, s, lit, seed); break;
            case DriftSceneryKind::Tree:
                career_detail::Tree(p.leaves, s.position, s.size.y, s.size.x * 2.0f, 1);
                break;
            case DriftSceneryKind::Pine:
                career_detail::Tree(p.leaves, s.position, s.size.y, s.size.x * 1.6f, 0);
                break;
            case DriftSceneryKind::Rock:
                // Sinks the rock a little: with a size of 4 its middle is at 1.4 and its underside
                // at -0.6, so it looks rooted in the ground.
                Ball(p.rock, s.position + Vec3(0.0f, s.size.y * 0.35f, 0.0f), s.size * 0.5f, s.yaw, lit);
                break;
            case DriftSceneryKind::Grandstand: Grandstand(p, s, lit, seed); break;
            case DriftSceneryKind::Billboard: Billboard(p, s, lit, seed); break;
            case DriftSceneryKind::Marking: Marking(p, s, lit); break;
        }
        if (Solid(s.kind))
            SolidBox(DriftSceneryKindName(s.kind), solids, s.position + Vec3(0.0f, s.size.y * 0.5f, 0.0f), s.size, s.yaw);
    }
    Transform* parent = &GameObject::Create("Scenery", root)->transform();
    Material* glass = kit.painted;
    // Empty batches are skipped, so a track without rocks, for example, gets no empty object.
    if (!p.painted.empty()) p.painted.Write("Painted", parent, {kit.painted}, true);
    if (!p.facade.empty()) p.facade.Write("Buildings", parent, {kit.facade}, true);
    if (!p.ribbed.empty()) p.ribbed.Write("Steel", parent, {kit.containers}, true);
    if (!p.leaves.empty()) p.leaves.Write("Trees", parent, {kit.leaves}, true);
    if (!p.rock.empty()) p.rock.Write("Rocks", parent, {kit.rock}, true);
    if (!p.banner.empty()) p.banner.Write("Billboards", parent, {kit.banner}, false);
    if (!p.paint.empty()) p.paint.Write("GroundPaint", parent, {kit.paint}, false);
    if (!p.glass.empty()) p.glass.Write("Glass", parent, {glass}, true);
}

// Posts are built at any time of day; the glow and the light cones only at night. The light on the
// road isn't made here but comes from LampLight.
void BuildLamps(const DriftTrack& t, const Kit& kit, Transform* root) {
    if (t.lamps.empty()) return;
    const bool night = t.lighting == DriftLighting::Night;
    Batch posts, heads, cones;
    static std::unique_ptr<Mesh> cone = ProceduralMesh::Cone(1.0f, 1.0f, 12);
    static std::unique_ptr<Mesh> ball = ProceduralMesh::Sphere(1.0f, 8, 4);
    for (const DriftLamp& l : t.lamps) {
        const Vec2 fd = DriftDirectionOf(l.yaw);
        const Vec3 f(fd.x, 0.0f, fd.y);
        // The head hangs 2.2 in front of the post. The arm below is centred at 1.1 and 2.3 long,
        // so it just overlaps both ends.
        const Vec3 head = l.position + f * 2.2f + Vec3(0.0f, l.height, 0.0f);
        posts.Cylinder(l.position, 0.13f, l.height + 0.2f, Rgb(70, 74, 80), 6);
        posts.Box(l.position + f * 1.1f + Vec3(0.0f, l.height + 0.1f, 0.0f), Vec3(0.12f, 0.12f, 2.3f), l.yaw, Rgb(70, 74, 80));
        posts.Box(head + Vec3(0.0f, 0.05f, 0.0f), Vec3(0.5f, 0.18f, 0.9f), l.yaw, Rgb(60, 62, 66));
        const Vec4 c(l.colour, 1.0f);
        if (night) {
            // Two balls round the same point: a small bright one for the lamp itself and a wider,
            // faint one as its halo. They go to the additive glow material, so their light adds
            // up.
            heads.Append(*ball, Pose(head - Vec3(0.0f, 0.1f, 0.0f), l.yaw, Vec3(0.35f, 0.15f, 0.5f)), c * 1.2f);
            heads.Append(*ball, Pose(head - Vec3(0.0f, 0.1f, 0.0f), 0.0f, Vec3(0.8f)), c * 0.14f);
            // A faint cone of light down to the road: upside down, its tip at the lamp.
            cones.Append(*cone, Pose(head - Vec3(0.0f, 0.15f, 0.0f), 0.0f, Vec3(l.range * 0.45f, l.height, l.range * 0.45f), 180.0f),
                         c * 0.05f);
        }
    }
    Transform* parent = &GameObject::Create("Lamps", root)->transform();
    // Needs no check for an empty batch, since the early return leaves at least one lamp.
    posts.Write("LampPosts", parent, {kit.metal}, true);
    if (!heads.empty()) heads.Write("LampGlow", parent, {kit.glow}, false);
    if (!cones.empty()) cones.Write("LightCones", parent, {kit.glow}, false);
}

// A track needs two points before its first one has a direction to set the gantry across.
void BuildFinishGantry(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root, Transform* solids) {
    if (t.Count() < 2) return;
    const DriftCentrePoint& c = t.centre[0];
    const Vec3 r = t.Right(0), f = t.Forward(0);
    const float yaw = DriftYawOf(XZ(f));
    // Posts stand 1.2 outside the road's edges. Being 0.8 wide, they leave 0.8 free between the
    // edge and their near side.
    const Vec3 left = c.position - r * (c.left + 1.2f), right = c.position + r * (c.right + 1.2f);
    const float h = 7.0f;
    Batch steel, chequer, board;
    const Vec4 lit = light.At(c.position);
    for (const Vec3& post : {left, right}) {
        steel.Box(post + Vec3(0.0f, h * 0.5f, 0.0f), Vec3(0.8f, h, 0.8f), yaw, Rgb(40, 40, 45) * lit);
        // Only the posts get colliders; the beam's underside is at 6.2, and nothing stops a car
        // there.
        SolidBox("GantryPost", solids, post + Vec3(0.0f, h * 0.5f, 0.0f), Vec3(0.8f, h, 0.8f), yaw);
    }
    const Vec3 mid = (left + right) * 0.5f + Vec3(0.0f, h, 0.0f);
    const float span = glm::length(right - left);
    // The span runs between the posts' middles, and the extra 0.8 carries the beam to their outer
    // sides.
    steel.Box(mid, Vec3(span + 0.8f, 1.6f, 0.6f), yaw, Rgb(40, 40, 45) * lit);
    // Chequered faces front and back, and a board above.
    for (float side : {-1.0f, 1.0f}) {
        // The beam is 0.3 deep on each side of its middle, so 0.32 puts the faces just in front of
        // it.
        const Vec3 o = f * (0.32f * side);
        const Vec3 a = left + o + Vec3(0.0f, h - 0.7f, 0.0f), b = left + o + Vec3(0.0f, h + 0.7f, 0.0f);
        const Vec3 cc = right + o + Vec3(0.0f, h + 0.7f, 0.0f), d = right + o + Vec3(0.0f, h - 0.7f, 0.0f);
        // The face is 1.4 high and the texture repeats once per 1.4 of width, which keeps the
        // squares square. A span of 14 gives ten repeats.
        chequer.builder().AddQuad(a, b, cc, d, lit, 0, Vec2(0.0f), Vec2(span / 1.4f, 1.0f));
        // The board is 10 wide and stands on the beam's upper edge. The face towards arriving cars
        // shows the banner texture's first row, the other its third.
        const Vec3 a2 = mid + o - r * 5.0f + Vec3(0.0f, 0.8f, 0.0f), d2 = mid + o + r * 5.0f + Vec3(0.0f, 0.8f, 0.0f);
        // Each face reads left to right for whoever looks at it.
        if (side < 0.0f)
            board.builder().AddQuad(a2, a2 + Vec3(0.0f, 2.0f, 0.0f), d2 + Vec3(0.0f, 2.0f, 0.0f), d2, lit, 0, Vec2(0.0f, 0.25f),
                                    Vec2(1.0f, 0.0f));
        else
            board.builder().AddQuad(d2, d2 + Vec3(0.0f, 2.0f, 0.0f), a2 + Vec3(0.0f, 2.0f, 0.0f), a2, lit, 0, Vec2(0.0f, 0.75f),
                                    Vec2(1.0f, 0.5f));
    }
    Transform* parent = &GameObject::Create("FinishGantry", root)->transform();
    steel.Write("GantrySteel", parent, {kit.metal}, true);
    chequer.Write("GantryChequer", parent, {kit.chequer}, false);
    board.Write("GantryBoard", parent, {kit.banner}, false);
}

}  // namespace haulage::drift_track_detail

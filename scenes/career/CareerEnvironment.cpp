/*
 * Collects coloured shapes into mesh builders that become one rendered object each, and decides
 * where scenery may stand. A Batch takes shapes until Write hands them to a mesh and empties the
 * builder. ScatterRules sorts road and water segments and the kept-clear spots into 40 m cells, so
 * a query looks at the cells round its point instead of the whole network. Its fields must be set
 * before the first query, which builds the cells if Prepare has not run. Textures, clips and the
 * tree's unit meshes sit in function statics and are shared by later calls.
 */
#include "scenes/career/CareerEnvironment.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/career/CareerWorldLimits.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace haulage::career_detail {

namespace {

// The mesh is scaled first, then turned, then moved, so scale is measured along the object's own
// axes and the yaw pivots about its own origin.
Mat4 Pose(const Vec3& centre, float yaw, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), centre);
    m = m * glm::mat4_cast(Euler(0.0f, yaw, 0.0f));
    return glm::scale(m, scale);
}

// Built on the first call and shared. Batch::Box stretches this one mesh to any size, whereas
// TexturedBox needs a new mesh because its uvs depend on the size.
const Mesh& UnitBox() {
    static std::unique_ptr<Mesh> box = ProceduralMesh::Box(Vec3(1.0f));
    return *box;
}

// Appends a mesh with its uvs squeezed into a rectangle of the texture (atlas halves).
void AppendRemapped(MeshBuilder& b, const Mesh& mesh, const Mat4& m, Vec2 uvMin, Vec2 uvMax, const Vec4& color,
                    int subMesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    // Normals need the inverse transpose: the tree parts are scaled unevenly, and the plain matrix
    // would tilt their normals off the surface. The matrix must therefore have no zero scale on
    // any axis.
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    // Taken before any vertex is added, because the mesh's indices count from zero and have to be
    // shifted past what the builder already holds.
    std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vec2 t = i < uv.size() ? uv[i] : Vec2(0.0f);
        // u wraps and v is held in 0 to 1 before the squeeze, so a repeating uv cannot leak into
        // the other half of the texture. With u from 0.02 to 0.48, a u of 1.25 wraps to 0.25 and
        // lands on 0.135.
        t = uvMin + (uvMax - uvMin) * Vec2(t.x - std::floor(t.x), Mathf::Clamp01(t.y));
        Vec3 nn = nm * (i < n.size() ? n[i] : kUp);
        // A normal of almost no length cannot be normalised without dividing by about zero, so it
        // becomes straight up.
        b.AddVertex(Vec3(m * Vec4(v[i], 1.0f)), glm::length(nn) > 1e-9f ? glm::normalize(nn) : kUp, t, color);
    }
    // All submeshes of the source end up in the single target submesh, and so under one material.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            b.AddTriangle(first + idx[i], first + idx[i + 1], first + idx[i + 2], subMesh);
    }
}

}  // namespace

void Batch::Box(const Vec3& centre, const Vec3& size, float yaw, const Vec4& color, int subMesh) {
    builder_.Append(UnitBox(), Pose(centre, yaw, size), subMesh, color);
}

// The mesh is made at its real size and placed with scale 1. Scaling a unit box instead would
// stretch the texture with the wall.
void Batch::TexturedBox(const Vec3& centre, const Vec3& size, float yaw, const Vec4& color, float uvPerMetre,
                        int subMesh) {
    auto box = ProceduralMesh::Box(size, uvPerMetre);
    builder_.Append(*box, Pose(centre, yaw, Vec3(1.0f)), subMesh, color);
}

// The caller gives the foot of the cylinder; the mesh is centred on its origin, hence the lift by
// half the height. Cone passes its base through unchanged.
void Batch::Cylinder(const Vec3& base, float radius, float height, const Vec4& color, int segments, int subMesh) {
    auto c = ProceduralMesh::Cylinder(radius, height, segments);
    builder_.Append(*c, Pose(base + Vec3(0.0f, height * 0.5f, 0.0f), 0.0f, Vec3(1.0f)), subMesh, color);
}

void Batch::Cone(const Vec3& base, float radius, float height, const Vec4& color, int segments, int subMesh) {
    auto c = ProceduralMesh::Cone(radius, height, segments);
    builder_.Append(*c, Pose(base, 0.0f, Vec3(1.0f)), subMesh, color);
}

void Batch::Append(const Mesh& mesh, const Mat4& m, const Vec4& color, int subMesh) {
    builder_.Append(mesh, m, subMesh, color);
}

// size.x runs along x and size.y along z before the yaw is applied. Overlapping quads need
// different lifts, or they flicker against each other.
void Batch::GroundQuad(const Vec2& centre, const Vec2& size, float yaw, float lift, const Vec4& color,
                       float uvPerMetre, int subMesh) {
    Quat q = Euler(0.0f, yaw, 0.0f);
    Vec3 c(centre.x, lift, centre.y);
    Vec3 ax = q * Vec3(size.x * 0.5f, 0.0f, 0.0f);
    Vec3 az = q * Vec3(0.0f, 0.0f, size.y * 0.5f);
    // Zero stretches the texture once over the quad. Otherwise it repeats by the metre: 16 m at
    // 1/8 gives uvs from 0 to 2, two repeats.
    Vec2 uvMax = uvPerMetre > 0.0f ? size * uvPerMetre : Vec2(1.0f);
    // Clockwise seen from above: back-left, front-left, front-right, back-right.
    builder_.AddQuad(c - ax - az, c - ax + az, c + ax + az, c + ax - az, color, subMesh, Vec2(0.0f), uvMax);
}

// The name serves both the mesh asset and the object. The builder is cleared at the end, so the
// same Batch can be filled again for another renderer; an empty batch still produces an object.
MeshRenderer* Batch::Write(const std::string& name, Transform* parent, std::vector<Material*> materials,
                           bool castShadows) {
    Mesh* mesh = Assets::Create<Mesh>(name);
    builder_.WriteTo(*mesh);
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    for (Material* m : materials) r->materials.emplace_back(m);
    r->castShadows = castShadows;
    builder_.Clear();
    return r;
}

// The size goes on the collider and the object keeps scale 1. Nothing is drawn, so callers add the
// visible shape to a batch themselves.
GameObject* SolidBox(const std::string& name, Transform* parent, const Vec3& centre, const Vec3& size, float yaw) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPositionAndRotation(centre, Euler(0.0f, yaw, 0.0f));
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

namespace {
// A cell coordinate, held near the grid before it becomes an int (a point far outside it is
// simply in no cell).
int CellCoord(float offset, float cell, int count) {
    // NaN would pass through the clamp, and converting it to int is undefined. -2 lies outside the
    // grid, like any other far point.
    if (std::isnan(offset)) return -2;
    // Clamped while still a float, because converting an out-of-range float to int is undefined.
    // With 40 m cells an offset of 90 gives 2 and an offset of -1 gives -1; anything far off stops
    // at -2 or count + 1.
    return static_cast<int>(std::clamp(std::floor(offset / cell), -2.0f, static_cast<float>(count) + 1.0f));
}
}  // namespace

// Rebuilds the cells from the public fields. The road and water margins are baked into each
// segment's reach, and the cells hold indices into keepClear, so changing those fields afterwards
// needs another call. keepClearRadius is read at query time.
void ScatterRules::Prepare() {
    segments_.clear();
    // A starting extent, so that the grid has a sensible size even without roads or spots.
    Vec2 lo(-100.0f), hi(100.0f);
    auto add = [&](const std::vector<Vec2>& pts, bool closed, float reach) {
        const std::size_t n = pts.size();
        // An open line of n points gives n - 1 segments and a closed one n, the modulo joining the
        // last point to the first: 4 points make 3 or 4. Fewer than two points give none.
        for (std::size_t i = 0; n >= 2 && i + (closed ? 0 : 1) < n; ++i) {
            segments_.push_back({pts[i], pts[(i + 1) % n], reach});
            widestReach_ = std::max(widestReach_, reach);
        }
        for (const Vec2& q : pts) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    };
    if (roads) {
        // Roads go in before water. NearSegment tells the two apart by index alone, so this order
        // must stay.
        for (const CareerRoad& r : roads->roads) add(r.points, r.closed, r.width * 0.5f + roadMargin);
        for (const CareerWater& w : roads->water) add(w.points, false, w.width * 0.5f + waterMargin);
        // The whole ground counts, not just the part the roads cover, so points anywhere on it
        // have a cell.
        lo = glm::min(lo, -roads->size * 0.5f);
        hi = glm::max(hi, roads->size * 0.5f);
    }
    for (const Vec2& k : keepClear) {
        lo = glm::min(lo, k);
        hi = glm::max(hi, k);
    }
    // The cells cover the world's ground at most (whatever the data says), so the grid stays small.
    const Vec2 world(static_cast<float>(CareerWorldLimits::largestGround));
    lo = glm::clamp(lo, -world, world);
    hi = glm::clamp(hi, -world, world);
    // One spare cell below and at least one above keep the border inside the grid. For the
    // starting extent of -100 to 100 the origin is -140 and there are 240 / 40 + 2 = 8 columns,
    // reaching 180.
    origin_ = lo - Vec2(kCell);
    cols_ = static_cast<int>((hi.x - origin_.x) / kCell) + 2;
    rows_ = static_cast<int>((hi.y - origin_.y) / kCell) + 2;
    segmentCells_.assign(static_cast<std::size_t>(cols_ * rows_), {});
    spotCells_.assign(static_cast<std::size_t>(cols_ * rows_), {});
    // A segment goes into every cell its reach touches; a spot into its own.
    for (int s = 0; s < static_cast<int>(segments_.size()); ++s) {
        const Segment& g = segments_[static_cast<std::size_t>(s)];
        // The segment's bounding box widened by its reach. A diagonal segment also lands in cells
        // it does not touch, which costs extra distance tests but changes no answer.
        Vec2 a = glm::min(g.a, g.b) - Vec2(g.reach), b = glm::max(g.a, g.b) + Vec2(g.reach);
        const int x0 = CellCoord(a.x - origin_.x, kCell, cols_), x1 = CellCoord(b.x - origin_.x, kCell, cols_);
        const int y0 = CellCoord(a.y - origin_.y, kCell, rows_), y1 = CellCoord(b.y - origin_.y, kCell, rows_);
        for (int y = std::max(y0, 0); y <= std::min(y1, rows_ - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, cols_ - 1); ++x)
                segmentCells_[static_cast<std::size_t>(y * cols_ + x)].push_back(s);
    }
    // A spot outside the grid gets -1 from CellOf and is left out.
    for (int k = 0; k < static_cast<int>(keepClear.size()); ++k)
        if (int c = CellOf(keepClear[static_cast<std::size_t>(k)]); c >= 0) spotCells_[static_cast<std::size_t>(c)].push_back(k);
    prepared_ = true;
}

// Cells are numbered row by row, y * cols_ + x, the same formula the loops in Prepare and the
// queries use. -1 means off the grid.
int ScatterRules::CellOf(Vec2 p) const {
    int x = CellCoord(p.x - origin_.x, kCell, cols_), y = CellCoord(p.y - origin_.y, kCell, rows_);
    return x >= 0 && y >= 0 && x < cols_ && y < rows_ ? y * cols_ + x : -1;
}

// roadsOnly ignores the water. A roadReachOverride of zero or more replaces roadMargin for roads,
// and a negative one leaves it alone. The override must not exceed roadMargin, since the cells
// were filled using the margin. A negative radius shrinks the reach but still searches p's own
// cell.
bool ScatterRules::NearSegment(Vec2 p, float radius, bool roadsOnly, float roadReachOverride) const {
    // A segment that reaches p lies in p's cell (it was put in every cell its reach touches),
    // whatever the radius: the radius is looked up in the neighbouring cells.
    const int span = static_cast<int>(std::ceil(std::max(radius, 0.0f) / kCell));
    const int cx = CellCoord(p.x - origin_.x, kCell, cols_), cy = CellCoord(p.y - origin_.y, kCell, rows_);
    // Counts the road segments by the rule Prepare used to create them; if the two counts differ,
    // water is taken for road or the reverse.
    const std::size_t roadSegments = [&] {
        std::size_t n = 0;
        if (roads)
            for (const CareerRoad& r : roads->roads) n += r.points.size() >= 2 ? (r.closed ? r.points.size() : r.points.size() - 1) : 0;
        return n;
    }();
    for (int y = cy - span; y <= cy + span; ++y)
        for (int x = cx - span; x <= cx + span; ++x) {
            if (x < 0 || y < 0 || x >= cols_ || y >= rows_) continue;
            for (int s : segmentCells_[static_cast<std::size_t>(y * cols_ + x)]) {
                const bool isRoad = static_cast<std::size_t>(s) < roadSegments;
                if (roadsOnly && !isRoad) continue;
                const Segment& g = segments_[static_cast<std::size_t>(s)];
                float reach = g.reach;
                // Swaps the margin inside the stored reach. A 16 m road with a 5 m margin has
                // reach 13; an override of 2 makes it 13 - 5 + 2 = 10.
                if (roadReachOverride >= 0.0f && isRoad) reach = reach - roadMargin + roadReachOverride;
                if (DistanceToPolyline(p, {g.a, g.b}) < reach + radius) return true;
            }
        }
    return false;
}

// A spot lies in its own cell alone, unlike a segment, so the search has to span the full
// distance: 12 m still means one cell to each side, a 3 by 3 block.
bool ScatterRules::NearSpot(Vec2 p, float radius) const {
    const float r = keepClearRadius + radius;
    const int span = static_cast<int>(std::ceil(std::max(r, 0.0f) / kCell));
    const int cx = CellCoord(p.x - origin_.x, kCell, cols_), cy = CellCoord(p.y - origin_.y, kCell, rows_);
    for (int y = cy - span; y <= cy + span; ++y)
        for (int x = cx - span; x <= cx + span; ++x) {
            if (x < 0 || y < 0 || x >= cols_ || y >= rows_) continue;
            for (int k : spotCells_[static_cast<std::size_t>(y * cols_ + x)]) {
                Vec2 d = keepClear[static_cast<std::size_t>(k)] - p;
                // Squared lengths are compared, which saves a square root for each spot.
                if (glm::dot(d, d) < r * r) return true;
            }
        }
    return false;
}

// The radius widens all three margins alike. A negative one narrows them, which lets trees stand
// on a pavement that lies inside the road margin.
bool ScatterRules::Allowed(Vec2 p, float radius) const {
    // The first query fills the cells through the const_cast, so the rules object itself must not
    // be declared const.
    if (!prepared_) const_cast<ScatterRules*>(this)->Prepare();
    if (roads && roads->InPlace(p, placeMargin + radius)) return false;
    if (NearSegment(p, radius, false, -1.0f)) return false;
    return !NearSpot(p, radius);
}

// Leaves out the lot test, which would refuse everything here, and the water. Roads are kept 2 m
// from their edge instead of the full roadMargin.
bool ScatterRules::AllowedInLot(Vec2 p, float radius) const {
    if (!prepared_) const_cast<ScatterRules*>(this)->Prepare();
    if (NearSegment(p, radius, true, 2.0f)) return false;
    return !NearSpot(p, radius);
}

// Mixes the three numbers in unsigned arithmetic, where overflow wraps by definition. The same
// inputs give the same result, so a scene scatters alike on each load; different salts give one
// object several unrelated values.
float Hash01(int a, int b, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding cannot push it up to 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// The key alone decides whether make runs, so it has to name everything that changes the pixels.
// Two recipes under one key would share the first texture.
Texture2D* CachedTexture(const std::string& key, const std::function<std::unique_ptr<Texture2D>()>& make) {
    // Kept with the engine's persistent assets: a new engine (a test, a tool) makes them anew.
    static std::map<std::string, Ref<Texture2D>> cache;
    // A new key inserts an empty reference, so an unknown texture and one whose asset has gone
    // take the same path below.
    Ref<Texture2D>& t = cache[key];
    if (!t) t = Assets::AdoptPersistent(make());
    return t.get();
}

// The map holds a strong reference, so a clip lives until the program ends. A make that returns
// null is tried again on the next call.
std::shared_ptr<AudioClip> CachedClip(const std::string& key, const std::function<std::shared_ptr<AudioClip>()>& make) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    std::shared_ptr<AudioClip>& c = cache[key];
    if (!c) c = make();
    return c;
}

// Colours run from 0 to 255, but alpha is already 0 to 1 and is passed on undivided.
Vec4 Rgb(int r, int g, int b, float a) { return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

Texture2D* TreeTexture(bool snow) {
    return CachedTexture(snow ? "snowTree" : "greenTree", [snow] {
    const int w = 64, h = 32;
    auto t = std::make_unique<Texture2D>(w, h, snow ? "snowTree" : "greenTree");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float n = ProceduralTexture::Fractal(x / 8.0f, y / 8.0f, 8, 3, snow ? 31u : 17u);
            Vec3 c;
            if (x < w / 2) {
                c = Vec3(0.36f, 0.25f, 0.16f) * (0.75f + 0.5f * n);  // bark
            } else if (snow) {
                // Noise sets the share of snow: 0.35 where it is 0, and full white from about 0.81
                // upward.
                c = glm::mix(Vec3(0.20f, 0.36f, 0.24f), Vec3(0.93f, 0.95f, 0.98f), Mathf::Clamp01(0.35f + 0.8f * n));
            } else {
                c = Vec3(0.18f, 0.42f, 0.16f) * (0.7f + 0.6f * n);
            }
            // Clamped before the cast, because a float outside the byte range has no defined
            // conversion.
            t->SetPixel(x, y, static_cast<std::uint8_t>(Mathf::Clamp01(c.x) * 255), static_cast<std::uint8_t>(Mathf::Clamp01(c.y) * 255),
                        static_cast<std::uint8_t>(Mathf::Clamp01(c.z) * 255));
        }
    return t;
    });
}

// Kind 0 is a fir; any other value gives the ball crown. Both parts go into submesh 0 and take
// their bark or leaf colour from the texture, so whole forests share one material.
void Tree(Batch& batch, const Vec3& base, float height, float width, int kind) {
    // Few sides: a forest is thousands of them.
    static std::unique_ptr<Mesh> trunk = ProceduralMesh::Cylinder(0.5f, 1.0f, 5);
    static std::unique_ptr<Mesh> cone = ProceduralMesh::Cone(1.0f, 1.0f, 7);
    static std::unique_ptr<Mesh> ball = ProceduralMesh::Sphere(1.0f, 7, 4);
    // The rectangles stop 0.02 short of each half's side edges, a little over one of the 64
    // pixels, so that filtering does not blend bark into leaves along the middle.
    const Vec2 bark0(0.02f, 0.0f), bark1(0.48f, 1.0f), leaf0(0.52f, 0.0f), leaf1(0.98f, 1.0f);
    MeshBuilder& b = batch.builder();
    float trunkH = kind == 0 ? height * 0.3f : height * 0.45f;
    // The trunk mesh has radius 0.5, so this is a diameter. Crowns narrower than about 2.1 m get
    // the 0.25 m minimum.
    float trunkW = std::max(0.25f, width * 0.12f);
    AppendRemapped(b, *trunk, Pose(base + Vec3(0.0f, trunkH * 0.5f, 0.0f), 0.0f, Vec3(trunkW, trunkH, trunkW)), bark0,
                   bark1, Vec4(1.0f), 0);
    // A 10 m fir has a 3 m trunk, a lower cone from 1.8 to 7.3 m and an upper one from 5 to 10 m.
    // The overlaps hide the joints.
    if (kind == 0) {
        // A fir: two cones stacked.
        AppendRemapped(b, *cone, Pose(base + Vec3(0.0f, trunkH * 0.6f, 0.0f), 0.0f, Vec3(width * 0.5f, height * 0.55f, width * 0.5f)),
                       leaf0, leaf1, Vec4(1.0f), 0);
        AppendRemapped(b, *cone, Pose(base + Vec3(0.0f, height * 0.5f, 0.0f), 0.0f, Vec3(width * 0.36f, height * 0.5f, width * 0.36f)),
                       leaf0, leaf1, Vec4(0.92f, 0.95f, 0.92f, 1.0f), 0);
    } else {
        // A broad-leaved tree: a squashed ball of leaves.
        AppendRemapped(b, *ball, Pose(base + Vec3(0.0f, trunkH + height * 0.28f, 0.0f), 0.0f, Vec3(width * 0.5f, height * 0.32f, width * 0.5f)),
                       leaf0, leaf1, Vec4(1.0f), 0);
    }
}

}  // namespace haulage::career_detail

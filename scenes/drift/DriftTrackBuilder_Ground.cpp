// The ground round a drift track: a height field that follows the road (flat at the
// airfield, the harbour and in town; slopes, rock faces and valleys on a mountain), the
// walls and cliffs down which the drops fall, the water of a harbour, and the far ground
// and backdrop out to the horizon.
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "scenes/drift/DriftTrackBuilderParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace haulage::drift_track_detail {

namespace {

constexpr DriftSide kSides[] = {DriftSide::Left, DriftSide::Right};
// Ground plan of a point: world x and z become the x and y of a Vec2, so wherever a Vec2 is a
// place here, its y is world z.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

// World metres are divided by 40, so the bumps span tens of metres against grid cells of 3 to 8 m.
// Callers pass different seeds so that the bottoms of drops and the slopes don't share one
// pattern.
float Noise(float x, float z, std::uint32_t seed) {
    return ProceduralTexture::Fractal(x / 40.0f, z / 40.0f, 64, 3, seed) - 0.5f;
}

// What the ground is at a place: its height, and whether it lies down a drop (the water's
// bed, a valley, a crater).
struct Probe {
    float height = 0.0f;
    // Read per corner by BuildGround: a cell whose four corners disagree on this flag gets no
    // triangles and is closed with walls instead.
    bool low = false;
    // Set close to the road, where the height must follow that one road exactly; At() therefore
    // never blends such a probe with another leg.
    bool underTrack = false;
    float slope = 0.0f;  // 0 flat .. 1 rock
};

// The nearest stretch of road from a place, in two parts of the loop at least 80 m apart
// (so that the ground between two legs blends from one to the other).
struct Near {
    // -1 means no road was found. Beyond() and From() index the centre line with this, so it has
    // to be checked before they are called.
    int segment = -1;
    float distance = std::numeric_limits<float>::max();
    // Signed offset from the segment: negative on the left, otherwise right. SideOf() reads only
    // its sign; the true distance is kept in the field above.
    float lateral = 0.0f;
    float height = 0.0f;
    float t = 0.0f;
};

// Answers what the ground is at a place from the nearest road. It holds a reference to the track,
// so the track must outlive it, and every query scans the whole centre line.
class Ground {
public:
    // The extremes start from the member initialisers (the largest float and 0) and are narrowed
    // here. The centre line needs at least one point, or low_ stays at the largest float. Depths
    // are taken from every edge, whatever its kind.
    Ground(const DriftTrack& t) : t_(t), arc_(t.ArcLengths()), length_(t.CentreLength()) {
        for (const DriftCentrePoint& c : t.centre) low_ = std::min(low_, c.position.y);
        for (const auto* list : {&t.leftEdges, &t.rightEdges})
            for (const DriftEdge& e : *list) deepest_ = std::max(deepest_, e.depth);
    }

    float lowest() const { return low_; }
    float deepest() const { return deepest_; }

    // The floor far below: the valley, the sea bed.
    float Floor() const {
        // The same 3 m below the water that From() gives to low ground, so the bottom of a drop
        // and the floor are level.
        if (t_.waterHeight) return *t_.waterHeight - 3.0f;
        // At least 25 m below the lowest road point: with that point at 100 and a deepest drop of
        // 12 the floor is 100 - 20 - 5 = 75; with a drop of 40 it is 55.
        if (t_.place == DriftPlace::Mountain) return low_ - std::max(deepest_, 20.0f) - 5.0f;
        return t_.groundHeight - 0.05f;
    }

    // Takes the ground that the nearest leg wants and, on open ground between two legs, averages
    // it with what the other leg wants. Low ground and ground under the track are decided by the
    // nearest leg alone, since an average would lift a drop's bottom or push earth through the
    // road.
    Probe At(Vec2 p) const {
        Near best, other;
        Nearest(p, best, other);
        Probe a = From(p, best);
        // A loop under 180 m has fewer than four buckets, so no second leg is found and its
        // segment stays -1; From() must not be reached with it.
        if (other.segment < 0 || a.low || a.underTrack) return a;
        Probe b = From(p, other);
        if (b.low || b.underTrack) return a;
        // Clamped to 1 m so that the inverse squares stay finite right beside an edge and a
        // negative distance can't count as a far one.
        const float ea = std::max(1.0f, Beyond(best)), eb = std::max(1.0f, Beyond(other));
        // Weights fall with the square of the distance: 10 m from one leg and 20 m from the other
        // gives 0.01 and 0.0025, an 80 to 20 split, so heights of 10 and 20 blend to 12.
        const float wa = 1.0f / (ea * ea), wb = 1.0f / (eb * eb);
        Probe m = a;
        m.height = (a.height * wa + b.height * wb) / (wa + wb);
        m.slope = (a.slope * wa + b.slope * wb) / (wa + wb);
        return m;
    }

private:
    const DriftTrack& t_;
    std::vector<float> arc_;
    float length_;
    float low_ = std::numeric_limits<float>::max();
    float deepest_ = 0.0f;

    DriftSide SideOf(const Near& n) const { return n.lateral < 0.0f ? DriftSide::Left : DriftSide::Right; }
    // Metres past the outer border of the road's edge, negative over the road. Half a width of 6
    // with a reach of 4 puts a place 15 m from the centre line at 15 - (6 + 4 + 1) = 4. A drop
    // gets no extra metre, so its low ground starts closer to the ledge. Width and edge are those
    // of the segment's first point.
    float Beyond(const Near& n) const {
        const DriftCentrePoint& c = t_.centre[n.segment];
        const DriftSide s = SideOf(n);
        const DriftEdge& e = t_.EdgeAt(s, n.segment);
        const float w = s == DriftSide::Left ? c.left : c.right;
        return n.distance - (w + Reach(e) + (e.kind == DriftEdgeKind::Drop ? 0.0f : 1.0f));
    }

    // Keeps the nearest segment for each 60 m of the loop, picks the best bucket, then the best
    // among the buckets that aren't its neighbours. Without the buckets the runner-up would nearly
    // always be the next segment of the same leg.
    void Nearest(Vec2 p, Near& best, Near& other) const {
        const int n = t_.Count();
        // The nearest per 60 m of the loop.
        constexpr float kBucket = 60.0f;
        const int buckets = std::max(1, static_cast<int>(length_ / kBucket) + 1);
        std::vector<Near> per(static_cast<std::size_t>(buckets));
        for (int i = 0; i < n; ++i) {
            const Vec3& A = t_.centre[i].position;
            const Vec3& B = t_.centre[t_.Next(i)].position;
            const Vec2 a = XZ(A), d = XZ(B) - a;
            const float len2 = glm::dot(d, d);
            // The clamp keeps the foot point on the segment. Two centre points in the same place
            // would divide by zero, so such a segment counts as a point.
            const float u = len2 > 1e-9f ? Mathf::Clamp01(glm::dot(p - a, d) / len2) : 0.0f;
            const Vec2 q = a + d * u;
            const float dist = glm::length(p - q);
            // The min keeps a point at the very end of the loop inside the last bucket.
            Near& slot = per[static_cast<std::size_t>(std::min(buckets - 1, static_cast<int>(arc_[i] / kBucket)))];
            if (dist < slot.distance) {
                slot.segment = i;
                slot.distance = dist;
                slot.t = u;
                const float len = std::sqrt(len2);
                // The direction turned a quarter: driving towards +z, a place 5 m towards +x gives
                // +5, the right side.
                slot.lateral = len > 1e-6f ? glm::dot(p - q, Vec2(d.y, -d.x) / len) : 0.0f;
                slot.height = A.y + (B.y - A.y) * u;
            }
        }
        // A bucket without segments still has the largest float as its distance, so it can't win
        // against a filled one.
        int bi = 0;
        for (int k = 1; k < buckets; ++k)
            if (per[static_cast<std::size_t>(k)].distance < per[static_cast<std::size_t>(bi)].distance) bi = k;
        best = per[static_cast<std::size_t>(bi)];
        other = Near{};
        for (int k = 0; k < buckets; ++k) {
            // Buckets are counted round the loop: of ten, bucket 9 is 1 away from bucket 0, not 9.
            // Otherwise the road just before the finish line would pass for a separate leg just
            // after it.
            const int gap = std::min(std::abs(k - bi), buckets - std::abs(k - bi));
            if (gap < 2) continue;
            if (per[static_cast<std::size_t>(k)].distance < other.distance) other = per[static_cast<std::size_t>(k)];
        }
    }

    // The order of the cases matters: under the track first, then drops, then places with level
    // ground, and only then the mountain's slopes by edge style.
    Probe From(Vec2 p, const Near& n) const {
        Probe r;
        const DriftSide s = SideOf(n);
        const DriftEdge& e = t_.EdgeAt(s, n.segment);
        const float beyond = Beyond(n);
        const float y = n.height;
        // The field stays 0.4 m below the road until half a metre past the border, so that its
        // coarse cells don't cut through the tarmac or the run-off.
        if (beyond < 0.5f) {
            r.height = y - 0.4f;
            r.underTrack = true;
            return r;
        }
        if (e.kind == DriftEdgeKind::Drop) {
            r.low = true;
            // Over water the bottom is level, 3 m down; elsewhere it follows the road's height
            // less the edge's depth, roughened by noise.
            r.height = t_.waterHeight ? *t_.waterHeight - 3.0f : y - e.depth + 2.0f * Noise(p.x, p.y, 81);
            r.slope = 0.6f;
            return r;
        }
        if (t_.place != DriftPlace::Mountain) {
            // Level ground ignores the road's own height.
            r.height = t_.groundHeight;
            return r;
        }
        const float n1 = Noise(p.x, p.y, 82);
        if (e.style == DriftWallStyle::Rock) {
            // Rock climbs away from the road: 10 m out it is 3 + 8.5 = 11.5 m above it before
            // noise, and beyond 50 m it stops gaining at 45.5. This is tested before the wall
            // case, so a wall styled as rock rises instead of falling.
            const float rise = 3.0f + std::min(beyond, 50.0f) * 0.85f;
            r.height = y + rise + 6.0f * n1;
            r.slope = Mathf::Clamp01(0.45f + beyond / 30.0f);
        } else if (e.kind == DriftEdgeKind::Wall) {
            // Other walls stand above a falling slope: 20 m out the ground is 9 m down, and it
            // levels off at 16 m. The slope value there is 0.5, half way to rock.
            r.height = y - std::min(beyond * 0.45f, 16.0f) + 2.0f * n1;
            r.slope = Mathf::Clamp01(beyond / 40.0f);
        } else {
            r.height = y + 0.6f * n1;
        }
        return r;
    }
};

// The colour of the ground: a mountain's slopes turn to rock.
Vec4 GroundColour(const DriftTrack& t, const Probe& p, const Vec4& light) {
    if (t.place != DriftPlace::Mountain) return light;
    // White leaves the ground's own colour alone; a slope of 0.5 multiplies it by about (0.81,
    // 0.78, 0.75). Lamp light is multiplied on top.
    const Vec4 grass(1.0f), rock(0.62f, 0.56f, 0.5f, 1.0f);
    return glm::mix(grass, rock, p.slope) * light;
}

// A rough cone of a mountain (the career's far ranges in smaller).
void Mountain(Batch& b, Vec2 c, float radius, float height, float base, int seed, const Vec4& colour) {
    const int rings = 6, segs = 16;
    MeshBuilder& m = b.builder();
    std::vector<std::uint32_t> idx(static_cast<std::size_t>((rings + 1) * segs));
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segs; ++s) {
            const float u = static_cast<float>(r) / rings;
            const float a = 2.0f * Mathf::PI * s / segs;
            const float n = ProceduralTexture::Noise(s * 0.7f + seed, r * 0.9f, 64, static_cast<std::uint32_t>(seed));
            const float rr = radius * u * (0.85f + 0.3f * n);
            // Steep at the top and flattening outwards: half way out, 0.5 to the power 1.3 leaves
            // about 0.41 of the height. The last ring goes 2 m below the base so that the foot is
            // buried in the plane it stands on.
            const float y = base + (r == rings ? -2.0f : height * std::pow(1.0f - u, 1.3f) * (0.8f + 0.4f * n));
            const Vec3 p(c.x + std::sin(a) * rr, y, c.y + std::cos(a) * rr);
            const float shade = 0.7f + 0.3f * n;
            // All normals point up, so the relief comes from the noise in the vertex colour, not
            // from the sun on the slopes.
            idx[static_cast<std::size_t>(r * segs + s)] = m.AddVertex(p, kUp, {p.x / 30.0f, p.z / 30.0f}, colour * Vec4(shade, shade, shade, 1.0f));
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // The modulo joins segment 15 back to segment 0. No doubled seam vertices are needed
            // because the texture coordinates come from the position, not the angle.
            const std::uint32_t a = idx[static_cast<std::size_t>(r * segs + s)], bb = idx[static_cast<std::size_t>(r * segs + (s + 1) % segs)];
            const std::uint32_t c0 = idx[static_cast<std::size_t>((r + 1) * segs + s)], d = idx[static_cast<std::size_t>((r + 1) * segs + (s + 1) % segs)];
            m.AddTriangle(a, bb, c0);
            m.AddTriangle(bb, d, c0);
        }
}

// A horizontal square reaching `half` metres each way. At 2500 m and 0.02 per metre the texture
// coordinates run from 0 to 100.
void FlatPlane(Batch& b, Vec2 centre, float half, float y, float uvPerMetre, const Vec4& colour) {
    const Vec3 c(centre.x, y, centre.y);
    b.builder().AddQuad(c + Vec3(-half, 0, -half), c + Vec3(-half, 0, half), c + Vec3(half, 0, half), c + Vec3(half, 0, -half),
                        colour, 0, Vec2(0.0f), Vec2(2.0f * half * uvPerMetre));
}

}  // namespace

// Samples the height field, meshes it with holes where high ground meets low, closes those with
// walls, then adds the far ground and backdrop. Everything is gathered in batches and written once
// at the end.
void BuildGround(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root) {
    const int n = t.Count();
    Transform* parent = &GameObject::Create("Ground", root)->transform();
    Ground g(t);

    // Inverted bounds, so that the first point sets both.
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < n; ++i)
        for (DriftSide s : kSides) {
            const Vec3 p = Beyond(t, i, s, Reach(t.EdgeAt(s, i)));
            lo = glm::min(lo, XZ(p));
            hi = glm::max(hi, XZ(p));
        }
    const float margin = t.place == DriftPlace::Mountain ? 140.0f : 90.0f;
    lo -= Vec2(margin);
    hi += Vec2(margin);
    // About 130 cells along the longer side: a span of 650 m gives 5 m cells. Under 390 m they
    // stay at 3 m, and over 1040 m they stay at 8 m and the count grows instead.
    const float cell = std::clamp(std::max(hi.x - lo.x, hi.y - lo.y) / 130.0f, 3.0f, 8.0f);
    // The extra cell makes up for the truncation, so the field reaches the upper bound. There is
    // one more corner than cells each way.
    const int cols = static_cast<int>((hi.x - lo.x) / cell) + 1, rows = static_cast<int>((hi.y - lo.y) / cell) + 1;

    // The height field.
    std::vector<Probe> probes(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    auto P = [&](int x, int z) -> Probe& { return probes[static_cast<std::size_t>(z * (cols + 1) + x)]; };
    // Reads the stored height, so it is valid only after the loop below has filled the probes.
    auto Pos = [&](int x, int z) { return Vec3(lo.x + x * cell, P(x, z).height, lo.y + z * cell); };
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= cols; ++x) P(x, z) = g.At({lo.x + x * cell, lo.y + z * cell});

    Batch field, faces, far, backdrop, water;
    MeshBuilder& m = field.builder();
    std::vector<std::uint32_t> index(probes.size());
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= cols; ++x) {
            const Vec3 p = Pos(x, z);
            // A normal from the neighbours, for the light on the slopes.
            const float hx = P(std::min(x + 1, cols), z).height - P(std::max(x - 1, 0), z).height;
            const float hz = P(x, std::min(z + 1, rows)).height - P(x, std::max(z - 1, 0)).height;
            // The height differences span two cells, hence twice the cell as the upward part: with
            // 5 m cells a rise of 10 m over two of them gives (-10, 10, 0), a slope of 45 degrees.
            const Vec3 nrm = glm::normalize(Vec3(-hx, 2.0f * cell, -hz));
            index[static_cast<std::size_t>(z * (cols + 1) + x)] =
                m.AddVertex(p, nrm, {p.x / 8.0f, p.z / 8.0f}, GroundColour(t, P(x, z), light.At(p)));
        }
    const bool walls = t.place == DriftPlace::Mountain || t.waterHeight.has_value();
    const float floor = g.Floor();
    const Vec4 faceColour = t.place == DriftPlace::Mountain ? Vec4(0.8f, 0.75f, 0.7f, 1.0f) : Vec4(0.7f, 0.7f, 0.68f, 1.0f);
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            const Probe* c[4] = {&P(x, z), &P(x, z + 1), &P(x + 1, z + 1), &P(x + 1, z)};
            int lows = 0;
            for (const Probe* q : c) lows += q->low;
            // A cell with one to three low corners is left open; its triangles would be a slanting
            // sheet from the high ground to the bottom of the drop.
            if (lows == 0 || lows == 4) {
                const std::uint32_t i0 = index[static_cast<std::size_t>(z * (cols + 1) + x)];
                const std::uint32_t i1 = index[static_cast<std::size_t>((z + 1) * (cols + 1) + x)];
                const std::uint32_t i2 = index[static_cast<std::size_t>((z + 1) * (cols + 1) + x + 1)];
                const std::uint32_t i3 = index[static_cast<std::size_t>(z * (cols + 1) + x + 1)];
                m.AddTriangle(i0, i1, i2);
                m.AddTriangle(i0, i2, i3);
            }
        }
    // Where high ground meets a hole down to the low ground: a wall down to the floor.
    if (walls) {
        auto edgeWall = [&](int x0, int z0, int x1, int z1) {
            const Vec3 a = Pos(x0, z0), b = Pos(x1, z1);
            // A metre below the floor, so that no gap shows at the foot.
            const float bottom = floor - 1.0f;
            faces.builder().AddQuad(Vec3(a.x, bottom, a.z), a, b, Vec3(b.x, bottom, b.z), faceColour, 0,
                                    Vec2(0.0f), Vec2(cell / 6.0f, (std::max(a.y, b.y) - bottom) / 6.0f));
        };
        auto cellMixed = [&](int x, int z) {
            // Outside the grid counts as mixed, so high cells on the rim get a wall as well.
            if (x < 0 || z < 0 || x >= cols || z >= rows) return true;
            const int lows = P(x, z).low + P(x, z + 1).low + P(x + 1, z + 1).low + P(x + 1, z).low;
            return lows != 0 && lows != 4;
        };
        for (int z = 0; z < rows; ++z)
            for (int x = 0; x < cols; ++x) {
                const int lows = P(x, z).low + P(x, z + 1).low + P(x + 1, z + 1).low + P(x + 1, z).low;
                if (lows != 0) continue;  // high cells only
                // The four calls run round the cell in one direction, which keeps all its walls
                // facing the same way relative to the cell. Swapping the ends of one would turn it
                // over.
                if (cellMixed(x - 1, z)) edgeWall(x, z, x, z + 1);
                if (cellMixed(x + 1, z)) edgeWall(x + 1, z + 1, x + 1, z);
                if (cellMixed(x, z - 1)) edgeWall(x + 1, z, x, z);
                if (cellMixed(x, z + 1)) edgeWall(x, z + 1, x + 1, z + 1);
            }
        // Clean faces along every ledge, from the road's height down.
        for (DriftSide s : kSides)
            for (int i = 0; i < n; ++i) {
                const DriftEdge& e = t.EdgeAt(s, i);
                if (e.kind != DriftEdgeKind::Drop) continue;
                const int j = t.Next(i);
                // Both ends use this segment's run-off width, even if the next point has another.
                const Vec3 a = Beyond(t, i, s, e.runoff), b = Beyond(t, j, s, e.runoff);
                // Ends below the low ground: half a metre under the sea bed, or 2 m under the
                // drop. Ends at 50 and 48 with a depth of 20 give 48 - 20 - 2 = 26.
                const float bottom = t.waterHeight ? *t.waterHeight - 3.5f : std::min(a.y, b.y) - e.depth - 2.0f;
                const Vec3 up0(a.x, bottom, a.z), up1(b.x, bottom, b.z);
                faces.builder().AddQuad(up0, a, b, up1, faceColour * light.At(a), 0, Vec2(0.0f),
                                        Vec2(glm::length(XZ(b - a)) / 6.0f, (a.y - bottom) / 6.0f));
            }
    }

    // Out to the horizon.
    const Vec2 centre = (lo + hi) * 0.5f;
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    if (t.waterHeight) {
        // Half a metre under the low ground, which lies exactly at the floor here; at the same
        // height the two surfaces would flicker.
        FlatPlane(far, centre, 2500.0f, floor - 0.5f, 0.02f, Vec4(0.35f, 0.38f, 0.36f, 1.0f));
        FlatPlane(water, centre, 2500.0f, *t.waterHeight, 0.02f, Vec4(1.0f));
        // The edge of the land: down to the sea bed all round the field.
        for (int x = 0; x < cols; ++x) {
            // Where the rim is already low its corners are at the floor, and the quad shrinks to
            // nothing.
            faces.builder().AddQuad(Vec3(Pos(x, 0).x, floor, Pos(x, 0).z), Pos(x, 0), Pos(x + 1, 0), Vec3(Pos(x + 1, 0).x, floor, Pos(x + 1, 0).z), faceColour);
            faces.builder().AddQuad(Vec3(Pos(x + 1, rows).x, floor, Pos(x + 1, rows).z), Pos(x + 1, rows), Pos(x, rows), Vec3(Pos(x, rows).x, floor, Pos(x, rows).z), faceColour);
        }
        for (int z = 0; z < rows; ++z) {
            faces.builder().AddQuad(Vec3(Pos(0, z + 1).x, floor, Pos(0, z + 1).z), Pos(0, z + 1), Pos(0, z), Vec3(Pos(0, z).x, floor, Pos(0, z).z), faceColour);
            faces.builder().AddQuad(Vec3(Pos(cols, z).x, floor, Pos(cols, z).z), Pos(cols, z), Pos(cols, z + 1), Vec3(Pos(cols, z + 1).x, floor, Pos(cols, z + 1).z), faceColour);
        }
    } else {
        // Inland the plane lies 8 cm under the level ground, so the field covers it without
        // flicker; on a mountain it is the valley floor.
        const float farY = t.place == DriftPlace::Mountain ? floor : t.groundHeight - 0.08f;
        FlatPlane(far, centre, 2500.0f, farY, 0.05f, t.place == DriftPlace::Mountain ? Vec4(0.75f, 0.8f, 0.65f, 1.0f) : Vec4(1.0f));
        if (t.place == DriftPlace::Mountain) {
            // The field's rim, down to the valley floor.
            auto skirt = [&](Vec3 a, Vec3 b) {
                faces.builder().AddQuad(Vec3(a.x, floor, a.z), a, b, Vec3(b.x, floor, b.z), faceColour, 0, Vec2(0.0f),
                                        Vec2(cell / 6.0f, (std::max(a.y, b.y) - floor) / 6.0f));
            };
            for (int x = 0; x < cols; ++x) {
                // The ends are ordered so that the four sides run round the field in one
                // direction, like the walls of a cell.
                skirt(Pos(x, 0), Pos(x + 1, 0));
                skirt(Pos(x + 1, rows), Pos(x, rows));
            }
            for (int z = 0; z < rows; ++z) {
                skirt(Pos(0, z + 1), Pos(0, z));
                skirt(Pos(cols, z), Pos(cols, z + 1));
            }
        }
    }
    // Far hills, ranges, or a skyline.
    const int count = 16;
    for (int k = 0; k < count; ++k) {
        // Sixteen steps of 22.5 degrees, each shifted by a hash of the track's number and the
        // step, so a rebuilt track gets the same horizon.
        const float a = 2.0f * Mathf::PI * (k + 0.5f * Hash01(t.number, k)) / count;
        // Measured from the field's centre: a span of 800 m puts the nearest at about 400 + 500 =
        // 900 m, well outside the field.
        const float dist = span * 0.5f + 500.0f + 250.0f * Hash01(k, t.number, 3);
        const Vec2 c = centre + Vec2(std::sin(a), std::cos(a)) * dist;
        switch (t.place) {
            case DriftPlace::Mountain:
                Mountain(backdrop, c, 320.0f + 160.0f * Hash01(k, 5), 220.0f + 200.0f * Hash01(k, 6), floor, k + 3,
                         Vec4(0.62f, 0.66f, 0.6f, 1.0f));
                break;
            case DriftPlace::City: {
                // Towers of the rest of town.
                for (int b = 0; b < 6; ++b) {
                    const Vec2 q = c + Vec2(Hash01(k, b, 1) - 0.5f, Hash01(k, b, 2) - 0.5f) * 220.0f;
                    const float h = 40.0f + 110.0f * Hash01(k, b, 3);
                    const float w = 24.0f + 20.0f * Hash01(k, b, 4);
                    const float shade = 0.55f + 0.3f * Hash01(k, b, 5);
                    // A box is placed by its centre, so half the height is added to stand the
                    // tower on the ground.
                    backdrop.Box(Vec3(q.x, t.groundHeight + h * 0.5f, q.y), Vec3(w, h, w), 90.0f * Hash01(k, b, 6),
                                 Vec4(shade, shade, shade * 1.05f, 1.0f));
                }
                break;
            }
            default:
                // Hills start at the sea bed at a harbour and a metre under the ground elsewhere,
                // so that their feet don't float.
                Mountain(backdrop, c, 260.0f + 120.0f * Hash01(k, 5), 50.0f + 60.0f * Hash01(k, 6),
                         t.waterHeight ? floor : t.groundHeight - 1.0f, k + 3, Vec4(0.55f, 0.64f, 0.5f, 1.0f));
                break;
        }
    }

    field.Write("Terrain", parent, {kit.ground}, false);
    // Level places without water make no faces, so this batch can be empty; the far ground is
    // filled on every path and needs no test.
    if (!faces.empty()) faces.Write("Cliffs", parent, {t.place == DriftPlace::Mountain ? kit.rock : kit.concrete}, false);
    // The sea bed takes its colour from the vertices; inland the plane shares the field's material
    // so that the two match at the border.
    far.Write("FarGround", parent, {t.waterHeight ? kit.painted : kit.ground}, false);
    if (!water.empty()) water.Write("Water", parent, {kit.water}, false);
    if (!backdrop.empty()) {
        MeshRenderer* r = backdrop.Write("Backdrop", parent, {t.place == DriftPlace::City ? kit.facade : kit.ground}, false);
        r->receiveShadows = false;
    }
}

}  // namespace haulage::drift_track_detail

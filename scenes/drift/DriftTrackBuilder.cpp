// The drift track builder: the level root, the race's transforms and triggers, the road
// with its kerbs, run-offs and ledges, and the barriers with their colliders. The ground,
// the scenery, the lamps and the finish gantry are built by the other DriftTrackBuilder_*
// files.
#include "scenes/drift/DriftTrackBuilder.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "scenes/drift/DriftTrackBuilderParts.h"
#include "scenes/drift/DriftTrackLook.h"
#include "scenes/drift/DriftTrackSpin.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace haulage {

using namespace drift_track_detail;

namespace {

constexpr DriftSide kSides[] = {DriftSide::Left, DriftSide::Right};

Quat YawRotation(float yaw) { return Euler(0.0f, yaw, 0.0f); }
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

GameObject* Marker(const std::string& name, Transform* parent, const Vec3& at, const Quat& rotation) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPositionAndRotation(at, rotation);
    return o;
}

// A static triangle-mesh collider made of a mesh's triangles, tagged.
void GroundCollider(GameObject& o, const Mesh& mesh, const char* tag) {
    o.tag = tag;
    o.layer = DriftTrackBuilder::kGroundLayer;
    auto* c = o.AddComponent<MeshCollider>();
    std::vector<int> tris;
    // The submeshes index one shared vertex array, so their triangles can be joined into one list
    // without an offset.
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (std::uint32_t i : mesh.GetTriangles(s)) tris.push_back(static_cast<int>(i));
    c->SetMesh(mesh.vertices(), std::move(tris));
}

// The turn of the road round centre point i, degrees over about 16 m (kerbs go where it is
// sharp).
float Bend(const DriftTrack& t, int i) {
    // Compares the directions two points behind and two points ahead, so a steady turn of 5
    // degrees a point gives 20. The wrapped indices need n to be at least 2, which Build checks
    // before it starts on the road.
    const int n = t.Count();
    const Vec3 a = t.Forward((i - 2 + n) % n), b = t.Forward((i + 2) % n);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Which way the road bends at i: +1 to the right, -1 to the left.
float BendSide(const DriftTrack& t, int i) {
    const int n = t.Count();
    const Vec3 a = t.Forward((i - 2 + n) % n), b = t.Forward((i + 2) % n);
    return glm::cross(a, b).y < 0.0f ? 1.0f : -1.0f;
}

// --- The race's transforms and triggers ------------------------------------------------------

void BuildRaceObjects(const DriftTrack& t, Transform* root, DriftTrackObjects& out) {
    // Fills `out` while it creates the objects. nodes, braking and nodeSpeed run in parallel, as
    // do the cut-scene container's children and cutsceneTimes: entry k of each belongs to the same
    // node or key, so whatever adds to one list has to add to its partners.
    const int n = t.Count();
    // The race path: every second centre point (about 8 m apart), facing along the road.
    out.pathContainer = &GameObject::Create("pathContainerRace", root)->transform();
    // k numbers the markers without gaps while i takes every second point: centre points 0, 2 and
    // 4 become PathPoint0, PathPoint1 and PathPoint2. The first point is not repeated at the end
    // to close the loop.
    for (int i = 0, k = 0; i < n; i += 2, ++k) {
        const Vec3 f = t.Forward(i);
        Marker(fmt::format("PathPoint{}", k), out.pathContainer, t.centre[i].position, YawRotation(DriftYawOf(XZ(f))));
    }
    out.spawnContainer = &GameObject::Create("spawnContainerRace", root)->transform();
    for (std::size_t k = 0; k < t.grid.size(); ++k)
        Marker(fmt::format("Spawn{}", k), out.spawnContainer, t.grid[k].position, YawRotation(t.grid[k].yaw));
    out.nodeContainer = &GameObject::Create("AINodes", root)->transform();
    for (std::size_t k = 0; k < t.nodes.size(); ++k) {
        GameObject* node = Marker(fmt::format("Node{}", k), out.nodeContainer, t.nodes[k].position,
                                  YawRotation(t.NodeYaw(static_cast<int>(k))));
        out.nodes.push_back(&node->transform());
        out.braking.push_back(t.nodes[k].braking);
        out.nodeSpeed.push_back(t.nodes[k].speed);
    }
    // Without nodes, firstNode and startPoint are left alone. The test also protects the clamp,
    // whose upper bound would be -1 and so below its lower one.
    if (!out.nodes.empty()) {
        out.firstNode = out.nodes.front();
        out.startPoint = out.nodes[static_cast<std::size_t>(std::clamp(t.startPoint, 0, static_cast<int>(out.nodes.size()) - 1))];
    }
    out.cutsceneContainer = &GameObject::Create("startingCutSceneCamera", root)->transform();
    for (std::size_t k = 0; k < t.cutscene.size(); ++k) {
        const DriftCameraKey& key = t.cutscene[k];
        Marker(fmt::format("CameraKey{}", k), out.cutsceneContainer, key.position,
               LookRotation(key.lookAt - key.position));
        out.cutsceneTimes.push_back(key.time);
    }

    // The finish line: a thin trigger across the whole road at centre point 0.
    const DriftPose finish = t.FinishPose();
    // Four metres more than the road on either side: 6 + 6 + 8 = 20 m at the default widths.
    const float across = n > 0 ? t.centre[0].left + t.centre[0].right + 8.0f : 20.0f;
    // The centre line need not run down the middle of the road. With 4 m to its left and 8 m to
    // its right, the middle lies half the difference, 2 m, to the right.
    const Vec3 mid = n > 0 ? t.centre[0].position + t.Right(0) * (0.5f * (t.centre[0].right - t.centre[0].left)) : Vec3(0.0f);
    // Raised by half the box's 5 m height, so the trigger stands on the road surface.
    out.finishLine = Marker("FinishLine", root, mid + Vec3(0.0f, 2.5f, 0.0f), YawRotation(finish.yaw));
    out.finishLine->tag = drift_tags::kFinishLine;
    out.finishLine->layer = 2;  // never in the way of a ray
    auto* line = out.finishLine->AddComponent<BoxCollider>();
    line->isTrigger = true;
    line->size = Vec3(across, 5.0f, 1.0f);
    // A second trigger with the same pose and size, because an object holds a single tag and the
    // line has to answer to two: one for the race's finish and one for the opponents.
    out.finish = Marker("Finish", &out.finishLine->transform(), mid + Vec3(0.0f, 2.5f, 0.0f), YawRotation(finish.yaw));
    out.finish->tag = drift_tags::kFinish;
    out.finish->layer = 2;
    auto* opp = out.finish->AddComponent<BoxCollider>();
    opp->isTrigger = true;
    opp->size = line->size;

    // Nitro pick-ups: a floating canister in a glow, spinning.
    static std::unique_ptr<Mesh> canister = [] {
        MeshBuilder b;
        b.Append(*ProceduralMesh::Cylinder(0.32f, 1.0f, 12), glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 0.0f)));
        b.Append(*ProceduralMesh::Cone(0.32f, 0.35f, 12), glm::translate(Mat4(1.0f), Vec3(0.0f, 0.5f, 0.0f)));
        b.Append(*ProceduralMesh::Cylinder(0.12f, 0.2f, 8), glm::translate(Mat4(1.0f), Vec3(0.0f, 0.9f, 0.0f)));
        auto m = std::make_unique<Mesh>("Nitro canister");
        b.WriteTo(*m);
        return m;
    }();
    // Like the canister, made on the first call and shared by every track built afterwards. The
    // renderers are handed raw pointers, so these meshes must not go away with a single track;
    // static storage keeps them.
    static std::unique_ptr<Mesh> halo = ProceduralMesh::Sphere(1.0f, 12, 6);
    Material* white = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.75f, 0.9f, 1.0f, 1.0f), nullptr, "nitro white");
    white->SetColor("_EmissionColor", Vec4(0.25f, 0.35f, 0.45f, 1.0f));
    Material* yellow = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f, 0.8f, 0.1f, 1.0f), nullptr, "nitro yellow");
    Material* whiteGlow = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.25f, 0.45f, 0.7f, 1.0f), nullptr, "nitro glow");
    Material* yellowGlow = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.55f, 0.4f, 0.05f, 1.0f), nullptr, "nitro glow");
    for (std::size_t k = 0; k < t.nitros.size(); ++k) {
        const DriftNitro& p = t.nitros[k];
        const bool isYellow = p.kind == DriftNitroKind::Yellow;
        // The centre is 1.4 m up and the box 2.8 m high, so the trigger reaches down to the road
        // surface although the canister floats.
        GameObject* o = Marker(fmt::format("Nitro{}", k), root, p.position + Vec3(0.0f, 1.4f, 0.0f), Quat(1, 0, 0, 0));
        o->tag = drift_tags::kNitro;
        o->layer = 2;
        auto* c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = Vec3(3.2f, 2.8f, 3.2f);
        // The first child says what the pick-up is.
        GameObject* body = GameObject::Create(isYellow ? "NitroYellow" : "NitroWhite", &o->transform());
        // Only the yellow kind gets a tag of its own; a white pick-up's child is set apart by its
        // name and material.
        if (isYellow) body->tag = drift_tags::kNitroYellow;
        body->transform().SetLocalPosition(Vec3(0.0f, -0.4f, 0.0f));
        body->transform().SetLocalRotation(Euler(0.0f, 0.0f, 18.0f));
        auto* r = body->AddComponent<MeshRenderer>(canister.get(), isYellow ? yellow : white);
        r->castShadows = false;
        body->AddComponent<DriftTrackSpin>();
        // Created after the body, because the body has to remain the first child.
        GameObject* glow = GameObject::Create("Glow", &o->transform());
        glow->transform().SetLocalScale(Vec3(1.25f));
        auto* g = glow->AddComponent<MeshRenderer>(halo.get(), isYellow ? yellowGlow : whiteGlow);
        g->castShadows = false;
        out.nitros.push_back(o);
    }
}

// Triggers tagged "Drop" below every drop stretch, and one under the whole track.
void BuildDrops(const DriftTrack& t, Transform* root, DriftTrackObjects& out) {
    // Walks each side in runs of drop segments, lays a trigger box below and outside each run, and
    // ends with one large box under everything. The tops of the boxes lie below the road, so
    // driving along the ledge does not touch them.
    const int n = t.Count();
    Transform* parent = &GameObject::Create("DropZones", root)->transform();
    auto drop = [&](const Vec3& centre, const Vec3& size, float yaw) {
        GameObject* o = Marker(fmt::format("Drop{}", out.drops.size()), parent, centre, YawRotation(yaw));
        o->tag = drift_tags::kDrop;
        o->layer = 2;
        auto* c = o->AddComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = size;
        out.drops.push_back(o);
    };
    for (DriftSide side : kSides) {
        // The header has no step: i moves on by one over other kinds of edge and jumps to j after
        // a run of drop.
        for (int i = 0; i < n;) {
            const DriftEdge& e = t.EdgeAt(side, i);
            if (e.kind != DriftEdgeKind::Drop) {
                ++i;
                continue;
            }
            // Up to five segments a box, fewer where the stretch bends.
            int j = i + 1;
            // A box is straight, so a run ends where the road's direction differs by 8 degrees or
            // more from that at i. j starts one past i, so the walk always advances. It may reach
            // n but not pass it, and j % n then ends the last box at point 0.
            while (j < n && j - i < 5 && t.EdgeAt(side, j).kind == DriftEdgeKind::Drop &&
                   glm::dot(t.Forward(i), t.Forward(j)) > std::cos(8.0f * Mathf::Deg2Rad))
                ++j;
            const Vec3 a = Beyond(t, i, side, e.runoff), b = Beyond(t, j % n, side, e.runoff);
            // Out to 30 m, but never over another part of the road.
            const Vec3 outward = Outward(t, (i + j) / 2 % n, side);
            float reach = 30.0f;
            // Probes outward from the middle of the ledge's line in 2 m steps. If the probe at 12
            // m is the first over another part of the road, reach becomes 10, the last clear step;
            // if none is, it stays 30.
            for (float d = 2.0f; d <= 30.0f; d += 2.0f) {
                const Vec3 p = (a + b) * 0.5f + outward * d;
                const DriftTrackSpot s = t.Locate(XZ(p));
                const DriftCentrePoint& c = t.centre[s.segment];
                // The arc test keeps the drop's own road from counting. With a half width of 6 m
                // and no ledge, the first probe is about 8 m from the centre line, inside the 6 +
                // 3 = 9 m limit, and would end the search at once if nearness alone decided.
                if (s.distance < std::max(c.left, c.right) + 3.0f && std::abs(s.arc - t.Locate(XZ(a)).arc) > 40.0f) {
                    reach = d - 2.0f;
                    break;
                }
            }
            // With 3 m or less to spare no box is laid here, and only the large box at the bottom
            // catches a fall.
            if (reach > 3.0f) {
                const Vec3 chord = b - a;
                // The extra 2 m carry the box a metre past either end of the chord, so
                // neighbouring boxes overlap.
                const float len = glm::length(XZ(chord)) + 2.0f;
                // The top is 1.5 m below the lower end, and the box is at least 3 m high so that a
                // fast fall does not slip through a thin one. Ends at 10 and 9.5 with a depth of 8
                // give a box from 8 down to 0; a depth of 1 gives 8 down to 5.
                const float top = std::min(a.y, b.y) - 1.5f, bottom = top - std::max(3.0f, e.depth);
                // From a metre inside the ledge's line (a bend's chord cuts inside it) outwards.
                const Vec3 centre = (a + b) * 0.5f + outward * (reach * 0.5f - 1.0f);
                // The box faces along the chord, so its x is the reach outward and its z the
                // length. With a reach of 30 it is 32 m wide and centred 14 m out, which covers
                // from 2 m inside the ledge's line to 30 m outside it.
                drop({centre.x, (top + bottom) * 0.5f, centre.z}, Vec3(reach + 2.0f, top - bottom, len), DriftYawOf(XZ(chord)));
            }
            i = j;
        }
    }
    // Whatever falls off the world lands here.
    Vec2 lo(1e30f), hi(-1e30f);
    // The bounds start inside out, so the first point replaces them all. Without points they would
    // stay that way, which is why the box below depends on n.
    float low = 1e30f;
    for (const DriftCentrePoint& c : t.centre) {
        lo = glm::min(lo, XZ(c.position));
        hi = glm::max(hi, XZ(c.position));
        low = std::min(low, c.position.y);
    }
    float deepest = 0.0f;
    for (const auto* list : {&t.leftEdges, &t.rightEdges})
        for (const DriftEdge& e : *list) deepest = std::max(deepest, e.depth);
    if (n > 0) {
        const Vec2 c = (lo + hi) * 0.5f, size = hi - lo + Vec2(1200.0f);
        // The 1200 m added to the size leave 600 m beyond the track on every side. With the lowest
        // road at 0 and the deepest drop 20, the centre is at -45 and the box fills -50 to -40,
        // well below the drop.
        drop({c.x, low - deepest - 25.0f, c.y}, Vec3(size.x, 10.0f, size.y), 0.0f);
    }
}

// --- The road and what lies beside it -------------------------------------------------------

struct Surfaces {
    // One batch for each look. BuildRoad and BuildSurfaces add to them piece by piece, and Build
    // then writes each as one object, with one ground tag where it has a collider. A surface that
    // needs another tag therefore needs a batch of its own.
    Batch road, kerb, grass, sand, ledge, paint, chequer;
};

// The road: five points across each centre point, so that the lamps' light has somewhere
// to fall.
void BuildRoad(const DriftTrack& t, const LampLight& light, Surfaces& s) {
    const int n = t.Count();
    // Five columns make four quads across. A road 4 m to the left and 8 m to the right of its
    // centre line gets them at -4, -1, 2, 5 and 8.
    constexpr int kAcross = 5;
    MeshBuilder& m = s.road.builder();
    std::vector<float> arc = t.ArcLengths();
    const float length = t.CentreLength();
    // One row more than there are points: row n repeats the positions of point 0, but with the
    // whole length as its texture coordinate. On a 1200 m loop the last segment so runs up to v =
    // 100 instead of back to 0, which would squeeze the entire texture run into it.
    std::vector<std::uint32_t> first(n + 1);
    for (int k = 0; k <= n; ++k) {
        const int i = k % n;
        const DriftCentrePoint& c = t.centre[i];
        const float v = (k == n ? length : arc[i]) / 12.0f;
        first[k] = static_cast<std::uint32_t>(m.vertexCount());
        for (int a = 0; a < kAcross; ++a) {
            const float u = static_cast<float>(a) / (kAcross - 1);
            const float lateral = -c.left + (c.left + c.right) * u;
            const Vec3 p = c.position + t.Right(i) * lateral;
            m.AddVertex(p, kUp, {u, v}, light.At(p));
        }
    }
    // Row k + 1 always exists because of that extra row, so no index has to wrap here.
    for (int k = 0; k < n; ++k)
        for (int a = 0; a + 1 < kAcross; ++a) {
            const std::uint32_t bl = first[k] + a, br = first[k] + a + 1, fl = first[k + 1] + a, fr = first[k + 1] + a + 1;
            // Clockwise from above: back-left, front-left, front-right, back-right.
            m.AddTriangle(bl, fl, fr);
            m.AddTriangle(bl, fr, br);
        }
}

// A flat band beside the road from `from` to `to` metres beyond the edge, on the segments
// from i to i + 1 where `want` holds.
void Band(const DriftTrack& t, const LampLight& light, Batch& b, DriftSide side, int i, float from, float to, float lift,
          float vPerMetre, float vAt) {
    // vAt is the arc length at point i. `from` and `to` may be negative, which puts the band over
    // the road itself.
    const int j = t.Next(i);
    Vec3 a0 = Beyond(t, i, side, from), a1 = Beyond(t, i, side, to);
    Vec3 b0 = Beyond(t, j, side, from), b1 = Beyond(t, j, side, to);
    for (Vec3* p : {&a0, &a1, &b0, &b1}) p->y += lift;
    const float len = glm::length(XZ(t.centre[j].position - t.centre[i].position));
    // v runs with the arc length, so each band takes up where the one before it ended: at 30 m,
    // over a 4 m segment and with 0.25 a metre, it goes from 7.5 to 8.5. The length is that of the
    // centre line, not of the band, or the two would drift apart in bends. u repeats every 4 m but
    // never covers less than one whole texture.
    const Vec2 uv0(0.0f, vAt * vPerMetre), uv1(std::max(1.0f, (to - from) / 4.0f), (vAt + len) * vPerMetre);
    MeshBuilder& m = b.builder();
    // Left of the road the band runs outward to the left: keep its faces up.
    const bool left = side == DriftSide::Left;
    const Vec3 bl = left ? a1 : a0, br = left ? a0 : a1, fl = left ? b1 : b0, fr = left ? b0 : b1;
    const std::uint32_t k0 = m.AddVertex(bl, kUp, {uv0.x, uv0.y}, light.At(bl));
    const std::uint32_t k1 = m.AddVertex(fl, kUp, {uv0.x, uv1.y}, light.At(fl));
    const std::uint32_t k2 = m.AddVertex(fr, kUp, {uv1.x, uv1.y}, light.At(fr));
    const std::uint32_t k3 = m.AddVertex(br, kUp, {uv1.x, uv0.y}, light.At(br));
    m.AddTriangle(k0, k1, k2);
    m.AddTriangle(k0, k2, k3);
}

void BuildSurfaces(const DriftTrack& t, const LampLight& light, Surfaces& s) {
    // A segment takes its surface from the stretch its start point belongs to, and both of its
    // ends use that stretch's width. Wall segments get no band, and neither does a drop without a
    // ledge.
    const int n = t.Count();
    const std::vector<float> arc = t.ArcLengths();
    for (DriftSide side : kSides) {
        for (int i = 0; i < n; ++i) {
            const DriftEdge& e = t.EdgeAt(side, i);
            if (e.kind == DriftEdgeKind::Grass || e.kind == DriftEdgeKind::Sand) {
                // Kerbs on the edges of the bends, over the run-off's first metre.
                const float bend = Bend(t, i);
                const bool inside = (BendSide(t, i) > 0.0f) == (side == DriftSide::Right);
                if (bend > (inside ? 10.0f : 18.0f)) Band(t, light, s.kerb, side, i, -0.05f, 1.2f, 0.06f, 1.0f / 3.0f, arc[i]);
                // The run-off starts at the road's edge and passes under the kerb. It is lowered
                // by 3 cm and the kerb raised by 6, so the two lie 9 cm apart where they overlap
                // and do not flicker against each other.
                Band(t, light, e.kind == DriftEdgeKind::Grass ? s.grass : s.sand, side, i, 0.0f, e.runoff, -0.03f, 0.25f,
                     arc[i]);
            } else if (e.kind == DriftEdgeKind::Drop && e.runoff > 0.05f) {
                // Slightly above the road's height, as a surface to drive on; the drop begins at
                // its outer edge.
                Band(t, light, s.ledge, side, i, 0.0f, e.runoff, 0.02f, 0.25f, arc[i]);
            }
        }
    }
    // The finish line, chequered across the road, and the grid's boxes.
    if (n > 0) {
        // Lifted 2.5 cm off the road, since two faces in the same plane would flicker.
        const Vec3 f = t.Forward(0), r = t.Right(0), c = t.centre[0].position + Vec3(0.0f, 0.025f, 0.0f);
        const Vec3 l = c - r * t.centre[0].left, rr = c + r * t.centre[0].right;
        const float half = 1.0f;
        // The stripe is 2 m deep, and the texture covers 2 m of width for each unit, so a 12 m
        // road gets 6 units across by 1 along and the chequers keep their proportions.
        s.chequer.builder().AddQuad(l - f * half, l + f * half, rr + f * half, rr - f * half, light.At(c), 0, Vec2(0.0f),
                                    Vec2((t.centre[0].left + t.centre[0].right) / 2.0f, 1.0f));
    }
    for (const DriftPose& g : t.grid) {
        const Vec2 fd = DriftDirectionOf(g.yaw);
        // r is f turned a quarter to the right, by the same rule as DriftTrack::Right.
        const Vec3 f(fd.x, 0.0f, fd.y), r(fd.y, 0.0f, -fd.x);
        const Vec3 c = g.position + Vec3(0.0f, 0.03f, 0.0f);
        const Vec4 lit = light.At(c);
        // w is half the bar's width, so 0.12 paints 24 cm. The ends must differ, because a bar of
        // no length has no direction to normalise.
        auto bar = [&](Vec3 a, Vec3 b, float w) {
            const Vec3 d = glm::normalize(b - a), side(d.z, 0.0f, -d.x);
            s.paint.builder().AddQuad(a - side * w, b - side * w, b + side * w, a + side * w, lit);
        };
        // A box open at the back: the front bar and the two sides.
        const Vec3 fl = c + f * 2.9f - r * 1.3f, fr = c + f * 2.9f + r * 1.3f;
        // The front bar is 2.6 m long and lies 2.9 m ahead of the slot's position; the sides run
        // back 1.6 m from its ends, so they stop 1.3 m ahead of that position.
        bar(fl, fr, 0.12f);
        bar(fl - f * 1.6f, fl, 0.1f);
        bar(fr - f * 1.6f, fr, 0.1f);
    }
}

// --- Barriers ------------------------------------------------------------------------------------

struct Walls {
    // These batches are only for show. What a truck hits is `solid`, built from plain slabs, so a
    // change to a barrier's shape does not move its collider.
    Batch concrete, tyres, metal, containers, facade, roofs, rock, banners, pavement;
    MeshBuilder solid;  // the colliders of them all
};

// How tall the collider of a barrier style stands.
float SolidHeight(DriftWallStyle s) {
    // The default covers concrete, tyres, armco and fence. Their colliders stand higher than what
    // is drawn, 1.6 m against 0.95 m for the concrete profile, so a bouncing truck is still held
    // back.
    switch (s) {
        case DriftWallStyle::Building: return 8.0f;
        case DriftWallStyle::Rock: return 6.0f;
        case DriftWallStyle::Containers: return 3.0f;
        default: return 1.6f;
    }
}

// A wall's collider from a to b: a slab 0.8 m thick, its road face on the line a-b.
void SolidSegment(MeshBuilder& m, Vec3 a, Vec3 b, const Vec3& out, float height) {
    // The foot goes 0.6 m below the surface so that no gap opens under the wall, and the same 0.6
    // is added to the height to keep the top in place: a height of 1.6 gives a slab from -0.6 to
    // 1.6.
    a.y -= 0.6f;
    b.y -= 0.6f;
    const Vec3 up(0.0f, height + 0.6f, 0.0f), back = out * 0.8f;
    m.AddQuad(a, a + up, b + up, b);                          // facing the road (one way or the other: colliders are two-sided)
    m.AddQuad(b + back, b + back + up, a + back + up, a + back);
    m.AddQuad(a + up, a + up + back, b + up + back, b + up);  // the top
}

void JerseyBarrier(Walls& w, const LampLight& light, Vec3 a, Vec3 b, const Vec3& outA, const Vec3& outB, float along0,
                   float along1) {
    // The profile across: (outward, up) from the road face's foot.
    const Vec2 profile[] = {{0.0f, 0.0f}, {0.06f, 0.28f}, {0.2f, 0.95f}, {0.44f, 0.95f}, {0.58f, 0.28f}, {0.64f, 0.0f}};
    // Each end is moved out along its own outward direction, which the neighbouring segment uses
    // too for the point they share, so the profile stays closed through a bend.
    MeshBuilder& m = w.concrete.builder();
    const Vec4 la = light.At(a), lb = light.At(b);
    for (int k = 0; k + 1 < 6; ++k) {
        const Vec3 p0 = a + outA * profile[k].x + Vec3(0.0f, profile[k].y, 0.0f);
        const Vec3 p1 = a + outA * profile[k + 1].x + Vec3(0.0f, profile[k + 1].y, 0.0f);
        const Vec3 q0 = b + outB * profile[k].x + Vec3(0.0f, profile[k].y, 0.0f);
        const Vec3 q1 = b + outB * profile[k + 1].x + Vec3(0.0f, profile[k + 1].y, 0.0f);
        const Vec3 nrm = glm::normalize(glm::cross(q0 - p0, p1 - p0));
        const std::uint32_t i0 = m.AddVertex(p0, nrm, {along0 / 4.0f, profile[k].y}, la);
        const std::uint32_t i1 = m.AddVertex(p1, nrm, {along0 / 4.0f, profile[k + 1].y}, la);
        const std::uint32_t i2 = m.AddVertex(q1, nrm, {along1 / 4.0f, profile[k + 1].y}, lb);
        const std::uint32_t i3 = m.AddVertex(q0, nrm, {along1 / 4.0f, profile[k].y}, lb);
        m.AddTriangle(i0, i1, i2);
        m.AddTriangle(i0, i2, i3);
    }
}

void BuildWalls(const DriftTrack& t, const LampLight& light, Walls& w) {
    // Goes round once for each side. Every segment that is not a drop gets a collider and then the
    // looks of its style. Shapes and colours vary by hashes of indices rather than by a random
    // generator, so the same track comes out the same each time.
    const int n = t.Count();
    const std::vector<float> arc = t.ArcLengths();
    for (DriftSide side : kSides) {
        // Metres along this side's run of containers, where the next box starts, boxes placed.
        float containerAt = 0.0f, containerNext = 0.0f;
        int containerBox = 0;
        for (int i = 0; i < n; ++i) {
            const DriftEdge& e = t.EdgeAt(side, i);
            if (e.kind == DriftEdgeKind::Drop) continue;
            const int j = t.Next(i);
            // Beyond a run-off the barrier stands at its outer edge, where the band from
            // BuildSurfaces ends; both take the width from the stretch at i.
            const float gap = e.kind == DriftEdgeKind::Wall ? 0.3f : e.runoff;
            Vec3 a = Beyond(t, i, side, gap), b = Beyond(t, j, side, gap);
            const Vec3 outA = Outward(t, i, side), outB = Outward(t, j, side);
            // The closing segment leads to point 0, whose arc is 0. With the last point at 1196 m
            // on a 1200 m loop it has to run from 1196 to 1200, or the textures would race
            // backwards over it.
            const float a0 = arc[i], a1 = j == 0 ? t.CentreLength() : arc[j];
            const Vec4 la = light.At(a), lb = light.At(b);
            // Added before the styles part ways, so a new style has a collider even while nothing
            // is drawn for it.
            SolidSegment(w.solid, a, b, (outA + outB) * 0.5f, SolidHeight(e.style));
            switch (e.style) {
                case DriftWallStyle::Concrete:
                case DriftWallStyle::Fence:
                    JerseyBarrier(w, light, a, b, outA, outB, a0, a1);
                    // Sponsor boards along the outside of the bends.
                    if (Bend(t, i) > 14.0f && (BendSide(t, i) > 0.0f) != (side == DriftSide::Right) && i % 3 == 0) {
                        // The banner texture is used as four rows, each a quarter of its height. A
                        // hash of 0.6 gives 2.4, cut to 2, so the board shows v from 0.5 to 0.75.
                        const float row = static_cast<float>(static_cast<int>(Hash01(i, 3) * 4.0f)) / 4.0f;
                        const Vec3 up(0.0f, 1.0f, 0.0f);
                        // The boards start at 0.95 m, the height of the barrier's top, and rise a
                        // metre above it.
                        const Vec3 pa = a + outA * 0.1f + Vec3(0.0f, 0.95f, 0.0f), pb = b + outB * 0.1f + Vec3(0.0f, 0.95f, 0.0f);
                        MeshBuilder& m = w.banners.builder();
                        const Vec3 nrm = -(outA + outB) * 0.5f;
                        const std::uint32_t k0 = m.AddVertex(pa, nrm, {0.0f, row + 0.25f}, la);
                        const std::uint32_t k1 = m.AddVertex(pa + up, nrm, {0.0f, row}, la);
                        const std::uint32_t k2 = m.AddVertex(pb + up, nrm, {1.0f, row}, lb);
                        const std::uint32_t k3 = m.AddVertex(pb, nrm, {1.0f, row + 0.25f}, lb);
                        m.AddTriangle(k0, k1, k2);
                        m.AddTriangle(k0, k2, k3);
                    }
                    break;
                case DriftWallStyle::Tyres: {
                    // Two rows of tyres facing the road, dark on top and behind.
                    const float h = 1.15f, d = 0.7f;
                    MeshBuilder& m = w.tyres.builder();
                    const Vec3 up(0.0f, h, 0.0f);
                    // Takes the corners in order round the face. The p corners belong to the
                    // segment's start and the q corners to its end, and each pair has its own
                    // light.
                    auto face = [&](Vec3 p0, Vec3 p1, Vec3 q1, Vec3 q0, Vec2 uvA, Vec2 uvB, Vec4 ca, Vec4 cb) {
                        const Vec3 nrm = glm::normalize(glm::cross(p1 - p0, q0 - p0));
                        const std::uint32_t k0 = m.AddVertex(p0, nrm, {uvA.x, uvA.y}, ca);
                        const std::uint32_t k1 = m.AddVertex(p1, nrm, {uvA.x, uvB.y}, ca);
                        const std::uint32_t k2 = m.AddVertex(q1, nrm, {uvB.x, uvB.y}, cb);
                        const std::uint32_t k3 = m.AddVertex(q0, nrm, {uvB.x, uvA.y}, cb);
                        m.AddTriangle(k0, k1, k2);
                        m.AddTriangle(k0, k2, k3);
                    };
                    face(a, a + up, b + up, b, {a0 / 2.4f, 1.0f}, {a1 / 2.4f, 0.0f}, la, lb);
                    // The top is given just the strip of the texture from v 0.95 to 1, so it does
                    // not show the pattern of the front.
                    face(a + up, a + up + outA * d, b + up + outB * d, b + up, {0.0f, 0.95f}, {0.5f, 1.0f}, la, lb);
                    break;
                }
                case DriftWallStyle::Armco: {
                    // A rail on posts.
                    MeshBuilder& m = w.metal.builder();
                    const Vec3 lo(0.0f, 0.45f, 0.0f), hi(0.0f, 0.82f, 0.0f);
                    const Vec3 nrm = -(outA + outB) * 0.5f;
                    const Vec4 steel = Rgb(178, 184, 190);
                    const std::uint32_t k0 = m.AddVertex(a + lo, nrm, {0.0f, 0.0f}, steel * la);
                    const std::uint32_t k1 = m.AddVertex(a + hi, nrm, {0.0f, 1.0f}, steel * la);
                    const std::uint32_t k2 = m.AddVertex(b + hi, nrm, {1.0f, 1.0f}, steel * lb);
                    const std::uint32_t k3 = m.AddVertex(b + lo, nrm, {1.0f, 0.0f}, steel * lb);
                    m.AddTriangle(k0, k1, k2);
                    m.AddTriangle(k0, k2, k3);
                    // One post at the segment's start, set behind the rail; the next segment
                    // brings the post for this one's end.
                    w.metal.Box(a + outA * 0.15f + Vec3(0.0f, 0.45f, 0.0f), Vec3(0.12f, 0.9f, 0.12f), 0.0f, Rgb(120, 124, 128) * la);
                    break;
                }
                case DriftWallStyle::Containers: {
                    // Boxes end to end along the edge, stacked one to three high.
                    const float len = glm::length(XZ(b - a));
                    const Vec3 dir = len > 1e-3f ? Vec3(b.x - a.x, 0.0f, b.z - a.z) / len : Vec3(0.0f, 0.0f, 1.0f);
                    static const Vec4 paints[] = {Rgb(190, 60, 40), Rgb(40, 90, 160), Rgb(30, 120, 80), Rgb(210, 160, 40),
                                                  Rgb(150, 150, 155), Rgb(120, 40, 110), Rgb(200, 100, 30)};
                    // Places each box whose start falls within this segment, which may be none, as
                    // a box is usually longer than a segment. With 4 m segments the first box
                    // starts at 0 and the next at 12.3, in the fourth segment, which covers 12 to
                    // 16 m.
                    while (containerNext < containerAt + len) {
                        // The offset gives the right side other hash numbers than the left, or
                        // both would show the same row of boxes.
                        const int k = containerBox++ + static_cast<int>(side) * 7919;
                        // The box's middle: 6.1 m is half its 12.2 m length, added to how far into
                        // this segment it starts. A start at 12.3 in a segment beginning at 12
                        // puts the middle 6.4 m along.
                        const Vec3 base = a + dir * (containerNext - containerAt + 6.1f) + outA * 1.3f;
                        const int high = 1 + static_cast<int>(Hash01(k, 5) * 2.4f);
                        for (int h = 0; h < high; ++h) {
                            // The remainder keeps the index inside the seven paints even if the
                            // hash comes out as exactly 1.
                            const Vec4 c = paints[static_cast<int>(Hash01(k, 11 + h) * 7.0f) % 7] * light.At(base);
                            // A box is 2.6 m high, so the middle of the lowest is 1.3 m up. The
                            // hash turns each box by up to a degree either way, so a stack does
                            // not look perfectly aligned.
                            w.containers.TexturedBox(base + Vec3(0.0f, 1.3f + 2.6f * h, 0.0f), Vec3(2.45f, 2.6f, 12.2f),
                                                     DriftYawOf(XZ(dir)) + (Hash01(k, 17 + h) - 0.5f) * 2.0f, c, 0.0f);
                        }
                        // A box's length and 10 cm of space.
                        containerNext += 12.3f;
                    }
                    containerAt += len;
                    break;
                }
                case DriftWallStyle::Building: {
                    // House fronts a little back from the road, a block every 20 m.
                    const int block = static_cast<int>(a0 / 20.0f) + static_cast<int>(side) * 1000;
                    // Height and tint depend on nothing but the block number, so the segments of
                    // one block match. A segment starting at 37 m belongs to block 1 on the left
                    // and 1001 on the right. A hash of 0.6 gives 8 + 4 * 2 = 16 m.
                    const float h = 8.0f + 4.0f * std::floor(Hash01(block, 21) * 4.0f);
                    // The collider stays at the line a-b, so a truck is stopped at the pavement's
                    // edge, 1.4 m before the front.
                    const Vec3 fa = a + outA * 1.4f, fb = b + outB * 1.4f;
                    const Vec4 tint = glm::mix(Rgb(210, 190, 160), Rgb(160, 170, 185), Hash01(block, 23));
                    MeshBuilder& m = w.facade.builder();
                    const Vec3 up(0.0f, h, 0.0f), nrm = -(outA + outB) * 0.5f;
                    // One texture unit is 6 m both ways, so a taller house shows more storeys
                    // rather than stretched ones: 12 m of height gives two units.
                    const std::uint32_t k0 = m.AddVertex(fa, nrm, {a0 / 6.0f, h / 6.0f}, tint * la);
                    const std::uint32_t k1 = m.AddVertex(fa + up, nrm, {a0 / 6.0f, 0.0f}, tint * la);
                    const std::uint32_t k2 = m.AddVertex(fb + up, nrm, {a1 / 6.0f, 0.0f}, tint * lb);
                    const std::uint32_t k3 = m.AddVertex(fb, nrm, {a1 / 6.0f, h / 6.0f}, tint * lb);
                    m.AddTriangle(k0, k1, k2);
                    m.AddTriangle(k0, k2, k3);
                    // The roof and the pavement in front.
                    w.roofs.builder().AddQuad(fa + up, fa + up + outA * 14.0f, fb + up + outB * 14.0f, fb + up,
                                              Rgb(90, 86, 84));
                    const Vec3 lift(0.0f, 0.15f, 0.0f);
                    // The pavement's top, 15 cm up, and then its face towards the road.
                    w.pavement.builder().AddQuad(a + lift, b + lift, fb + lift, fa + lift, la);
                    w.pavement.builder().AddQuad(a, a + lift, b + lift, b, la);
                    // The side walls where the next block stands taller or lower.
                    const int nextBlock = static_cast<int>(a1 / 20.0f) + static_cast<int>(side) * 1000;
                    // True when the segment crosses a 20 m mark: from 38 to 42 m the block goes
                    // from 1 to 2.
                    if (nextBlock != block) {
                        // Has to stay the same formula as for h above, because it predicts the
                        // height the next segment will choose.
                        const float h2 = 8.0f + 4.0f * std::floor(Hash01(nextBlock, 21) * 4.0f);
                        // The taller of the two, so that one wall from the ground up closes the
                        // step whichever side it is on: 8 m beside 16 m gives a wall of 16.
                        const float top = std::max(h, h2);
                        const Vec3 up2(0.0f, top, 0.0f);
                        w.roofs.builder().AddQuad(fb, fb + up2, fb + up2 + outB * 14.0f, fb + outB * 14.0f, Rgb(150, 140, 130));
                    }
                    break;
                }
                case DriftWallStyle::Rock: {
                    // A rock face rising from the edge, rough.
                    MeshBuilder& m = w.rock.builder();
                    // Pairs of metres outward and up. The first row is 0.3 m below the ground so
                    // that no gap shows at the foot.
                    const float rows[][2] = {{0.0f, -0.3f}, {0.5f, 2.2f}, {1.6f, 5.0f}, {3.2f, 8.0f}, {5.5f, 10.5f}};
                    std::uint32_t prevA = 0, prevB = 0;
                    for (int r = 0; r < 5; ++r) {
                        // The shift comes from the centre point's index, not the segment's. This
                        // segment's end at j gets the same values as the next one's start, so the
                        // faces meet without cracks. A hash of 0.75 moves a point 0.4 m outward;
                        // the foot is never moved.
                        const float na = r == 0 ? 0.0f : (Hash01(i, r) - 0.5f) * 1.6f, nb = r == 0 ? 0.0f : (Hash01(j, r) - 0.5f) * 1.6f;
                        // From the third row up, as much as 3 m is added. Dividing the index by 3
                        // gives three neighbouring points the same addition, which makes broad
                        // crags instead of spikes.
                        const float ha = rows[r][1] + (r > 1 ? 3.0f * Hash01(i / 3, 40 + r) : 0.0f);
                        const float hb = rows[r][1] + (r > 1 ? 3.0f * Hash01(j / 3, 40 + r) : 0.0f);
                        const Vec3 pa = a + outA * (rows[r][0] + na) + Vec3(0.0f, ha, 0.0f);
                        const Vec3 pb = b + outB * (rows[r][0] + nb) + Vec3(0.0f, hb, 0.0f);
                        const Vec3 nrm = glm::normalize(-outA + Vec3(0.0f, 0.4f, 0.0f));
                        const std::uint32_t ia = m.AddVertex(pa, nrm, {a0 / 6.0f, ha / 6.0f}, la * 0.95f);
                        const std::uint32_t ib = m.AddVertex(pb, nrm, {a1 / 6.0f, hb / 6.0f}, lb * 0.95f);
                        // The first row has nothing below it to join; it only becomes the previous
                        // row for the next pass.
                        if (r > 0) {
                            m.AddTriangle(prevA, ia, ib);
                            m.AddTriangle(prevA, ib, prevB);
                        }
                        prevA = ia;
                        prevB = ib;
                    }
                    break;
                }
            }
            // Another style ends the run of containers, so the next run starts with a box right at
            // its beginning.
            if (e.style != DriftWallStyle::Containers) containerAt = containerNext = 0.0f;
        }
    }
}

}  // namespace

DriftTrackObjects DriftTrackBuilder::Build(const DriftTrack& t, Transform* parent) {
    // Creates the root and its light, then the race's objects, the road and the barriers, and last
    // the surroundings. The mesh helpers only collect geometry in Surfaces and Walls; objects come
    // from it when the batches are written here.
    DriftTrackObjects out;
    out.root = GameObject::Create(t.name.empty() ? fmt::format("DriftTrack{}", t.number) : t.name, parent);
    Transform* root = &out.root->transform();

    // The light of the track's time of day, applied whenever the root is shown.
    out.sun = GameObject::Create("Sun", root);
    auto* sun = out.sun->AddComponent<Light>();
    auto* look = out.root->AddComponent<DriftTrackLook>();
    DriftTrackLook::Configure(*look, t.lighting, *sun);
    look->sun = sun;
    look->Apply();

    // Below two points there is no road to build, and the helpers further down index point 0 and
    // take remainders by the count. The caller still gets a root with its light, and the rest of
    // the result as it was initialised.
    if (t.Count() < 2) return out;
    const Kit kit = MakeKit(t);
    // The lamps' light is worked out from the track's data and goes into the vertex colours, so it
    // is needed here, long before BuildLamps creates the lamps.
    const LampLight light(t);

    BuildRaceObjects(t, root, out);
    BuildDrops(t, root, out);

    Transform* track = &GameObject::Create("Track", root)->transform();
    Surfaces s;
    BuildRoad(t, light, s);
    BuildSurfaces(t, light, s);
    // The collider is made from the mesh that is drawn, so the wheels rest on what is seen. With
    // two points or more the road has geometry, so it needs no test for being empty, unlike the
    // batches below.
    if (MeshRenderer* r = s.road.Write("Road", track, {kit.road}, false)) GroundCollider(r->gameObject(), *r->mesh, drift_tags::kRoad);
    // Kerbs carry the road's tag, as the ledges do, so driving over them is not taken for leaving
    // the track.
    if (!s.kerb.empty())
        if (MeshRenderer* r = s.kerb.Write("Kerbs", track, {kit.kerb}, false))
            GroundCollider(r->gameObject(), *r->mesh, drift_tags::kRoad);
    if (!s.grass.empty())
        if (MeshRenderer* r = s.grass.Write("Grass", track, {kit.grass}, false))
            GroundCollider(r->gameObject(), *r->mesh, drift_tags::kGrass);
    if (!s.sand.empty())
        if (MeshRenderer* r = s.sand.Write("Sand", track, {kit.sand}, false))
            GroundCollider(r->gameObject(), *r->mesh, drift_tags::kSand);
    if (!s.ledge.empty())
        if (MeshRenderer* r = s.ledge.Write("Ledges", track, {kit.concrete}, false))
            GroundCollider(r->gameObject(), *r->mesh, drift_tags::kRoad);
    // Paint and stripe get no collider: they lie a few centimetres above the road, and the wheels
    // should run on the road below.
    if (!s.paint.empty()) s.paint.Write("GridBoxes", track, {kit.paint}, false);
    if (!s.chequer.empty()) s.chequer.Write("FinishStripe", track, {kit.chequer}, false);

    Walls w;
    BuildWalls(t, light, w);
    Transform* barriers = &GameObject::Create("Barriers", root)->transform();
    if (!w.concrete.empty()) w.concrete.Write("ConcreteBarriers", barriers, {kit.concrete}, true);
    if (!w.tyres.empty()) w.tyres.Write("TyreWalls", barriers, {kit.tyres}, true);
    if (!w.metal.empty()) w.metal.Write("GuardRails", barriers, {kit.metal}, true);
    if (!w.containers.empty()) w.containers.Write("ContainerWalls", barriers, {kit.containers}, true);
    if (!w.facade.empty()) w.facade.Write("HouseFronts", barriers, {kit.facade}, true);
    if (!w.roofs.empty()) w.roofs.Write("Roofs", barriers, {kit.painted}, false);
    if (!w.rock.empty()) w.rock.Write("RockFaces", barriers, {kit.rock}, true);
    if (!w.banners.empty()) w.banners.Write("SponsorBoards", barriers, {kit.banner}, false);
    if (!w.pavement.empty()) w.pavement.Write("Pavements", barriers, {kit.concrete}, false);
    if (!w.solid.empty()) {
        GameObject* solid = GameObject::Create("BarrierColliders", barriers);
        // A layer of its own, apart from the ground's, so the two can be told apart by layer.
        solid->layer = kBarrierLayer;
        // Used just to turn the builder's quads into vertices and triangles; no renderer is given
        // this mesh.
        Mesh collision;
        w.solid.WriteTo(collision);
        std::vector<int> tris;
        // Reads submesh 0 alone, so anything added to w.solid under another submesh would have no
        // collider.
        for (std::uint32_t i : collision.GetTriangles(0)) tris.push_back(static_cast<int>(i));
        solid->AddComponent<MeshCollider>()->SetMesh(collision.vertices(), std::move(tris));
    }

    // Made ahead of the calls below because the scenery and the finish gantry both receive it as
    // the parent for their colliders.
    Transform* solids = &GameObject::Create("SceneryColliders", root)->transform();
    BuildGround(t, kit, light, root);
    BuildScenery(t, kit, light, root, solids);
    BuildLamps(t, kit, root);
    BuildFinishGantry(t, kit, light, root, solids);
    return out;
}

}  // namespace haulage

/*
 * Turns the wheels' contact points into strips of quads. AddSkidMark stores a section in the ring,
 * works out its left and right edges from the previous section of the strip, and raises `updated`.
 * LateUpdate then rebuilds the whole mesh once, however many sections the frame's physics steps
 * added. Mark numbers keep growing and are reduced to a slot only on access, which is how Rebuild
 * can tell when a predecessor has been overwritten.
 */
#include "game/drift/SkidmarksDrift.h"

#include "engine/physics/WheelCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "game/drift/WheelSkidmarksDrift.h"

#include <cmath>

namespace haulage {

void SkidmarksDrift::Awake() {
    // At least one slot even when maxMarks is zero or negative, since the slot number is a
    // remainder by this size.
    skidmarks.assign(static_cast<std::size_t>(std::max(maxMarks, 1)), markSection{});
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (r && !r->mesh) {
        Mesh* m = Assets::Create<Mesh>("Skidmarks");
        m->dynamic = true;
        r->mesh = m;
    }
    // Without a renderer this stays null: marks are still stored and segments counted, but no mesh
    // is written.
    mesh_ = r ? r->mesh.get() : nullptr;
}

void SkidmarksDrift::Start() {
    // The marks are written in world coordinates.
    if (transform().position() != Vec3(0.0f)) transform().SetPosition(Vec3(0.0f));
}

int SkidmarksDrift::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    // Negative intensity adds nothing, while zero still adds an invisible section that keeps the
    // strip joined.
    if (intensity < 0.0f) return -1;
    const int size = static_cast<int>(skidmarks.size());
    if (size == 0) return -1;

    // With 1024 slots, mark 1030 goes into slot 6 and replaces mark 6. A strip's first section
    // leaves the slot's old edges in place until its second section sets them.
    markSection& s = skidmarks[static_cast<std::size_t>(numMarks % size)];
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;

    if (lastIndex != -1) {
        markSection& p = skidmarks[static_cast<std::size_t>(lastIndex % size)];
        // Travel crossed with the normal points sideways: moving along +z on flat ground gives
        // (-1, 0, 0) after scaling, so a width of 0.275 puts posl at x -0.1375 and posr at +0.1375
        // from the centre.
        Vec3 x = glm::cross(s.pos - p.pos, normal);
        const float len = glm::length(x);
        if (len > 1e-6f) {
            x /= len;
        } else {
            // No movement across the ground since the last mark: keep the strip's
            // direction rather than make a section of no width (or of NaNs).
            x = Vec3(p.tangent);
        }
        const Vec3 half = x * (markWidth * 0.5f);
        s.posl = s.pos + half;
        s.posr = s.pos - half;
        s.tangent = Vec4(x, 1.0f);
        if (p.lastIndex == -1) {  // the strip's first section takes the same direction
            p.tangent = s.tangent;
            p.posl = p.pos + half;
            p.posr = p.pos - half;
        }
    }
    updated = true;
    // The caller passes this number back as lastIndex to continue the strip; passing -1 starts a
    // new one.
    return numMarks++;
}

void SkidmarksDrift::LateUpdate() {
    if (!skidmake) {
        // Every wheel in the scene now marks; wheels made later do not.
        for (WheelCollider* w : Scene::FindObjectsOfType<WheelCollider>())
            w->gameObject().AddComponent<WheelSkidmarksDrift>();
        skidmake = true;
    }
    if (!updated) return;
    updated = false;
    Rebuild();
}

void SkidmarksDrift::Rebuild() {
    Mesh* m = mesh_.get();
    const int size = static_cast<int>(skidmarks.size());
    const int n = std::min(numMarks, size);
    // A section whose predecessor has been overwritten starts nothing.
    auto live = [&](const markSection& c) { return c.lastIndex != -1 && c.lastIndex > numMarks - size; };
    // With 1030 marks in 1024 slots, a section counts only if its lastIndex is above 6; marks 0 to
    // 5 are already gone. Counting first gives the exact size to reserve.
    int count = 0;
    for (int i = 0; i < n; ++i) count += live(skidmarks[static_cast<std::size_t>(i)]) ? 1 : 0;
    segments_ = count;
    if (!m) return;

    // Written once each (no zero-filling first): the buffers of a full ring are 4096 vertices.
    const std::size_t nv = std::size_t(count) * 4;
    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents, colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(nv);
    normals.reserve(nv);
    tangents.reserve(nv);
    colors.reserve(nv);
    uvs.reserve(nv);
    triangles.reserve(std::size_t(count) * 6);
    for (int i = 0; i < n; ++i) {
        const markSection& c = skidmarks[static_cast<std::size_t>(i)];
        if (!live(c)) continue;
        const markSection& p = skidmarks[static_cast<std::size_t>(c.lastIndex % size)];
        // Taken before the four vertices are added, so it is the index of this quad's first one.
        // Neighbouring quads share no vertices.
        const auto b = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(p.posl);
        vertices.push_back(p.posr);
        vertices.push_back(c.posl);
        vertices.push_back(c.posr);
        normals.push_back(p.normal);
        normals.push_back(p.normal);
        normals.push_back(c.normal);
        normals.push_back(c.normal);
        tangents.push_back(p.tangent);
        tangents.push_back(p.tangent);
        tangents.push_back(c.tangent);
        tangents.push_back(c.tangent);
        const Vec4 pc(0.0f, 0.0f, 0.0f, p.intensity), cc(0.0f, 0.0f, 0.0f, c.intensity);
        colors.push_back(pc);
        colors.push_back(pc);
        colors.push_back(cc);
        colors.push_back(cc);
        uvs.emplace_back(0.0f, 0.0f);
        uvs.emplace_back(1.0f, 0.0f);
        uvs.emplace_back(0.0f, 1.0f);
        uvs.emplace_back(1.0f, 1.0f);
        // Two triangles with the same winding share the edge b+1 to b+2; the second quad, with b =
        // 4, gives 4, 6, 5 and 6, 7, 5.
        for (std::uint32_t t : {b, b + 2, b + 1, b + 2, b + 3, b + 1}) triangles.push_back(t);
    }
    // The segment count can shrink as strips are overwritten, so the old contents go first; old
    // triangles could otherwise refer to vertices beyond the new list.
    m->Clear();
    m->SetVertices(std::move(vertices));
    m->SetNormals(std::move(normals));
    m->SetTangents(std::move(tangents));
    m->SetTriangles(std::move(triangles));
    m->SetColors(std::move(colors));
    m->SetUVs(std::move(uvs));
}

}  // namespace haulage

#include "game/drift/SkidmarksDrift.h"

#include "engine/physics/WheelCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "game/drift/WheelSkidmarksDrift.h"

#include <cmath>

namespace haulage {

void SkidmarksDrift::Awake() {
    skidmarks.assign(static_cast<std::size_t>(std::max(maxMarks, 1)), markSection{});
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (r && !r->mesh) {
        Mesh* m = Assets::Create<Mesh>("Skidmarks");
        m->dynamic = true;
        r->mesh = m;
    }
    mesh_ = r ? r->mesh.get() : nullptr;
}

void SkidmarksDrift::Start() {
    // The marks are written in world coordinates.
    if (transform().position() != Vec3(0.0f)) transform().SetPosition(Vec3(0.0f));
}

int SkidmarksDrift::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0.0f) return -1;
    const int size = static_cast<int>(skidmarks.size());
    if (size == 0) return -1;

    markSection& s = skidmarks[static_cast<std::size_t>(numMarks % size)];
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;

    if (lastIndex != -1) {
        markSection& p = skidmarks[static_cast<std::size_t>(lastIndex % size)];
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
    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents, colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    const int n = std::min(numMarks, size);
    vertices.reserve(std::size_t(n) * 4);
    normals.reserve(std::size_t(n) * 4);
    tangents.reserve(std::size_t(n) * 4);
    colors.reserve(std::size_t(n) * 4);
    uvs.reserve(std::size_t(n) * 4);
    triangles.reserve(std::size_t(n) * 6);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const markSection& c = skidmarks[static_cast<std::size_t>(i)];
        // A section whose predecessor has been overwritten starts nothing.
        if (c.lastIndex == -1 || c.lastIndex <= numMarks - size) continue;
        const markSection& p = skidmarks[static_cast<std::size_t>(c.lastIndex % size)];
        vertices.insert(vertices.end(), {p.posl, p.posr, c.posl, c.posr});
        normals.insert(normals.end(), {p.normal, p.normal, c.normal, c.normal});
        tangents.insert(tangents.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        colors.insert(colors.end(), {Vec4(0, 0, 0, p.intensity), Vec4(0, 0, 0, p.intensity),
                                     Vec4(0, 0, 0, c.intensity), Vec4(0, 0, 0, c.intensity)});
        uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
        const auto b = static_cast<std::uint32_t>(k * 4);
        triangles.insert(triangles.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
        ++k;
    }
    segments_ = k;
    if (!m) return;
    m->Clear();
    m->SetVertices(std::move(vertices));
    m->SetNormals(std::move(normals));
    m->SetTangents(std::move(tangents));
    m->SetTriangles(std::move(triangles));
    m->SetColors(std::move(colors));
    m->SetUVs(std::move(uvs));
}

}  // namespace haulage

/*
 * Generates basic solids, a ground plane and a road strip as meshes. Each shape method adds
 * vertices and triangles to a local MeshBuilder, and Finish copies the result into a new Mesh that
 * the caller owns. Index order decides which side of a triangle is the front, so it has to agree
 * with the normals given to the vertices. Cylinder and RoadStrip go on to adjust the finished
 * mesh, one turning it to its axis and the other recomputing normals.
 */
#include "engine/render/ProceduralMesh.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>

namespace haulage {
namespace {

std::unique_ptr<Mesh> Finish(const MeshBuilder& b, const char* name) {
    auto m = std::make_unique<Mesh>(name);
    b.WriteTo(*m);
    return m;
}

// Rotation taking +Y to `axis`.
Mat3 AxisFrame(const Vec3& axis) {
    // An axis too short to normalise counts as up, which leads to the identity below.
    Vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : kUp;
    // Near up or down the cross product below shrinks towards zero and gives no usable direction,
    // so both cases return early. The downward one is a half turn about X, not a mirror, so
    // winding survives.
    if (glm::dot(a, kUp) > 0.9999f) return Mat3(1.0f);
    if (glm::dot(a, kUp) < -0.9999f) return Mat3(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, -1));
    // The columns are where X, Y and Z end up. For axis +X they are -Z, +X and -Y, still a pure
    // rotation.
    Vec3 x = glm::normalize(glm::cross(kUp, a));
    Vec3 z = glm::cross(x, a);
    return Mat3(x, a, z);
}

}  // namespace

std::unique_ptr<Mesh> ProceduralMesh::Box(const Vec3& size, float uvPerMetre) {
    MeshBuilder b;
    Vec3 h = size * 0.5f;
    // Each face: its outward normal and two in-plane axes (right, up as seen from outside).
    struct Face {
        Vec3 n, r, u;
        float w, hgt;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, size.x, size.y},   // front (-Z), seen from -Z
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, size.x, size.y},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, size.z, size.y},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.z, size.y},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, size.x, size.z},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, size.x, size.z},  // bottom
    };
    for (const Face& f : faces) {
        // The dot product picks the half size along the normal, and abs leaves the sign to f.n.
        // With size (2, 4, 6) the right face lies at x = 1 and the left at x = -1; without abs
        // both would lie at x = 1.
        Vec3 c = f.n * glm::abs(glm::dot(f.n, h));
        Vec3 r = f.r * (f.w * 0.5f), u = f.u * (f.hgt * 0.5f);
        Vec2 uvMax = uvPerMetre > 0.0f ? Vec2(f.w, f.hgt) * uvPerMetre : Vec2(1.0f);
        // Corners run bottom left, top left, top right, bottom right as seen from outside, which
        // is clockwise. A 2 by 4 face with uvPerMetre 0.5 gets UVs up to (1, 2).
        b.AddQuad(c - r - u, c - r + u, c + r + u, c + r - u, Vec4(1.0f), 0, Vec2(0.0f), uvMax);
    }
    return Finish(b, "Box");
}

std::unique_ptr<Mesh> ProceduralMesh::Cylinder(float radius, float height, int segments, const Vec3& axis, bool flat) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    MeshBuilder b;
    float hh = height * 0.5f;
    // Unit direction for step i, starting at +Z and turning towards +X. Having length 1, it also
    // serves as the smooth side normal.
    auto ring = [&](int i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3(std::sin(a), 0.0f, std::cos(a));
    };
    // Sides: going round by increasing angle is clockwise seen from +Y.
    for (int i = 0; i < segments; ++i) {
        Vec3 d0 = ring(i), d1 = ring(i + 1);
        Vec3 n0 = d0, n1 = d1;
        // Both edges take the direction of the side's middle. This works because each side adds
        // its own four vertices and shares none with its neighbours.
        if (flat) n0 = n1 = glm::normalize(d0 + d1);
        float u0 = static_cast<float>(i) / static_cast<float>(segments);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        std::uint32_t a = b.AddVertex(d0 * radius - Vec3(0, hh, 0), n0, {u0, 0});
        std::uint32_t c = b.AddVertex(d0 * radius + Vec3(0, hh, 0), n0, {u0, 1});
        std::uint32_t e = b.AddVertex(d1 * radius + Vec3(0, hh, 0), n1, {u1, 1});
        std::uint32_t f = b.AddVertex(d1 * radius - Vec3(0, hh, 0), n1, {u1, 0});
        // Seen from outside, increasing angle runs to the left: (bottom0, bottom1, top1) is clockwise.
        b.AddTriangle(a, f, e);
        b.AddTriangle(a, e, c);
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? hh : -hh;
        Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        std::uint32_t centre = b.AddVertex(Vec3(0, y, 0), n, {0.5f, 0.5f});
        // Read after the centre vertex is added, so it is the index of the first rim vertex.
        std::uint32_t first = static_cast<std::uint32_t>(b.vertexCount());
        // The rim repeats its first point at the end, so p + 1 below stays valid for the last
        // triangle without wrapping.
        for (int i = 0; i <= segments; ++i) {
            Vec3 d = ring(i);
            b.AddVertex(d * radius + Vec3(0, y, 0), n, Vec2(0.5f) + Vec2(d.x, d.z) * 0.5f);
        }
        for (int i = 0; i < segments; ++i) {
            std::uint32_t p = first + static_cast<std::uint32_t>(i), q = p + 1;
            // Seen from below the same order runs the other way, so the bottom cap swaps p and q
            // to face down.
            if (cap == 0)
                b.AddTriangle(centre, p, q);
            else
                b.AddTriangle(centre, q, p);
        }
    }
    auto m = Finish(b, "Cylinder");
    Mat3 r = AxisFrame(axis);
    // The exact comparison is enough because AxisFrame returns a literal identity for an upright
    // axis. Normals can use the same matrix as positions since it only rotates.
    if (r != Mat3(1.0f)) {
        std::vector<Vec3> v = m->vertices(), n = m->normals();
        for (auto& p : v) p = r * p;
        for (auto& p : n) p = r * p;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
    }
    return m;
}

std::unique_ptr<Mesh> ProceduralMesh::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    MeshBuilder b;
    Vec3 tip(0, height, 0);
    // Upward part of the side normal for a horizontal part of 1. Radius 3 and height 4 give 0.75,
    // which normalises to (0.8, 0.6), at right angles to the side line (-3, 4). The max avoids
    // dividing by zero for a flat cone.
    float slope = radius / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        // Facetted on purpose: the low-poly look.
        Vec3 n = glm::normalize(glm::normalize(d0 + d1) + Vec3(0, slope, 0));
        std::uint32_t p = b.AddVertex(d0 * radius, n, {0, 0});
        std::uint32_t q = b.AddVertex(d1 * radius, n, {1, 0});
        std::uint32_t t = b.AddVertex(tip, n, {0.5f, 1});
        b.AddTriangle(p, q, t);
        Vec3 down(0, -1, 0);
        // The base is built in the same loop, with separate vertices because its normal points
        // down. The order bc, bq, bp is reversed so that it faces down too.
        std::uint32_t bp = b.AddVertex(d0 * radius, down, {0, 0});
        std::uint32_t bq = b.AddVertex(d1 * radius, down, {1, 0});
        std::uint32_t bc = b.AddVertex(Vec3(0.0f), down, {0.5f, 0.5f});
        b.AddTriangle(bc, bq, bp);
    }
    return Finish(b, "Cone");
}

std::unique_ptr<Mesh> ProceduralMesh::Wedge(const Vec3& size) {
    MeshBuilder b;
    Vec3 h = size * 0.5f;
    // Corners: bottom front/back, top back (the ramp's high edge).
    Vec3 bfl(-h.x, -h.y, -h.z), bfr(h.x, -h.y, -h.z), bbl(-h.x, -h.y, h.z), bbr(h.x, -h.y, h.z);
    Vec3 tbl(-h.x, h.y, h.z), tbr(h.x, h.y, h.z);
    b.AddQuad(bfl, tbl, tbr, bfr);  // slope, facing up and forward (-Z)
    b.AddQuad(bbr, tbr, tbl, bbl);  // back wall (+Z)
    b.AddQuad(bfr, bbr, bbl, bfl);  // bottom
    // Sides: triangles.
    auto tri = [&](Vec3 p0, Vec3 p1, Vec3 p2) {
        // The normal follows from the corner order, so swapping two corners would flip the normal
        // and the facing together. For the right side the cross product points to +X.
        Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        std::uint32_t a = b.AddVertex(p0, n, {0, 0});
        std::uint32_t c = b.AddVertex(p1, n, {1, 0});
        std::uint32_t d = b.AddVertex(p2, n, {1, 1});
        b.AddTriangle(a, c, d);
    };
    tri(bfr, tbr, bbr);  // right (+X)
    tri(bfl, bbl, tbl);  // left (-X)
    return Finish(b, "Wedge");
}

std::unique_ptr<Mesh> ProceduralMesh::Plane(float width, float depth, int cellsX, int cellsZ, float uvTile) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    MeshBuilder b;
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(cellsX);
            float fz = static_cast<float>(z) / static_cast<float>(cellsZ);
            Vec3 p((fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth);
            // Tiled UVs come from the position, so they are zero at the centre and negative on one
            // half: width 10 with uvTile 5 runs from -1 to 1.
            Vec2 uv = uvTile > 0.0f ? Vec2(p.x, p.z) / uvTile : Vec2(fx, fz);
            b.AddVertex(p, kUp, uv);
        }
    // Must match the order of the loops above, with cellsX + 1 vertices in a row. With 4 cells
    // across, (2, 1) is vertex 7.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsX + 1) + x); };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // (x,z) -> (x,z+1) -> (x+1,z+1) is clockwise seen from above.
            b.AddTriangle(at(x, z), at(x, z + 1), at(x + 1, z + 1));
            b.AddTriangle(at(x, z), at(x + 1, z + 1), at(x + 1, z));
        }
    return Finish(b, "Plane");
}

std::unique_ptr<Mesh> ProceduralMesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshBuilder b;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // The last column repeats the first position with u = 1; sharing vertices would squeeze
        // the whole texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            float th = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            b.AddVertex(n * radius, n,
                        {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    // Rows at the poles have all their points in one place, so one triangle of each cell there has
    // no area and is skipped. The default 16 by 8 sphere has 224 triangles instead of 256.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Seen from outside, increasing s runs to the left, increasing r runs down:
            // (r, s) -> (r + 1, s) -> (r, s + 1) turns clockwise.
            if (r > 0) b.AddTriangle(at(r, s), at(r + 1, s), at(r, s + 1));
            if (r < rings - 1) b.AddTriangle(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1));
        }
    return Finish(b, "Sphere");
}

std::unique_ptr<Mesh> ProceduralMesh::RoadStrip(const std::vector<Vec3>& centre, float width, float vPerMetre,
                                                bool closed, float lift) {
    MeshBuilder b;
    std::size_t n = centre.size();
    // Too few points give an empty mesh, not null.
    if (n < 2) return Finish(b, "Road");
    float hw = width * 0.5f;
    float v = 0.0f;
    // A closed road visits its first point again as a new pair of vertices, so v keeps growing
    // over the joining piece instead of dropping back to 0.
    std::size_t count = closed ? n + 1 : n;
    std::uint32_t prevL = 0, prevR = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& p = centre[i % n];
        // Direction: averaged over the neighbours so that corners mitre.
        Vec3 prev = (i > 0 || closed) ? centre[(i + n - 1) % n] : p;
        // An open end has no neighbour beyond it and uses the point itself, so its direction comes
        // from its single segment.
        Vec3 next = (i + 1 < n || closed) ? centre[(i + 1) % n] : p;
        Vec3 dir = next - prev;
        dir.y = 0.0f;
        // Coinciding or vertically stacked neighbours leave no horizontal direction, and
        // normalising zero would give NaN.
        if (glm::length(dir) < 1e-6f) dir = kForward;
        dir = glm::normalize(dir);
        Vec3 right(dir.z, 0.0f, -dir.x);  // +Z forward gives +X right
        // Measured in three dimensions, so slopes count at full length. Points 10 m apart at 0.1
        // per metre advance v by 1.
        if (i > 0) v += glm::length(p - centre[(i - 1) % n]) * vPerMetre;
        Vec3 up = kUp * lift;
        std::uint32_t l = b.AddVertex(p - right * hw + up, kUp, {0.0f, v});
        std::uint32_t r = b.AddVertex(p + right * hw + up, kUp, {1.0f, v});
        if (i > 0) {
            // prevL -> l -> r runs forward then right: clockwise seen from above.
            b.AddTriangle(prevL, l, r);
            b.AddTriangle(prevL, r, prevR);
        }
        prevL = l;
        prevR = r;
    }
    auto m = Finish(b, "Road");
    // The vertices were added with straight-up normals, which do not fit a sloping road.
    m->RecalculateNormals();
    return m;
}

}  // namespace haulage

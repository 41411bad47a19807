/*
 * Checks the generated meshes and the tools that combine, validate and bound them. Most tests
 * build a mesh, walk its index list three at a time and use FaceNormal to see which way each
 * triangle faces, since winding alone decides what gets culled. The others feed in deliberately
 * broken meshes, watch the version counter, or compare transformed bounds with corners worked out
 * by hand. No window or renderer is needed.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralMesh.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using namespace haulage;

namespace {

struct Shape {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    Vec3 inside;  // a point inside the (convex) shape
};

// The cross product of two edges, left unnormalised: its length is twice the triangle's area, so a
// sliver gives nearly zero and callers otherwise use just the sign. Here i is the position of the
// triangle's first index in t, a multiple of 3. Corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0),
// which is up.
Vec3 FaceNormal(const Mesh& m, std::size_t i, const std::vector<std::uint32_t>& t) {
    const auto& v = m.vertices();
    return glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
}

}  // namespace

// Every closed shape: valid, clockwise front faces pointing away from its inside, and
// vertex normals on the same side as their faces (lighting and culling both rely on it).
TEST(ProceduralMeshTest, ClosedShapesFaceOutwards) {
    const Shape shapes[] = {
        {"box", [] { return ProceduralMesh::Box({2, 1, 3}); }, Vec3(0.0f)},
        {"cylinder", [] { return ProceduralMesh::Cylinder(0.5f, 2.0f, 12); }, Vec3(0.0f)},
        {"cylinder on X", [] { return ProceduralMesh::Cylinder(0.5f, 0.4f, 10, kRight, true); }, Vec3(0.0f)},
        {"cone", [] { return ProceduralMesh::Cone(1.0f, 2.0f, 9); }, Vec3(0, 0.5f, 0)},
        {"wedge", [] { return ProceduralMesh::Wedge({2, 1, 3}); }, Vec3(0, -0.2f, 0.6f)},
        {"sphere", [] { return ProceduralMesh::Sphere(1.0f, 12, 6); }, Vec3(0.0f)},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        std::string why;
        // Stops the test here on failure, because the loop below uses the indices to read vertices
        // and normals without checking them.
        ASSERT_TRUE(m->Validate(&why)) << why;
        ASSERT_GT(m->triangleCount(), 0u);
        auto t = m->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            Vec3 n = FaceNormal(*m, i, t);
            if (glm::length(n) < 1e-9f) continue;  // degenerate sliver at a pole
            Vec3 centroid = (m->vertices()[t[i]] + m->vertices()[t[i + 1]] + m->vertices()[t[i + 2]]) / 3.0f;
            // In a convex shape the way from an inner point to a face's centroid has a positive
            // part along the outward normal. This is why each shape brings its own inside point.
            EXPECT_GT(glm::dot(n, centroid - s.inside), 0.0f) << "triangle " << i / 3 << " faces inwards";
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(n, m->normals()[t[i + k]]), 0.0f) << "vertex normal against its face, triangle " << i / 3;
        }
    }
}

TEST(ProceduralMeshTest, PlaneFacesUpAndTilesItsUVsByMetres) {
    auto m = ProceduralMesh::Plane(20.0f, 10.0f, 4, 2, 5.0f);
    auto t = m->triangles();
    EXPECT_EQ(m->triangleCount(), 4u * 2u * 2u);
    for (std::size_t i = 0; i < t.size(); i += 3) EXPECT_GT(FaceNormal(*m, i, t).y, 0.0f);
    EXPECT_NEAR(m->bounds().size().x, 20.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().size().z, 10.0f, 1e-4f);
    float umin = 1e9f, umax = -1e9f;
    for (Vec2 uv : m->uv()) {
        umin = std::min(umin, uv.x);
        umax = std::max(umax, uv.x);
    }
    EXPECT_NEAR(umax - umin, 4.0f, 1e-4f);  // 20 m at one tile every 5 m
}

TEST(ProceduralMeshTest, RoadStripFollowsItsCentreLine) {
    // An L-shaped centre line: north, then east.
    std::vector<Vec3> line = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 20}, {20, 0, 20}};
    // The 0.1 turns metres into v: the line is 4 * 10 = 40 m long, so v ends at 4. Each of the
    // five points gives a left and a right vertex, in that order, so point i owns vertices 2i and
    // 2i + 1.
    auto m = ProceduralMesh::RoadStrip(line, 6.0f, 0.1f, false, 0.05f);
    ASSERT_TRUE(m->Validate());
    ASSERT_EQ(m->vertexCount(), 10);
    const auto& v = m->vertices();
    const auto& uv = m->uv();
    // Left edge (u = 0) is to the left of the direction of travel: at the start, -X.
    EXPECT_NEAR(v[0].x, -3.0f, 1e-4f);
    EXPECT_NEAR(v[1].x, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(uv[1].x, 1.0f);
    EXPECT_NEAR(v[0].y, 0.05f, 1e-6f);
    // Going east at the end, left is +Z.
    EXPECT_NEAR(v[8].z, 23.0f, 1e-4f);
    EXPECT_NEAR(v[9].z, 17.0f, 1e-4f);
    // v counts metres along the line.
    EXPECT_NEAR(uv[8].y, 4.0f, 1e-4f);
    auto t = m->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) EXPECT_GT(FaceNormal(*m, i, t).y, 0.0f) << "triangle " << i / 3;
    for (Vec3 n : m->normals()) EXPECT_GT(n.y, 0.99f);

    // A single point has no direction to lay a strip along, so the result is an empty mesh, not a
    // null pointer.
    EXPECT_EQ(ProceduralMesh::RoadStrip({{0, 0, 0}}, 6.0f)->vertexCount(), 0);
}

TEST(ProceduralMeshTest, AppendingThroughAMirrorKeepsFacesOutward) {
    auto box = ProceduralMesh::Box(Vec3(1.0f));
    MeshBuilder b;
    // The scale applies first, then the move, so the box ends up centred on (5, 0, 0). Its
    // determinant is -1 * 2 * 1 = -2: a negative one reverses the winding, and Append has to turn
    // each triangle round to keep it facing outwards.
    Mat4 mirror = glm::scale(glm::translate(Mat4(1.0f), {5, 0, 0}), {-1, 2, 1});
    b.Append(*box, mirror, 2);
    Mesh m;
    b.WriteTo(m);
    // Appending to submesh 2 also creates 0 and 1, which stay empty.
    ASSERT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.GetTriangles(0).empty());
    const auto& t = m.GetTriangles(2);
    ASSERT_EQ(t.size(), 36u);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        Vec3 n = FaceNormal(m, i, t);
        Vec3 c = (m.vertices()[t[i]] + m.vertices()[t[i + 1]] + m.vertices()[t[i + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(n, c - Vec3(5, 0, 0)), 0.0f);
        EXPECT_GT(glm::dot(n, m.normals()[t[i]]), 0.0f);
    }
    EXPECT_NEAR(m.bounds().size().y, 2.0f, 1e-5f);
}

TEST(ProceduralMeshTest, ValidateNamesWhatIsWrong) {
    Mesh m("bad");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetTriangles({0, 2, 1});
    EXPECT_TRUE(m.Validate());
    struct Case {
        const char* name;
        std::function<void(Mesh&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"index past the end", [](Mesh& x) { x.SetTriangles({0, 2, 3}); }, "index 3"},
        {"not whole triangles", [](Mesh& x) { x.SetTriangles({0, 2}); }, "multiple of 3"},
        {"short normals", [](Mesh& x) { x.SetNormals({kUp}); }, "normals"},
        {"long colours", [](Mesh& x) { x.SetColors(std::vector<Vec4>(4, Vec4(1))); }, "colours"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy of the valid three-vertex mesh, so exactly one thing is
        // wrong and the message must name it.
        Mesh copy = m;
        c.spoil(copy);
        std::string why;
        EXPECT_FALSE(copy.Validate(&why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ProceduralMeshTest, ChangesBumpTheVersionAndClearEmpties) {
    auto m = ProceduralMesh::Box(Vec3(1.0f));
    // The tests ask for a larger version, not for a step of one, so a change may bump it more than
    // once.
    std::uint64_t v = m->version();
    m->SetColors(std::vector<Vec4>(static_cast<std::size_t>(m->vertexCount()), Vec4(1, 0, 0, 1)));
    EXPECT_GT(m->version(), v);
    v = m->version();
    m->Clear();
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_EQ(m->indexCount(), 0u);
    EXPECT_TRUE(m->Validate());
}

TEST(ProceduralMeshTest, TransformedBoundsEncloseTheTransformedCorners) {
    Bounds b{{1, 2, 3}, {1, 0.5f, 2}};
    Mat4 m = glm::rotate(glm::translate(Mat4(1.0f), {10, 0, 0}), 0.7f, glm::normalize(Vec3(1, 1, 0))) *
             glm::scale(Mat4(1.0f), {2, 1, 1});
    Bounds t = b.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 means +x, -y, +z, giving the corner (2, 1.5, 5).
        // The turn is about a slanted axis, so the box has to be fitted round all eight moved
        // corners; transforming min and max alone would not enclose them.
        Vec3 c = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        Vec3 w = Vec3(m * Vec4(c, 1));
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(t.min()[k], w[k] + 1e-4f);
            EXPECT_GE(t.max()[k], w[k] - 1e-4f);
        }
    }
}

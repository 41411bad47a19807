/*
 * Checks the geometry of line ribbons and the ageing of trails. Lines are built into a MeshBuilder
 * for a given camera position and inspected as a Mesh; trails are fed by moving their object and
 * stepping the engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace haulage;

TEST(LineRendererTest, RibbonHasItsWidthAndTurnsToTheCamera) {
    Engine engine;
    LineRenderer* l = nullptr;
    engine.BuildScene([&] { l = GameObject::Create("Guide")->AddComponent<LineRenderer>(); });
    l->SetPositionCount(3);
    l->SetPosition(0, {0, 0, 0});
    l->SetPosition(1, {0, 0, 5});
    l->SetPosition(2, {0, 0, 10});
    l->SetPosition(7, {9, 9, 9});  // out of range: ignored
    l->startWidth = 1.0f;
    l->endWidth = 0.2f;
    l->startColor = {1, 0, 0, 1};
    l->endColor = {0, 0, 1, 0};
    MeshBuilder b;
    l->BuildMesh({0, 10, 5}, b);  // camera overhead
    Mesh m;
    b.WriteTo(m);
    // Two vertices per point give 3 x 2 = 6; two segments of two triangles give 2 x 2 x 3 = 12
    // indices. Vertices 0 and 1 are the start edge, 4 and 5 the end edge.
    ASSERT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.indexCount(), 12u);
    const auto& v = m.vertices();
    EXPECT_NEAR(glm::length(v[0] - v[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(v[4] - v[5]), 0.2f, 1e-4f);
    // Seen from above the ribbon lies flat: its width runs along X.
    EXPECT_NEAR(std::fabs(v[0].x - v[1].x), 1.0f, 1e-4f);
    EXPECT_EQ(m.colors()[0], Vec4(1, 0, 0, 1));
    EXPECT_EQ(m.colors()[5], Vec4(0, 0, 1, 0));
    // Local points follow the object.
    l->useWorldSpace = false;
    l->transform().SetPosition({100, 0, 0});
    b.Clear();
    l->BuildMesh({0, 10, 5}, b);
    b.WriteTo(m);
    EXPECT_NEAR(m.bounds().center.x, 100.0f, 1e-3f);
    l->SetPositionCount(1);
    // Cleared first, so empty() reflects this build alone.
    b.Clear();
    l->BuildMesh({0, 10, 5}, b);
    EXPECT_TRUE(b.empty()) << "one point draws nothing";
}

TEST(TrailRendererTest, KeepsTheLastSecondsOfPath) {
    Engine engine;
    TrailRenderer* t = nullptr;
    engine.BuildScene([&] { t = GameObject::Create("Light Trail")->AddComponent<TrailRenderer>(); });
    t->time = 0.5f;
    t->minVertexDistance = 0.5f;
    for (int i = 0; i < 100; ++i) {
        t->transform().SetPosition({0, 0, static_cast<float>(i)});  // 60 m/s
        engine.Step(1.0f / 60.0f);
    }
    // Half a second at one point a frame: about 30 points.
    EXPECT_NEAR(t->positionCount(), 30, 2);
    t->emitting = false;
    // Longer than the 0.5 s trail time, so every point expires while none are added.
    engine.RunFor(0.6f);
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = true;
    engine.Step();
    engine.Step();
    // The first step lays a point; the second has moved 0 m, less than minVertexDistance, and lays
    // none.
    EXPECT_EQ(t->positionCount(), 1) << "standing still adds no points";
}

// The tyre-mark ring buffer and its mesh, on a small buffer.
#include "engine/core/Core.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/drift/SkidmarksDrift.h"
#include "game/drift/WheelSkidmarksDrift.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace haulage;

namespace {

class Skidmarks : public ::testing::Test {
protected:
    void Build(int maxMarks, Vec3 at = Vec3(0.0f)) {
        engine.BuildScene([&] {
            GameObject* o = GameObject::Create("Skidmarks");
            o->transform().SetPosition(at);
            o->AddComponent<MeshRenderer>();
            marks = o->AddComponent<SkidmarksDrift>();
            marks->maxMarks = maxMarks;
        });
    }
    void Frame() { engine.Step(0.02f); }
    // A point of a straight strip along +Z on flat ground.
    static Vec3 At(int k) { return Vec3(0.0f, 0.0f, static_cast<float>(k)); }
    // Adds a strip of `n` marks along +Z starting at z = `from`; the last mark number.
    int Strip(int from, int n) {
        int last = -1;
        for (int k = from; k < from + n; ++k) last = marks->AddSkidMark(At(k), kUp, 0.5f, last);
        return last;
    }

    Engine engine;
    SkidmarksDrift* marks = nullptr;
};

}  // namespace

TEST_F(Skidmarks, SecondSectionOfAStripMakesTheFirstQuad) {
    Build(8);
    Frame();
    ASSERT_NE(marks->mesh(), nullptr);
    EXPECT_EQ(marks->AddSkidMark(At(0), kUp, 0.4f, -1), 0);
    Frame();
    EXPECT_EQ(marks->segmentCount(), 0) << "a strip's first section makes nothing on its own";
    EXPECT_EQ(marks->mesh()->vertexCount(), 0);

    EXPECT_EQ(marks->AddSkidMark(At(1), kUp, 0.8f, 0), 1);
    Frame();
    ASSERT_EQ(marks->segmentCount(), 1);
    const Mesh& m = *marks->mesh();
    ASSERT_EQ(m.vertexCount(), 4);
    const auto& v = m.vertices();
    // From the first section's centre to the second's, a mark's width across, lifted.
    EXPECT_NEAR(glm::length(v[0] - v[1]), marks->markWidth, 1e-5f);
    EXPECT_NEAR(glm::length(v[2] - v[3]), marks->markWidth, 1e-5f);
    EXPECT_NEAR(glm::length((v[0] + v[1]) * 0.5f - Vec3(0.0f, 0.02f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length((v[2] + v[3]) * 0.5f - Vec3(0.0f, 0.02f, 1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(v[0].x - v[1].x), marks->markWidth, 1e-5f) << "across the direction of travel";
    const std::vector<std::uint32_t> tris{0, 2, 1, 2, 3, 1};
    EXPECT_EQ(m.triangles(), tris);
    ASSERT_EQ(m.colors().size(), 4u);
    EXPECT_FLOAT_EQ(m.colors()[0].a, 0.4f);
    EXPECT_FLOAT_EQ(m.colors()[1].a, 0.4f);
    EXPECT_FLOAT_EQ(m.colors()[2].a, 0.8f);
    EXPECT_EQ(m.colors()[3], Vec4(0.0f, 0.0f, 0.0f, 0.8f));
    const std::vector<Vec2> uv{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(m.uv(), uv);
    EXPECT_EQ(m.normals()[0], kUp);
    EXPECT_EQ(m.tangents()[0], m.tangents()[2]);
    EXPECT_FLOAT_EQ(m.tangents()[0].w, 1.0f);
}

TEST_F(Skidmarks, IntensityIsLimitedToOneAndNegativeAddsNothing) {
    Build(8);
    Frame();
    EXPECT_EQ(marks->AddSkidMark(At(0), kUp, 1.7f, -1), 0);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].intensity, 1.0f);
    EXPECT_EQ(marks->AddSkidMark(At(1), kUp, -0.1f, 0), -1);
    EXPECT_EQ(marks->numMarks, 1);
}

TEST_F(Skidmarks, RingBufferOverwritesTheOldestAndSkipsStaleSegments) {
    Build(8);
    Frame();
    // A strip of twelve: marks 4..11 survive in the eight slots.
    EXPECT_EQ(Strip(0, 12), 11);
    EXPECT_EQ(marks->numMarks, 12);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.z, 8.0f) << "mark 8 took mark 0's slot";
    Frame();
    // Mark k is drawn only while its predecessor's number is above 12 - 8 = 4.
    EXPECT_EQ(marks->segmentCount(), 6);
    // Every quad joins two consecutive marks one metre apart: none reaches into a
    // slot that has since been reused.
    const auto& v = marks->mesh()->vertices();
    ASSERT_EQ(v.size(), 24u);
    for (std::size_t q = 0; q < 6; ++q) EXPECT_NEAR(v[4 * q + 2].z - v[4 * q].z, 1.0f, 1e-5f) << "quad " << q;

    // A strip whose first section has been overwritten by others is dropped.
    const int start = marks->AddSkidMark(Vec3(5.0f, 0.0f, 0.0f), kUp, 0.5f, -1);  // mark 12
    Strip(100, 8);                                                                // marks 13..20
    marks->AddSkidMark(Vec3(5.0f, 0.0f, 1.0f), kUp, 0.5f, start);                 // mark 21
    Frame();
    EXPECT_EQ(marks->segmentCount(), 5) << "marks 16..20 of the second strip; 21's predecessor is gone";
    const auto& after = marks->mesh()->vertices();
    for (std::size_t q = 0; q < after.size() / 4; ++q) EXPECT_NE(after[4 * q + 2].x, 5.0f) << "quad " << q;
}

TEST_F(Skidmarks, MarksWithoutMovementGetNoNaN) {
    Build(8);
    Frame();
    int a = marks->AddSkidMark(At(0), kUp, 0.5f, -1);
    int b = marks->AddSkidMark(At(1), kUp, 0.5f, a);
    marks->AddSkidMark(At(1), kUp, 0.5f, b);  // the wheel did not move across the ground
    Frame();
    ASSERT_EQ(marks->segmentCount(), 2);
    for (const Vec3& p : marks->mesh()->vertices()) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_NEAR(glm::length(marks->skidmarks[2].posl - marks->skidmarks[2].posr), marks->markWidth, 1e-5f);
}

TEST_F(Skidmarks, OwnerMovesToTheOriginAndMeshIsOnlyRebuiltAfterNewMarks) {
    Build(8, Vec3(3.0f, 1.0f, -2.0f));
    Frame();
    EXPECT_EQ(marks->transform().position(), Vec3(0.0f));
    Strip(0, 3);
    Frame();
    const std::uint64_t version = marks->mesh()->version();
    Frame();
    EXPECT_EQ(marks->mesh()->version(), version) << "nothing new: no rebuild";
    EXPECT_FALSE(marks->updated);
}

TEST(WheelSkidmarks, WithoutAnOwnerItSaysSoAndMarksNothing) {
    Engine engine;
    LogCapture log;
    engine.BuildScene([] {
        GameObject* o = GameObject::Create("Wheel");
        o->AddComponent<WheelCollider>();
        o->AddComponent<WheelSkidmarksDrift>();
    });
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_TRUE(log.Contains("No skidmarks object found. Skidmarks will not be drawn"));
    auto* w = Scene::FindObjectOfType<WheelSkidmarksDrift>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->skidmarks.get(), nullptr);
    EXPECT_EQ(w->lastSkidmark, -1);
}

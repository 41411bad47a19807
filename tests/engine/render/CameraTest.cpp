#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"

using namespace haulage;

namespace {
struct CameraTest : ::testing::Test {
    Engine engine;
    Camera* cam = nullptr;
    void SetUp() override {
        engine.BuildScene([&] { cam = GameObject::Create("Cam")->AddComponent<Camera>(); });
    }
};
}  // namespace

// Our frame is left-handed: a camera looks along its +Z with +X to its right.
TEST_F(CameraTest, LooksAlongPlusZWithPlusXOnTheRight) {
    cam->transform().SetPosition({0, 1, -10});
    const float aspect = 16.0f / 9.0f;
    struct Case {
        Vec3 world;
        float x, y;  // expected side: -1 left/below, 0 centre, +1 right/above
    };
    const Case cases[] = {{{0, 1, 0}, 0, 0}, {{3, 1, 0}, 1, 0}, {{-3, 1, 0}, -1, 0}, {{0, 4, 0}, 0, 1}, {{0, -2, 0}, 0, -1}};
    for (const Case& c : cases) {
        Vec3 v = cam->WorldToViewportPoint(c.world, aspect);
        EXPECT_NEAR(v.z, 10.0f, 1e-3f);
        auto side = [](float f) { return std::fabs(f - 0.5f) < 1e-3f ? 0.0f : (f > 0.5f ? 1.0f : -1.0f); };
        EXPECT_EQ(side(v.x), c.x) << c.world.x << "," << c.world.y;
        EXPECT_EQ(side(v.y), c.y) << c.world.x << "," << c.world.y;
    }
    // Yawed +90 the camera looks along +X; then +Z (world) is on its left.
    cam->transform().SetRotation(Euler(0, 90, 0));
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 1, -10}, aspect).x, 0.5f, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint({10, 1, -5}, aspect).x, 0.5f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    cam->transform().SetPositionAndRotation({5, 3, -2}, Euler(20, 35, 0));
    cam->fieldOfView = 50.0f;
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 8.0f;
        for (Vec3 p : {Vec3(7, 2, 10), Vec3(0, 0, 4), Vec3(12, 6, 30)}) {
            Vec3 s = cam->WorldToScreenPoint(p, 1280, 720);
            Vec3 back = cam->ScreenToWorldPoint(s, 1280, 720);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-2f) << (ortho ? "ortho " : "persp ") << p.x;
        }
    }
}

TEST_F(CameraTest, ViewportRectAndFieldOfViewShapeTheProjection) {
    cam->fieldOfView = 90.0f;
    // At 90 degrees, a point as far up as it is ahead sits on the top edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 10}, 1.0f).y, 1.0f, 1e-4f);
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(cam->AspectFor(1000, 500), 1.0f, 1e-6f);
    Vec3 s = cam->WorldToScreenPoint({0, 0, 10}, 1000, 500);
    EXPECT_NEAR(s.x, 750.0f, 1e-2f);  // the middle of the right half
    // Scale on the camera object does not change the view.
    cam->transform().SetLocalScale({3, 3, 3});
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 10}, 1.0f).y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheDeepestOnScreen) {
    Camera* high = nullptr;
    Camera* toTexture = nullptr;
    auto picture = std::make_unique<RenderTexture>(8, 8);
    engine.BuildScene([&] {
        cam = GameObject::Create("Low")->AddComponent<Camera>();
        high = GameObject::Create("High")->AddComponent<Camera>();
        high->depth = 5;
        toTexture = GameObject::Create("Map")->AddComponent<Camera>();
        toTexture->depth = 9;
        toTexture->targetTexture = picture.get();
    });
    EXPECT_EQ(Camera::main(), high);
    cam->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), high);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

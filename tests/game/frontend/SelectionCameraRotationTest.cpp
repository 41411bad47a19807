/*
 * Turns the garage camera with injected touches and checks its turn per frame, x, and its offset
 * from the stage centre. Input is injected first and takes effect in the Frame call that follows.
 * Drag leaves its finger down so that a test can read x in mid-touch, and the test then calls
 * Lift. The turn is read after many frames and mostly with a tolerance, which gives it time to
 * settle.
 */
#include "engine/ui/UITestScene.h"

#include "engine/ui/UIFactory.h"
#include "game/frontend/SelectionCameraRotation.h"

#include <cmath>

using namespace haulage;

namespace {

// The garage camera 10 m behind the stage centre, and a button on a canvas at the screen's
// middle left to press on.
class SelectionCameraRotationTest : public test::UITestScene {
protected:
    SelectionCameraRotationTest() {
        engine.BuildScene([this] {
            GameObject* centre = GameObject::Create("StageCentre");
            centre->transform().SetPosition({0.0f, 1.0f, 0.0f});
            GameObject* cam = GameObject::Create("Main Camera");
            // Three above the centre and ten behind it, which gives the height of 3 and the radius
            // of 10 checked later.
            cam->transform().SetPosition({0.0f, 4.0f, -10.0f});
            orbit = cam->AddComponent<SelectionCameraRotation>();
            orbit->GunRootPos = &centre->transform();
            Canvas* canvas = UIFactory::CreateCanvas();
            button = UIFactory::CreateButton(&canvas->transform(), "Btn", "B");
            button->GetComponent<RectTransform>()->Place({0.0f, 0.5f}, {20.0f, 0.0f}, {200.0f, 200.0f});
        });
        Frame();
    }
    // Drags one finger from `from` by `perFrame` pixels each frame for `frames` frames.
    void Drag(Vec2 from, Vec2 perFrame, int frames) {
        EventSystem::InjectPointerDown(0, from.x, from.y);
        Frame();
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p += perFrame;
            EventSystem::InjectPointerMove(0, p.x, p.y);
            Frame();
        }
    }
    void Lift() {
        // Releases finger 0 only; a test that puts down another finger has to lift it itself.
        EventSystem::InjectPointerUp(0, 0.0f, 0.0f);
        Frame();
    }
    Vec3 Offset() const { return orbit->transform().position() - Vec3(0.0f, 1.0f, 0.0f); }
    Ref<SelectionCameraRotation> orbit;
    Button* button = nullptr;
};

}  // namespace

TEST_F(SelectionCameraRotationTest, WithoutATouchTheCameraDriftsRoundTheStageByItself) {
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_NEAR(orbit->x, 0.1f, 0.005f) << "5 x 0.02 degrees a frame";
    Vec3 offset = Offset();
    EXPECT_NEAR(offset.y, 3.0f, 1e-3f) << "the orbit is about the vertical";
    EXPECT_NEAR(std::hypot(offset.x, offset.z), 10.0f, 1e-3f);
    // At 0.1 degrees a frame, 240 frames make 24 degrees, or about 4 m sideways at radius 10. The
    // bound of 0.5 therefore tests the direction, not the exact angle.
    EXPECT_GT(offset.x, 0.5f) << "turning about the downward axis carries the camera from behind to the right";
}

TEST_F(SelectionCameraRotationTest, AHorizontalSwipeSteersTheTurnClampedToTwoPixels) {
    Drag({800.0f, 400.0f}, {12.0f, 0.0f}, 180);
    EXPECT_NEAR(orbit->x, 10.0f, 0.05f) << "the movement is clamped to 2 and times the gain 5";
    Lift();
    // A movement of -1 is within the clamp, so it gives -1 x 5 = -5; the 6 pixels upwards or
    // downwards add nothing.
    Drag({800.0f, 400.0f}, {-1.0f, 6.0f}, 120);
    EXPECT_NEAR(orbit->x, -5.0f, 0.05f) << "only the horizontal movement counts";
    Lift();
}

TEST_F(SelectionCameraRotationTest, AFingerOnAButtonOrTwoFingersLeaveTheCameraDrifting) {
    Vec2 onButton = button->GetComponent<RectTransform>()->ScreenCenter();
    // The finger travels 120 x 0.5 = 60 pixels, from 30 left of the button's centre to 30 right of
    // it. If it steered, x would be near 2.5.
    Drag(onButton - Vec2(30.0f, 0.0f), {0.5f, 0.0f}, 120);  // a slow slide that stays on the button
    EXPECT_NEAR(orbit->x, 0.1f, 0.005f);
    Lift();

    // This finger goes down first and never moves; its presence alone stops the drag of finger 0
    // from steering.
    EventSystem::InjectPointerDown(1, 900.0f, 300.0f);
    Drag({800.0f, 400.0f}, {12.0f, 0.0f}, 240);
    EXPECT_NEAR(orbit->x, 0.1f, 0.005f);
    Lift();
    EventSystem::InjectPointerUp(1, 900.0f, 300.0f);
    Frame();
}

TEST_F(SelectionCameraRotationTest, ARestingFingerHoldsTheTurn) {
    Drag({800.0f, 400.0f}, {12.0f, 0.0f}, 90);
    float turn = orbit->x;
    // A still finger must not count as no touch, or x would head back to the drift of 0.1.
    for (int i = 0; i < 30; ++i) Frame();  // the finger stays down, still
    EXPECT_FLOAT_EQ(orbit->x, turn);
    Lift();
}

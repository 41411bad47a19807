// The follow camera: behind the vehicle at its distance and height, orbiting on a drag,
// still when disabled.
#include "VehicleUIFixture.h"

#include "engine/render/Camera.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Builds a road, a career truck turned to face +X and the control rig, then runs two seconds so
// the follow camera has settled before a test measures it. The tests then drive, drag or disable
// the camera and compare its position with the spot that Behind() works out from the truck's
// current pose, while LooksAtTruck() checks its aim separately. Expected positions are recomputed
// at each check, so they move with the truck.
class RigCameraTest : public VehicleUITest {
protected:
    void SetUp() override {
        engine.BuildScene([&] {
            Road();
            truck = VehicleTemplates::CareerTruck();
            truck.root->transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));  // facing +X
            Rig();
        });
        Run(2.0f);
    }
    // Where the camera should sit: behind the truck and above it.
    Vec3 Behind(float distance, float height) const {
        const Transform& t = truck.root->transform();
        // Dropping the vertical part and normalizing again keeps the distance horizontal even when
        // the truck pitches. With the truck at the origin facing +X, distance 12 and height 4 give
        // (-12, 4, 0).
        Vec3 back = -t.forward();
        back.y = 0.0f;
        return t.position() + glm::normalize(back) * distance + Vec3(0.0f, height, 0.0f);
    }
    bool LooksAtTruck() const {
        Vec3 eye = cam.camera->transform().position();
        Vec3 at = truck.root->transform().position() + Vec3(0.0f, cam.rigCamera->TPSLookHeight, 0.0f);
        // A dot product of unit vectors above 0.995 allows the aim to be off by a little under 6
        // degrees.
        return glm::dot(cam.camera->transform().forward(), glm::normalize(at - eye)) > 0.995f;
    }
    VehicleTemplates::TruckParts truck;
};

}  // namespace

TEST_F(RigCameraTest, FollowsBehindAtItsDistanceAndHeight) {
    EXPECT_LT(glm::length(cam.camera->transform().position() - Behind(12.0f, 4.0f)), 0.3f);
    EXPECT_TRUE(LooksAtTruck());

    cam.rigCamera->SetDistanceAndHeight(24.0f, 6.0f);  // a coupled trailer's view
    Run(4.0f);
    EXPECT_LT(glm::length(cam.camera->transform().position() - Behind(24.0f, 6.0f)), 0.5f);
    EXPECT_TRUE(LooksAtTruck());

    // Driving away, it keeps up.
    truck.rig->StartEngine();
    truck.rig->input.throttle = 1.0f;
    Run(6.0f);
    EXPECT_GT(truck.root->transform().position().x, 20.0f);
    // The truck is still under throttle, so the limit is wider than at rest and leaves room for
    // the camera to trail.
    EXPECT_LT(glm::length(cam.camera->transform().position() - Behind(24.0f, 6.0f)), 2.0f);
}

TEST_F(RigCameraTest, ADragOnTheFreeScreenOrbitsAndTheViewSwingsBack) {
    Vec3 before = cam.camera->transform().position();
    // A finger on empty screen, dragged 200 pixels to the right.
    EventSystem::InjectPointerDown(1, 500.0f, 250.0f);
    engine.Step(kVehicleStep);
    for (int i = 1; i <= 10; ++i) {
        EventSystem::InjectPointerMove(1, 500.0f + 20.0f * float(i), 250.0f);
        engine.Step(kVehicleStep);
    }
    // Ten moves of 20 pixels make the 200 of the expected yaw. It is read before the longer run,
    // while the finger is still down.
    EXPECT_NEAR(cam.rigCamera->orbitYaw(), 200.0f * cam.rigCamera->orbitSensitivity, 4.0f);
    Run(0.5f);
    EXPECT_GT(glm::length(cam.camera->transform().position() - before), 6.0f) << "swung round the truck";
    EXPECT_NEAR(glm::length(cam.camera->transform().position() - truck.root->transform().position()),
                glm::length(before - truck.root->transform().position()), 0.5f)
        << "at the same distance";
    EXPECT_TRUE(LooksAtTruck());
    EventSystem::InjectPointerUp(1, 700.0f, 250.0f);
    // The return starts only after its delay, so the wait is that delay plus three seconds for the
    // swing itself.
    Run(cam.rigCamera->orbitReturnDelay + 3.0f);
    EXPECT_NEAR(cam.rigCamera->orbitYaw(), 0.0f, 0.01f);
    EXPECT_LT(glm::length(cam.camera->transform().position() - Behind(12.0f, 4.0f)), 0.3f);
}

TEST_F(RigCameraTest, DisabledItStaysWhereItIs) {
    cam.rigCamera->SetEnabled(false);
    Vec3 still = cam.camera->transform().position();
    truck.rig->StartEngine();
    truck.rig->input.throttle = 1.0f;
    Run(4.0f);
    EXPECT_GT(truck.root->transform().position().x, 10.0f);
    // An exact comparison, since a disabled camera must not drift at all while the truck drives
    // off.
    EXPECT_EQ(cam.camera->transform().position(), still);
    cam.rigCamera->SetEnabled(true);
    Run(3.0f);
    EXPECT_LT(glm::length(cam.camera->transform().position() - Behind(12.0f, 4.0f)), 3.0f) << "following again";
}

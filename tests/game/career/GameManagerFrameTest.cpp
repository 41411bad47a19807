// The controller's per-frame work beside the gauges: the low-speed torque boost and the
// cab camera easing toward a held mirror.
#include "game/career/CareerFixture.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

class FrameTest : public CareerTest {
protected:
    // The truck floating free at a steady speed (no gravity, no drag, no engine, nothing
    // to touch).
    void Cruise(float speed) {
        truckRig()->SetEnabled(false);
        Rigidbody* rb = truckBody();
        rb->useGravity = false;
        rb->drag = 0.0f;
        truck()->transform().SetPosition(Vec3(0.0f, 300.0f, 0.0f));
        rb->SetVelocity(Vec3(speed, 0.0f, 0.0f));
        Frames(2);
        rb->SetVelocity(Vec3(speed, 0.0f, 0.0f));
        Frames(1);
    }
};

}  // namespace

TEST_F(FrameTest, TorqueIsHighBelowFiveLowAboveAndKeptAtExactlyFive) {
    Start(1, 6);
    Frames(1);
    EXPECT_TRUE(gm->hasSetTruckMass) << "standing: the pull-away torque";
    EXPECT_FLOAT_EQ(truckRig()->maxEngineTorque, 15000.0f);
    Cruise(5.0f);
    EXPECT_FLOAT_EQ(glm::length(truckBody()->velocity()), 5.0f);
    EXPECT_FLOAT_EQ(truckRig()->maxEngineTorque, 15000.0f) << "at exactly 5 nothing changes";
    Cruise(5.5f);
    EXPECT_FALSE(gm->hasSetTruckMass);
    EXPECT_FLOAT_EQ(truckRig()->maxEngineTorque, 4000.0f);
    Cruise(5.0f);
    EXPECT_FLOAT_EQ(truckRig()->maxEngineTorque, 4000.0f) << "at exactly 5 the low torque stays too";
    Cruise(4.5f);
    EXPECT_FLOAT_EQ(truckRig()->maxEngineTorque, 15000.0f);
}

TEST_F(FrameTest, CabViewEasesTowardTheHeldMirrorAndBack) {
    Start(1, 6);
    Transform& cab = gm->allCameras[1]->transform();
    gm->lerpSpeed = 3.0f;
    gm->LeftInsideDown();
    gm->RightInsideDown();  // both held: the left mirror wins
    Run(0.1f);
    const float first = Angle(cab.rotation(), gm->targetLeftSideAngle->rotation());
    EXPECT_LT(first, 60.0f);
    EXPECT_GT(first, 1.0f) << "it eases, it does not jump";
    Run(3.0f);
    EXPECT_LT(Angle(cab.rotation(), gm->targetLeftSideAngle->rotation()), 1.0f);
    gm->LeftInsideUp();
    Run(3.0f);
    EXPECT_LT(Angle(cab.rotation(), gm->targetRightSideAngle->rotation()), 1.0f);
    gm->RightInsideUp();
    Run(3.0f);
    EXPECT_LT(Angle(cab.rotation(), gm->backMirrorTransform->rotation()), 1.0f) << "straight ahead once released";
}

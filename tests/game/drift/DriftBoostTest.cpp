// The boost, held on the Shift key at speed in second gear or above.
#include "tests/game/drift/DriftTestFixture.h"

#include <algorithm>
#include <vector>

using namespace haulage;
using namespace haulage::test;

TEST_F(DriftTrack, BoostDrainsAt40RefillsAt20AndRearmsPast20) {
    Build();
    Place(Car(), OpenField());
    Seconds(1.0f);
    // Held at speed 67.5 so that only the boost's own rules are at work.
    const auto pin = [] { Body().SetVelocity(Car().transform().forward() * 25.0f); };
    Hold("w");
    for (int i = 0; i < 400 && Car().currentGear < 2; ++i) {
        pin();
        Frame();
    }
    ASSERT_GE(Car().currentGear, 2);
    ASSERT_FLOAT_EQ(Car().powerShift, 100.0f);
    ASSERT_TRUE(Car().shifmotor);

    Hold("left shift");
    std::vector<float> reserve;
    std::vector<float> torque;
    for (int i = 0; i < 300; ++i) {
        pin();
        Frame();
        reserve.push_back(Car().powerShift);
        torque.push_back(Car().curTorque);
    }
    // Four wheel passes of 10 a second each: 0.8 a step.
    EXPECT_NEAR(reserve[49], 100.0f - 40.0f * 50 * kStep, 0.01f) << "drains at 40 a second";
    EXPECT_FLOAT_EQ(torque[10], Car().carSetting.shiftPower);

    const auto empty = std::find(reserve.begin(), reserve.end(), 0.0f);
    ASSERT_NE(empty, reserve.end()) << "the reserve runs out";
    const std::size_t e = static_cast<std::size_t>(empty - reserve.begin());
    EXPECT_NEAR(static_cast<float>(e + 1) * kStep, 2.5f, 1.5f * kStep);
    // Empty: disarmed, it refills at 20 a second although the key is still held...
    ASSERT_LT(e + 40, reserve.size());
    EXPECT_NEAR(reserve[e + 26] - reserve[e + 1], 20.0f * 25 * kStep, 0.01f);
    EXPECT_FLOAT_EQ(torque[e + 10], Car().carSetting.carPower);
    // ...and re-arms once past 20: from then on it drains again.
    const auto peak = std::max_element(reserve.begin() + static_cast<std::ptrdiff_t>(e), reserve.end());
    EXPECT_GT(*peak, 20.0f);
    EXPECT_LE(*peak, 20.0f + 4 * 5.0f * kStep + 1e-3f);
    EXPECT_LT(reserve.back(), *peak);
}

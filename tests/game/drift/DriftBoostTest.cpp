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
    Steps(3);  // first gear from rest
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
    std::vector<bool> armed;
    for (int i = 0; i < 300; ++i) {
        pin();
        Frame();
        reserve.push_back(Car().powerShift);
        torque.push_back(Car().curTorque);
        armed.push_back(Car().shifmotor);
    }
    // Four wheel passes of 10 a second each: 0.8 a step.
    EXPECT_NEAR(reserve[49], 100.0f - 40.0f * 50 * kStep, 0.01f) << "drains at 40 a second";
    EXPECT_FLOAT_EQ(torque[10], Car().carSetting.shiftPower);

    // Empty after 2.5 s: disarmed...
    const auto off = std::find(armed.begin(), armed.end(), false);
    ASSERT_NE(off, armed.end()) << "the reserve runs out";
    const std::size_t e = static_cast<std::size_t>(off - armed.begin());
    EXPECT_NEAR(static_cast<float>(e + 1) * kStep, 2.5f, 1.5f * kStep);
    EXPECT_LT(reserve[e - 1], 0.81f);
    // ...it refills at 20 a second although the key is still held, on the normal torque...
    ASSERT_LT(e + 100, reserve.size());
    EXPECT_NEAR(reserve[e + 26] - reserve[e + 1], 20.0f * 25 * kStep, 0.01f);
    EXPECT_FLOAT_EQ(torque[e + 10], Car().carSetting.carPower);
    // ...and re-arms in the step in which it passes 20, then drains again.
    const auto on = std::find(armed.begin() + static_cast<std::ptrdiff_t>(e), armed.end(), true);
    ASSERT_NE(on, armed.end());
    const std::size_t r = static_cast<std::size_t>(on - armed.begin());
    EXPECT_NEAR(static_cast<float>(r - e) * kStep, 1.0f, 2 * kStep) << "0 to 20 at 20 a second";
    EXPECT_LE(reserve[r - 1], 20.0f);
    EXPECT_GT(reserve[r - 1] + 4 * 5.0f * kStep, 20.0f);
    for (std::size_t k = e; k < r; ++k) EXPECT_FALSE(armed[k]);
    EXPECT_LT(reserve[r + 5], reserve[r] - 3.0f);
}

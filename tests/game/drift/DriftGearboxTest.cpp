// The drive train, driven through the keyboard: the automatic gearbox from rest and into
// reverse, up-shifts and the handbrake, the lockouts of the manual gearbox, the speed
// limits of the drive.
#include "tests/game/drift/DriftTestFixture.h"

#include <algorithm>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

float ForwardSpeed(VehicleControlDrift& c) {
    return glm::dot(c.GetComponent<Rigidbody>()->velocity(), c.transform().forward());
}

}  // namespace

TEST_F(DriftTrack, AutomaticGearboxEngagesFirstFromRestAndDrives) {
    Build();
    Seconds(1.0f);
    ASSERT_EQ(Car().currentGear, 0);
    EXPECT_FALSE(Car().NeutralGear);  // an automatic truck stands in reverse, not neutral

    Hold("w");
    Frame();
    EXPECT_EQ(Car().currentGear, 1) << "first gear in the first step with forward throttle";
    Seconds(2.0f);
    EXPECT_GT(ForwardSpeed(Car()), 2.0f);
}

TEST_F(DriftTrack, BackwardThrottleFromRestReversesOnTheReverseRatio) {
    Build();
    Seconds(1.0f);
    Hold("s");
    Seconds(0.5f);
    EXPECT_EQ(Car().currentGear, 0);
    EXPECT_TRUE(Car().Backward);
    // In reverse the backward input is positive drive on the negative ratio, up to
    // speed 60.
    bool drove = false;
    float top = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Frame();
        if (Car().speed < 59.0f && Wheel(2).motorTorque < 0.0f && Wheel(3).motorTorque < 0.0f) drove = true;
        top = std::max(top, Car().speed);
        ASSERT_EQ(Car().currentGear, 0);
    }
    EXPECT_TRUE(drove);
    EXPECT_GT(Car().accel, 0.0f);
    EXPECT_LT(ForwardSpeed(Car()), -1.5f) << "the backward input drives it backwards";
    EXPECT_GT(top, 50.0f);
    EXPECT_LT(top, 63.0f) << "reverse drive ends at speed 60";
    // Reversing above speed 2 lights the reversing light.
    ASSERT_FALSE(Car().carLights.reverseLights.empty());
    Light* reverse = Car().carLights.reverseLights[0].get();
    EXPECT_FLOAT_EQ(reverse->intensity, 8.0f);
    EXPECT_TRUE(reverse->enabled());
}

TEST_F(DriftTrack, UpShiftsAbove2500RpmAndSpeed10AndDownShiftsOnlyFromSecondGear) {
    Build();
    Place(Car(), OpenField());
    Seconds(1.0f);
    struct Sample {
        int gear;
        float rpm;
        float speed;
    };
    std::vector<Sample> s;
    Hold("w");
    for (int i = 0; i < 400 && Car().currentGear < 3; ++i) {
        Frame();
        s.push_back({Car().currentGear, Car().motorRPM, Car().speed});
    }
    ASSERT_GE(Car().currentGear, 3) << "reaches third gear at full throttle";
    int upShifts = 0;
    for (std::size_t k = 1; k < s.size(); ++k) {
        if (s[k].gear == s[k - 1].gear + 1 && s[k - 1].gear >= 1) {
            ++upShifts;
            // Decided on the engine speed of the step before and this step's speed.
            EXPECT_GT(s[k - 1].rpm, 2500.0f) << "shift into gear " << s[k].gear;
            EXPECT_GT(s[k].speed, 10.0f);
        }
    }
    EXPECT_GE(upShifts, 2);

    // Coasting: it shifts down as the engine slows, but never below first gear.
    Release("w");
    int lowest = Car().currentGear;
    for (int i = 0; i < 1500; ++i) {
        Frame();
        lowest = std::min(lowest, Car().currentGear);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_LT(Car().speed, 10.0f);
}

TEST_F(DriftTrack, NeverUpShiftsWhileTheHandbrakeIsHeld) {
    Build();
    Place(Car(), OpenField());
    Seconds(1.0f);
    Hold("w");
    // Past the lockout of the shift into first gear, so that only the handbrake can keep
    // the gearbox from shifting up.
    ASSERT_TRUE(Until([] { return Car().speed > 20.0f && Time::timeSinceLevelLoad >= Car().shiftDelay; }, 5.0f));
    ASSERT_EQ(Car().currentGear, 1);

    Hold("space");
    bool chance = false;  // a step where the gearbox would otherwise have shifted up
    float lastRpm = Car().motorRPM;
    for (int i = 0; i < 75; ++i) {
        Frame();
        if (lastRpm > 2500.0f && Car().speed > 10.0f && Time::timeSinceLevelLoad >= Car().shiftDelay) chance = true;
        lastRpm = Car().motorRPM;
        ASSERT_EQ(Car().currentGear, 1) << "step " << i;
    }
    EXPECT_TRUE(chance) << "the engine ran above 2500 rpm at speed above 10 while braking";
}

TEST_F(DriftTrack, ManualGearKeysHonourTheLockouts) {
    DriftTestOptions o;
    o.manualGearbox = true;
    Build(o);
    Seconds(0.5f);
    ASSERT_TRUE(Car().NeutralGear);
    ASSERT_EQ(Car().currentGear, 0);

    struct Case {
        const char* key;
        float waitBefore;  // seconds since the previous key
        int gear;
        bool neutral;
        const char* why;
    };
    const Case cases[] = {
        {"page up", 0.0f, 1, false, "neutral to first"},
        {"page up", 0.5f, 1, false, "within 1 s of an up-shift: ignored"},
        {"page up", 0.6f, 2, false, "1.1 s after the last accepted up-shift"},
        {"page down", 0.5f, 2, false, "a down-shift is locked out after an up-shift too"},
        {"page down", 0.6f, 1, false, "second to first"},
        {"page down", 0.04f, 1, false, "within 0.1 s of a down-shift: ignored"},
        {"page down", 0.08f, 0, true, "0.12 s after the last down-shift: first to neutral"},
        {"page down", 0.12f, 0, false, "neutral to reverse"},
        {"page down", 0.12f, 0, false, "reverse is the lowest"},
        {"page up", 0.12f, 0, true, "reverse to neutral"},
    };
    for (const Case& c : cases) {
        Seconds(c.waitBefore);
        Tap(c.key);
        Frame();
        EXPECT_EQ(Car().currentGear, c.gear) << c.why;
        EXPECT_EQ(Car().NeutralGear, c.neutral) << c.why;
    }
}

// Above the limit a driven wheel gets neither drive nor brake; on grass above speed 70
// the off-track brake shows which of the two the limit cleared.
TEST_F(DriftTrack, DriveTorqueStopsAtTheForwardAndReverseSpeedLimits) {
    struct Case {
        bool reverse;
        float speed;  // speed units
        bool drives;
        float brake;  // expected brake torque on a driven wheel after the step
    };
    const Case cases[] = {
        {false, 219.0f, true, 2000.0f},
        {false, 221.0f, false, 0.0f},
        {true, 59.0f, true, 0.0f},
        {true, 61.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.reverse ? "reverse" : "forward") << " at " << c.speed);
        Build();
        Place(Car(), OpenField());
        Seconds(1.0f);
        const char* key = c.reverse ? "s" : "w";
        Hold(key);
        Seconds(1.5f);
        ASSERT_EQ(Car().currentGear > 0, !c.reverse);
        const Vec3 v = Car().transform().forward() * (c.speed / 2.7f) * (c.reverse ? -1.0f : 1.0f);
        for (int i = 0; i < 3; ++i) {
            Body().SetVelocity(v);
            Frame();
        }
        for (int w : {2, 3}) {
            if (c.drives) {
                EXPECT_NE(Wheel(w).motorTorque, 0.0f) << "wheel " << w;
            } else {
                EXPECT_EQ(Wheel(w).motorTorque, 0.0f) << "wheel " << w;
            }
            EXPECT_EQ(Wheel(w).brakeTorque, c.brake) << "wheel " << w;
        }
        if (c.drives) {
            EXPECT_EQ(Wheel(2).motorTorque < 0.0f, c.reverse);
        }
        Release(key);
        Frame();
    }
}

// The gear keys are the player's: an opponent with a manual gearbox does not shift on them.
TEST_F(DriftTrack, OpponentsDoNotHearThePlayersGearKeys) {
    DriftTestOptions o;
    o.manualGearbox = true;
    o.trucks = 2;
    Build(o);
    Seconds(0.5f);
    VehicleControlDrift& opponent = *DriftTestScene::Trucks()[1];
    ASSERT_EQ(opponent.vehicleMode, VehicleMode::AICar);
    Tap("page up");
    Frame();
    EXPECT_EQ(Car().currentGear, 1);
    EXPECT_EQ(opponent.currentGear, 0);
    EXPECT_TRUE(opponent.NeutralGear);
}

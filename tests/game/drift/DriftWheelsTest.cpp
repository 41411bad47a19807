// The wheels: the springs, the slip state and the grip, the handbrake slide with its
// marks, dust and drift count, the off-track flag, airborne wheels.
#include "tests/game/drift/DriftTestFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/drift/WheelSkidmarksDrift.h"
#include "scenes/drift_test/DriftTruckTemplate.h"

#include <cmath>
#include <vector>

using namespace haulage;
using namespace haulage::test;

// Three seconds let the springs settle before anything is read. Compression over the full travel
// gives a share from 0 to 1, so the bounds of 0.25 and 0.75 keep each wheel clear of both ends of
// its travel.
TEST_F(DriftTrack, TruckRestsMidTravelOnItsSprings) {
    Build();
    Seconds(3.0f);
    const float travel = Car().carWheels.setting.Distance;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Wheel(i).isGrounded()) << "wheel " << i;
        const float c = Wheel(i).compression() / travel;
        EXPECT_GT(c, 0.25f) << "wheel " << i;
        EXPECT_LT(c, 0.75f) << "wheel " << i;
    }
    EXPECT_LT(glm::length(Body().velocity()), 0.05f) << "parked: no creeping";
}

TEST_F(DriftTrack, SlipEasesTowards1Point5WhenCruising) {
    Build();
    Place(Car(), OpenField());
    // Place sets the truck down at rest, so it gets a second to settle on its springs before the
    // gas opens.
    Seconds(1.0f);
    Hold("w");
    Seconds(2.0f);
    Release("w");
    Seconds(2.0f);  // rolling: the free wheels ease the slip state
    ASSERT_GT(Car().speed, 0.0f);
    ASSERT_LE(Car().speed, 100.0f);
    EXPECT_NEAR(Car().slip, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(Car().slip2, 0.0f);
    for (int i = 0; i < 4; ++i) {
        // The grip is 2 divided by the slip, so a slip of 1.5 gives about 1.333. The two
        // tolerances agree: a slip of 1.49 gives 1.342, still within 0.01.
        EXPECT_NEAR(Wheel(i).sidewaysFriction.stiffness, 2.0f / 1.5f, 0.01f) << "wheel " << i;
        EXPECT_NEAR(Wheel(i).forwardFriction.stiffness, 2.0f / 1.5f, 0.01f) << "wheel " << i;
        EXPECT_FLOAT_EQ(Wheel(i).forwardFriction.asymptoteSlip, 20.0f);
        EXPECT_FLOAT_EQ(Wheel(i).sidewaysFriction.asymptoteValue, 7500.0f);
    }
}

TEST_F(DriftTrack, HandbrakeTurnAtSpeedSlidesLaysMarksRaisesDustAndCountsDrift) {
    Build();
    Seconds(1.0f);
    Hold("w");
    // The gas stays held from here through the slide. Running out of the 8 seconds makes Until
    // return false, which ends the test, as the checks below mean nothing without the speed.
    ASSERT_TRUE(Until([] { return Car().speed > 60.0f; }, 8.0f));
    ASSERT_EQ(Marks().numMarks, 0) << "no marks while driving straight";

    Hold("space");
    Hold("a");
    float maxSlip = 0.0f;
    int maxDrift = 0;
    // 75 frames of 0.02 s make a slide of 1.5 s. The highest slip and drift count over all of them
    // are kept, so a value that falls again before the end still counts.
    for (int i = 0; i < 75; ++i) {
        // The race display's cool-down would allow drifting again; here the race is open.
        UI().canDrift = true;
        Frame();
        for (int w : {2, 3}) {
            WheelHit hit;
            // The slip's sign depends on the side the wheel slides to, so its size is compared. A
            // wheel off the ground gives no hit and is passed over.
            if (Wheel(w).GetGroundHit(hit)) maxSlip = std::max(maxSlip, std::fabs(hit.sidewaysSlip));
        }
        maxDrift = std::max(maxDrift, UI().driftAmount);
    }
    EXPECT_GT(maxSlip, 0.3f) << "the rear wheels slide sideways";
    EXPECT_GT(Marks().numMarks, 10);
    EXPECT_GT(Marks().segmentCount(), 5);
    EXPECT_GT(Marks().mesh()->vertexCount(), 20);
    EXPECT_GE(maxDrift, 10) << "the rear wheels count drift steps";

    // The rear wheels' dust is up.
    int dusty = 0;
    // An empty particle slot is skipped here, but it leaves the count short of 2 and so still
    // fails the check after the loop.
    for (int w : {2, 3})
        if (GameObject* fx = Car().Particle[static_cast<std::size_t>(w)].get()) {
            EXPECT_EQ(fx->name, "WheelParticle");
            EXPECT_EQ(fx->transform().parent(), &Car().transform());
            auto* ps = fx->GetComponent<ParticleSystem>();
            if (ps->emission.enabled && ps->particleCount() > 0) ++dusty;
        }
    EXPECT_EQ(dusty, 2);
}

// Every grounded wheel writes the flag; the last one processed (rear left) decides.
TEST_F(DriftTrack, OffTrackFlagFollowsTheLastGroundedWheel) {
    // The outer edge of the start straight.
    const float edge = DriftTestScene::kRadius + DriftTestScene::kRoadWidth * 0.5f;
    struct Case {
        float yaw;
        bool penalty;
        const char* where;
    };
    // The truck's centre stands on the tarmac's outer edge at +X, so the yaw picks which wheels
    // are on the grass. At 90 degrees the nose points to +X, away from the loop: the rear left
    // wheel is on the tarmac and no penalty is expected. At -90 it is on the grass and the penalty
    // is.
    const Case cases[] = {
        {0.0f, false, "left wheels on the tarmac, right wheels on the grass"},
        {180.0f, true, "right wheels on the tarmac, left wheels (rear left last) on the grass"},
        {90.0f, false, "rear wheels on the tarmac, front wheels off it"},
        {-90.0f, true, "front wheels on the tarmac, rear wheels off it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Build();
        Place(Car(), Vec3(edge, DriftTruckTemplate::kRideHeight + 0.1f, 0.0f), c.yaw);
        Seconds(1.5f);
        // A wheel in the air would not write the flag, and another wheel would then be the last to
        // decide it.
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Wheel(i).isGrounded());
        EXPECT_EQ(UI().carPenalty, c.penalty);
    }
}

TEST_F(DriftTrack, AirborneWheelsHangAtFullTravelAndPushTheBodyDown) {
    Build();
    Place(Car(), Vec3(0.0f, 40.0f, 0.0f));  // above the grass inside the loop
    Frame();
    // Two readings one step apart give the acceleration as their difference over kStep, so the
    // speed already gathered in the fall drops out.
    const float v0 = Body().velocity().y;
    Frame();
    const float v1 = Body().velocity().y;
    const float g = 9.81f;
    // Each of the four hanging wheels pushes down with 10000 N; over the body's mass that is an
    // acceleration to add to gravity's.
    const float push = 4 * 10000.0f / DriftTruckTemplate::kBodyMass;
    EXPECT_NEAR((v1 - v0) / kStep, -(g + push), 0.5f);
    for (const auto& w : Car().wheels) {
        EXPECT_FALSE(w.collider->isGrounded());
        EXPECT_FLOAT_EQ(w.wheel->localPosition().y, w.startPos.y - Car().carWheels.setting.Distance);
    }
}

TEST_F(DriftTrack, BrakeLightsAndEnginePitchFollowTheDriving) {
    Build();
    Place(Car(), OpenField());
    Seconds(1.0f);
    Light* brake = Car().carLights.brakeLights[0].get();
    EXPECT_FLOAT_EQ(brake->intensity, 8.0f) << "standing still lights the brake lights";
    EXPECT_TRUE(brake->enabled());

    Hold("w");
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(brake->intensity, 0.0f);
    EXPECT_FALSE(brake->enabled());
    AudioSource* high = Car().carSounds.HighEngine.get();
    // No frame runs between this reading and the pitch checks, so both belong to the same step.
    const float rpm = Car().motorRPM;
    // 500 rpm gives a pitch of 1.2 and 2500 rpm gives 2.2. The lower limit of 1 takes over below
    // 100 rpm.
    const float expected = Mathf::Clamp((rpm - 500.0f) / 2000.0f + 1.2f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(high->pitch, expected);
    EXPECT_FLOAT_EQ(Car().carSounds.LowEngine->pitch, expected);
    EXPECT_TRUE(Car().carSounds.IdleEngine->isPlaying());

    Release("w");
    Hold("s");  // backward input while rolling forward brakes
    // Half a second is kept short because the key counts as a brake only while the truck still
    // rolls forward.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(brake->intensity, 8.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Wheel(i).brakeTorque, Car().carSetting.brakePower);
}

// The slip state starts at 0 and a front wheel under the handbrake leaves it alone, so
// the first wheel of the very first step would divide the grip by zero.
TEST_F(DriftTrack, HandbrakeFromTheFirstStepKeepsTheGripFinite) {
    // The key goes down before Build because Build runs the first frame itself; pressed
    // afterwards, it would miss the step this test is about.
    Hold("space");
    Build();
    // Proves the handbrake was already on in that first step, without which the finite grip would
    // show nothing.
    ASSERT_TRUE(Car().brake);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(Wheel(i).forwardFriction.stiffness)) << "wheel " << i;
        EXPECT_TRUE(std::isfinite(Wheel(i).sidewaysFriction.stiffness)) << "wheel " << i;
    }
    Seconds(2.0f);
    EXPECT_TRUE(std::isfinite(Car().transform().position().y));
    EXPECT_LT(glm::length(Body().velocity()), 0.1f) << "stands still on the handbrake";
}

TEST_F(DriftTrack, SlidingWheelsLayNoMarksOnceTheMarksAreGone) {
    Build();
    Seconds(1.0f);
    GameObject* owner = GameObject::Find("Skidmarks");
    ASSERT_NE(owner, nullptr);
    // The marks' owner goes before the truck moves, so the whole slide runs without it.
    Destroy(owner);
    Hold("w");
    ASSERT_TRUE(Until([] { return Car().speed > 60.0f; }, 8.0f));
    Hold("space");
    Hold("a");
    Seconds(1.0f);
    int emitters = 0;
    for (const auto& w : Car().wheels)
        if (auto* e = w.collider->GetComponent<WheelSkidmarksDrift>()) {
            ++emitters;
            EXPECT_EQ(e->lastSkidmark, -1);
        }
    // Guards the loop above, which would pass without checking anything if no wheel had the
    // component.
    EXPECT_EQ(emitters, 4);
}

// The off-track flag is the player's: an opponent on the grass neither charges the player
// penalty time nor, on the tarmac, clears the player's.
TEST_F(DriftTrack, OnlyThePlayersTruckSetsTheOffTrackFlag) {
    const Vec3 tarmac = DriftTestScene::SkidPadCentre() + Vec3(0.0f, DriftTruckTemplate::kRideHeight + 0.05f, 0.0f);
    const Vec3 grass = OpenField();
    struct Case {
        Vec3 player, opponent;
        bool penalty;
        const char* where;
    };
    // The trucks stand on opposite surfaces in both cases, so a flag written by the opponent after
    // the player would come out reversed.
    const Case cases[] = {
        {tarmac, grass, false, "the player on the tarmac, the opponent on the grass"},
        {grass, tarmac, true, "the player on the grass, the opponent on the tarmac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        DriftTestOptions o;
        o.trucks = 2;
        Build(o);
        const std::vector<VehicleControlDrift*> trucks = DriftTestScene::Trucks();
        ASSERT_EQ(trucks.size(), 2u);
        // The first truck is given the player's place below, so it has to be the one the player
        // drives.
        ASSERT_EQ(trucks[0], &Car());
        Place(*trucks[0], c.player);
        Place(*trucks[1], c.opponent);
        Seconds(1.5f);
        for (VehicleControlDrift* t : trucks)
            for (int i = 0; i < 4; ++i) ASSERT_TRUE(Wheel(i, *t).isGrounded());
        EXPECT_EQ(UI().carPenalty, c.penalty);
    }
}

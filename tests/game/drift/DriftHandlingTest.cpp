// The drift truck's handling, driven as a player drives it (keys, the touch buttons, a
// controller) on the test track's skid pad: the handbrake throws it into a slide, the
// slide can be held by counter-steering and the gas, the steering sets its angle, and
// ordinary steering never spins it.
#include "tests/game/drift/DriftPilot.h"
#include "tests/game/drift/DriftTestFixture.h"

#include "scenes/drift_test/DriftTruckTemplate.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

enum class Hands { Keys, Touch, Stick };

const char* Name(Hands h) { return h == Hands::Keys ? "keys" : h == Hands::Touch ? "touch" : "controller"; }

// How the pilot of these tests holds a slide (found by trying a few dozen settings; many
// nearby ones do as well).
DriftPilot::Gains SlideGains() {
    DriftPilot::Gains g;
    g.angle = 6.8f;
    g.rate = 1.0f;
    g.lift = 8.4f;
    return g;
}
// The slide is taken over from the handbrake once the tail has swung out this far.
constexpr float kTurnedIn = 7.0f;

class DriftHandling : public DriftTrack {
protected:
    ~DriftHandling() override {
        if (controls) controls->LetGo();
    }
    void Build(Hands hands) {
        if (controls) {
            controls->LetGo();
            Frame();
        }
        DriftTestOptions o;
        if (hands == Hands::Touch) o.controlMode = ControlModeDrift::Mobile;
        DriftTrack::Build(o);
        if (hands == Hands::Keys) controls = std::make_unique<KeyControls>(Car());
        if (hands == Hands::Touch) controls = std::make_unique<TouchControls>(Car());
        if (hands == Hands::Stick) controls = std::make_unique<StickControls>();
        pilot = std::make_unique<DriftPilot>(Car(), *controls);
        pilot->gains = SlideGains();
    }
    // On the skid pad's near edge, facing across it, then straight on at `speed` m/s.
    void RunUp(float speed) {
        Place(Car(), DriftTestScene::SkidPadCentre() + Vec3(0.0f, DriftTruckTemplate::kRideHeight + 0.05f, -100.0f));
        Seconds(0.5f);
        for (int i = 0; i < 500; ++i) {
            if (i > 75 && std::fabs(DriftView::Speed(Car()) - speed) < 1.0f) break;
            pilot->Cruise(speed);
            Frame();
        }
        EXPECT_NEAR(DriftView::Speed(Car()), speed, 1.5f);
    }

    struct Slide {
        float turnedIn = -1.0f;  // s from the handbrake to the tail out by kTurnedIn
        float reached20 = -1.0f;  // s from the handbrake to 20 degrees
        float held = 0.0f;       // longest stretch at 20..40 degrees above 7.5 m/s, s
        float widest = 0.0f;     // largest angle, degrees
        float slowest = 1e9f;    // lowest speed while held, m/s
        bool spun = false;
    };
    // Handbrake, full lock to `side` (-1 left) and gas until the tail is out, then the
    // slide held at `beta` degrees for the rest of `seconds`.
    Slide ThrowAndHold(float side, float beta, float speed, float seconds) {
        Slide r;
        bool holding = false;
        float run = 0.0f;
        const int steps = static_cast<int>(seconds / kStep);
        for (int i = 0; i < steps; ++i) {
            const float t = static_cast<float>(i) * kStep;
            const float b = std::fabs(DriftView::Beta(Car()));
            if (!holding && (b >= kTurnedIn || t > 1.5f)) {
                holding = true;
                r.turnedIn = t;
            }
            if (holding)
                pilot->Hold(-side * beta, speed);
            else
                pilot->Flick(side);
            Frame();
            const float now = std::fabs(DriftView::Beta(Car()));
            const float v = DriftView::Speed(Car());
            r.widest = std::max(r.widest, now);
            r.spun = r.spun || now > 90.0f;
            if (now >= 20.0f && r.reached20 < 0.0f) r.reached20 = t + kStep;
            if (holding && now >= 20.0f && now <= 40.0f && v > 7.5f) {
                run += kStep;
                r.held = std::max(r.held, run);
                r.slowest = std::min(r.slowest, v);
            } else {
                run = 0.0f;
            }
        }
        return r;
    }

    std::unique_ptr<DriftControls> controls;
    std::unique_ptr<DriftPilot> pilot;
};

constexpr float kKmh60 = 60.0f / 3.6f;
constexpr float kKmh80 = 80.0f / 3.6f;

}  // namespace

// At 60 km/h the handbrake with full lock and the gas locks the rear wheels and swings
// the tail out past 20 degrees within a second, on the keys and on the touch buttons.
TEST_F(DriftHandling, HandbrakeEntryAt60KmhSwingsTheTailPast20Degrees) {
    for (Hands hands : {Hands::Keys, Hands::Touch})
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << Name(hands) << (side < 0 ? ", left" : ", right"));
            Build(hands);
            RunUp(kKmh60);
            const Slide s = ThrowAndHold(side, 30.0f, kKmh60, 2.0f);
            EXPECT_GE(s.reached20, 0.0f) << "widest " << s.widest;
            EXPECT_LT(s.reached20, 1.0f);
            EXPECT_FALSE(s.spun);
            RecordProperty(std::string("reached20_") + Name(hands) + (side < 0 ? "_left" : "_right"),
                           std::to_string(s.reached20));
        }
}

// With the gas open the handbrake locks the rear wheels while the truck still runs: the
// gas loosens their grip (the slip state rises towards 5) until the 8000 N·m brake holds
// more than the tyres, and the wheels are light enough to stop as soon as it does.
TEST_F(DriftHandling, WithTheGasOpenTheHandbrakeLocksTheRearWheelsAt60Kmh) {
    Build(Hands::Keys);
    RunUp(kKmh60);
    controls->Throttle(1.0f);
    ASSERT_TRUE(Until(
        [&] {
            controls->Tick();
            return Car().accel >= 1.0f;
        },
        1.0f));
    controls->Handbrake(true);
    const float pulledAt = DriftView::Speed(Car());
    float locked = -1.0f;
    for (int i = 0; i < 50 && locked < 0.0f; ++i) {
        controls->Tick();
        Frame();
        if (Wheel(2).rpm() == 0.0f && Wheel(3).rpm() == 0.0f) locked = static_cast<float>(i + 1) * kStep;
    }
    EXPECT_GT(locked, 0.0f) << "both rear wheels stop turning";
    EXPECT_LE(locked, 0.6f);
    EXPECT_GT(DriftView::Speed(Car()), pulledAt * 0.55f) << "locked while the truck still runs";
    RecordProperty("locked_after_s", std::to_string(locked));
}

// Thrown in with the handbrake, the slide is held at 20 to 40 degrees for two seconds
// and more by counter-steering and working the gas, above the speed at which the drift
// counts, on the keys and on the touch buttons, either way, at 60 and 80 km/h.
TEST_F(DriftHandling, ASlideOf20To40DegreesIsHeldForTwoSecondsWithCounterSteerAndGas) {
    for (Hands hands : {Hands::Keys, Hands::Touch})
        for (float side : {-1.0f, 1.0f})
            for (float speed : {kKmh60, kKmh80}) {
                SCOPED_TRACE(testing::Message() << Name(hands) << (side < 0 ? ", left" : ", right") << ", "
                                                << speed * 3.6f << " km/h");
                Build(hands);
                RunUp(speed);
                const Slide s = ThrowAndHold(side, 30.0f, speed, 5.0f);
                EXPECT_GE(s.held, 2.0f) << "widest " << s.widest;
                EXPECT_FALSE(s.spun);
                RecordProperty(std::string("held_") + Name(hands) + (side < 0 ? "_left_" : "_right_") +
                                   std::to_string(static_cast<int>(speed * 3.6f + 0.5f)),
                               std::to_string(s.held));
            }
}

// Steering held, as far as full lock, with the gas on, from 35 to 120 km/h: the truck
// turns and may run wide, but its tail never steps out, let alone round.
TEST_F(DriftHandling, SteadySteeringWithTheGasNeverSpinsTheTruck) {
    struct Case {
        Hands hands;
        float steer;  // for the controller; the keys are held down (full lock)
    };
    const Case cases[] = {{Hands::Stick, 0.25f}, {Hands::Stick, 0.5f}, {Hands::Stick, 1.0f}, {Hands::Keys, 1.0f}};
    for (const Case& c : cases)
        for (float speed : {10.0f, kKmh60, 25.0f, 33.0f})
            for (float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << Name(c.hands) << " steer " << side * c.steer << " from "
                                                << speed * 3.6f << " km/h");
                Build(c.hands);
                RunUp(speed);
                float widest = 0.0f;
                for (int i = 0; i < 150; ++i) {
                    controls->Steer(side * c.steer);
                    controls->Throttle(1.0f);
                    controls->Tick();
                    Frame();
                    widest = std::max(widest, std::fabs(DriftView::Beta(Car())));
                }
                EXPECT_LT(widest, 10.0f);
            }
}

// In a slide, each counter-steer over a wide range keeps the truck sliding, and the more
// counter-steer, the smaller the angle: the steering sets the slide rather than
// switching between grip and a spin.
TEST_F(DriftHandling, InASlideTheSteeringSetsTheAngleOverAWideRange) {
    const float counters[] = {-0.2f, -0.1f, 0.0f, 0.2f, 0.4f};
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "left" : "right");
        std::vector<float> angles;
        for (float counter : counters) {
            SCOPED_TRACE(testing::Message() << "counter-steer " << counter);
            Build(Hands::Stick);
            RunUp(kKmh80);
            bool holding = false;
            float sliding = 0.0f, sum = 0.0f, widest = 0.0f;
            int n = 0;
            for (int i = 0; i < 250; ++i) {
                const float b = std::fabs(DriftView::Beta(Car()));
                if (!holding && (b >= kTurnedIn || i > 75)) holding = true;
                if (holding) {
                    controls->Handbrake(false);
                    controls->Steer(-side * counter);
                    controls->Throttle(1.0f);
                } else {
                    controls->Steer(side);
                    controls->Throttle(1.0f);
                    controls->Handbrake(true);
                }
                Frame();
                const float now = std::fabs(DriftView::Beta(Car()));
                widest = std::max(widest, now);
                if (!holding) continue;
                sum += now;
                ++n;
                if (now >= 10.0f && now <= 45.0f && DriftView::Speed(Car()) > 7.5f) sliding += kStep;
            }
            EXPECT_GE(sliding, 2.0f);
            EXPECT_LT(widest, 90.0f) << "no spin";
            angles.push_back(sum / static_cast<float>(n));
        }
        for (std::size_t k = 1; k < angles.size(); ++k)
            EXPECT_LE(angles[k], angles[k - 1] + 2.0f) << "more counter-steer, less angle";
        EXPECT_GT(angles.front() - angles.back(), 15.0f) << "the range spans the slide's angles";
    }
}

// A corner taken sideways counts as a drift: the slide thrown in with the handbrake and
// held round the bend at 30 degrees raises the drift counter past 100 (the first coins)
// before any wheel calms down and resets it (the race display's cool-down lets the
// count start again a second after a reset), on the keys and on the touch buttons.
TEST_F(DriftHandling, TheDriftCounterPassesAHundredInACornerTakenSideways) {
    for (Hands hands : {Hands::Keys, Hands::Touch})
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << Name(hands) << (side < 0 ? ", left" : ", right"));
            Build(hands);
            RunUp(kKmh60);
            int most = 0;
            bool holding = false;
            for (int i = 0; i < 150; ++i) {
                if (!holding && (std::fabs(DriftView::Beta(Car())) >= kTurnedIn || i > 75)) holding = true;
                if (holding)
                    pilot->Hold(-side * 30.0f, kKmh60);
                else
                    pilot->Flick(side);
                Frame();
                most = std::max(most, UI().driftAmount);
            }
            EXPECT_GT(most, 100);
            RecordProperty(std::string("drift_") + Name(hands) + (side < 0 ? "_left" : "_right"), most);
        }
}

// The nitro boost stands in for the truck's own power and grip while it lasts; when it
// ends the truck has its own back, whatever they were, not fixed values.
TEST_F(DriftTrack, AfterABoostTheTruckHasItsOwnPowerAndStiffnessBack) {
    Build();
    Seconds(3.0f);  // at rest, the slip state settled
    VehicleControlDrift& car = Car();
    car.carSetting.carPower = 135.0f;  // a truck of its own
    car.carSetting.stiffness = 2.2f;
    EXPECT_FALSE(car.boosting());
    car.EndBoost();  // no boost on: nothing changes
    EXPECT_FLOAT_EQ(car.carSetting.carPower, 135.0f);
    EXPECT_FLOAT_EQ(car.carSetting.stiffness, 2.2f);

    car.StartBoost(100.0f, 3.0f);
    EXPECT_TRUE(car.boosting());
    EXPECT_FLOAT_EQ(car.carSetting.carPower, 100.0f);
    EXPECT_FLOAT_EQ(car.carSetting.stiffness, 3.0f);
    Frame();
    EXPECT_NEAR(Wheel(2).sidewaysFriction.stiffness, 3.0f / (car.slip + car.slip2), 0.15f) << "the grip follows";
    car.StartBoost(100.0f, 3.0f);  // pressed again while it lasts
    car.EndBoost();
    EXPECT_FALSE(car.boosting());
    EXPECT_FLOAT_EQ(car.carSetting.carPower, 135.0f);
    EXPECT_FLOAT_EQ(car.carSetting.stiffness, 2.2f);
    Frame();
    EXPECT_NEAR(Wheel(2).sidewaysFriction.stiffness, 2.2f / (car.slip + car.slip2), 0.12f);
}

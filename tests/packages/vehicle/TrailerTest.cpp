// The trailer: coupled it rolls on its own wheels behind the truck, through a slalom, at
// speed and under braking; uncoupled it stands on its landing gear.
#include "VehicleFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * Mathf::Rad2Deg; }

class TrailerTest : public VehicleTest {
protected:
    void SetUp() override {
        engine.BuildScene([&] {
            Road();
            truck = VehicleTemplates::CareerTruck();
            trailer = TrailerBehind(truck);
        });
        Run(1.5f);
        truck.rig->StartEngine();
    }
    float Hitch() const { return std::fabs(Mathf::DeltaAngle(Yaw(truck.root->transform()), Yaw(trailer.root->transform()))); }
    float KingpinGap() const {
        return glm::length(trailer.attachPoint->position() - truck.couplingPoint->position());
    }
    // Steers for a point 14 m ahead on the line x = lane(z) and holds a speed.
    void Drive(const std::function<float(float)>& lane, float kmh) {
        Vec3 p = truck.root->transform().position();
        Vec3 f = truck.root->transform().forward();
        float z = p.z + 14.0f;
        float angle = SignedAngle(Vec3(f.x, 0.0f, f.z), Vec3(lane(z) - p.x, 0.0f, z - p.z), kUp);
        VehicleRig& rig = *truck.rig;
        rig.input.steer = Mathf::Clamp(angle / 12.0f, -1.0f, 1.0f);
        float v = Kmh(rig);
        rig.input.throttle = v < kmh ? 1.0f : 0.0f;
        rig.input.brake = v > kmh + 4.0f ? 0.4f : 0.0f;
    }
    VehicleTemplates::TruckParts truck;
    VehicleTemplates::TrailerParts trailer;
};

}  // namespace

TEST_F(TrailerTest, UncoupledItStandsOnItsLandingGearWithItsWheelsOff) {
    EXPECT_FALSE(trailer.trailer->enabled());
    EXPECT_TRUE(trailer.trailer->landingGear->enabled());
    for (RigTrailerWheel* w : trailer.wheels) {
        EXPECT_FALSE(w->enabled());
        EXPECT_FALSE(w->collider()->enabled());
    }
    Vec3 at = trailer.root->transform().position();
    Run(3.0f);
    EXPECT_LT(glm::length(trailer.root->transform().position() - at), 0.02f) << "it rests where it was put";
    EXPECT_GT(trailer.root->transform().up().y, 0.99f);
}

TEST_F(TrailerTest, CoupledItRidesOnItsWheelsSeatedOnTheFifthWheel) {
    Couple(truck, trailer);
    Run(1.0f);
    EXPECT_TRUE(trailer.joint->isConnected());
    EXPECT_EQ(trailer.trailer->towingVehicle(), truck.rig);
    EXPECT_FALSE(trailer.trailer->landingGear->enabled()) << "landing gear up";
    EXPECT_LT(KingpinGap(), 0.05f);
    for (RigTrailerWheel* w : trailer.wheels) EXPECT_TRUE(w->collider()->isGrounded());
    EXPECT_GT(trailer.root->transform().position().y, -0.03f) << "on its springs, not on its blocks";

    // Uncoupled again after a short tow: legs down, wheels off, it stays where it was left.
    truck.rig->input.throttle = 1.0f;
    Run(4.0f);
    truck.rig->input = VehicleInput{};
    truck.rig->input.brake = 1.0f;
    ASSERT_GT(TimeUntil([&] { return truck.rig->speed() < 0.1f; }, 15.0f), 0.0f);
    // Held on the handbrake: the brake pedal held at a standstill would select reverse and
    // back the truck into the trailer's landing gear.
    truck.rig->input = VehicleInput{};
    truck.rig->input.handbrake = true;
    Uncouple(truck, trailer);
    Run(1.0f);
    EXPECT_TRUE(trailer.trailer->landingGear->enabled());
    for (RigTrailerWheel* w : trailer.wheels) EXPECT_FALSE(w->collider()->enabled());
    Vec3 left = trailer.root->transform().position();
    truck.rig->input = VehicleInput{};
    truck.rig->input.throttle = 1.0f;
    Run(4.0f);
    EXPECT_GT(glm::length(truck.root->transform().position() - left), 10.0f) << "the truck drives off";
    EXPECT_LT(glm::length(trailer.root->transform().position() - left), 0.1f) << "the trailer stays";
}

TEST_F(TrailerTest, ACoupledTrailerFollowsThroughASlalom) {
    Couple(truck, trailer);
    Run(0.5f);
    // Cones every 30 m, 3 m either side of the centre line, from z = 40 to 400.
    auto slalom = [](float z) { return z > 40.0f && z < 400.0f ? 3.0f * std::sin((z - 40.0f) * Mathf::PI / 30.0f) : 0.0f; };
    float maxHitch = 0.0f, maxGap = 0.0f, minUp = 1.0f, worstTrack = 0.0f;
    int swings = 0;
    float lastSign = 0.0f;
    while (truck.root->transform().position().z < 420.0f) {
        Drive(slalom, 30.0f);
        engine.Step(kVehicleStep);
        maxHitch = std::max(maxHitch, Hitch());
        maxGap = std::max(maxGap, KingpinGap());
        minUp = std::min({minUp, trailer.root->transform().up().y, truck.root->transform().up().y});
        // The trailer's rear axle stays near the path the truck drove.
        Vec3 rear = trailer.root->transform().TransformPoint(Vec3(0.0f, 0.0f, -3.65f));
        if (rear.z > 50.0f && rear.z < 390.0f) worstTrack = std::max(worstTrack, std::fabs(rear.x - slalom(rear.z)));
        float sign = Mathf::Sign(trailer.root->transform().position().x);
        if (std::fabs(trailer.root->transform().position().x) > 0.8f && sign != lastSign) ++swings, lastSign = sign;
        ASSERT_LT(Time::timeSinceLevelLoad, 120.0f) << "stuck in the slalom";
    }
    EXPECT_GT(swings, 8) << "the trailer itself weaves through the cones";
    EXPECT_LT(maxHitch, 30.0f);
    EXPECT_LT(maxGap, 0.1f) << "the kingpin stays on the fifth wheel";
    EXPECT_GT(minUp, 0.97f) << "neither rolls over";
    EXPECT_LT(worstTrack, 2.5f);
    for (RigTrailerWheel* w : trailer.wheels) EXPECT_TRUE(w->collider()->isGrounded());
}

TEST_F(TrailerTest, TowingItIsStableAtSpeedAndUnderBraking) {
    Couple(truck, trailer);
    Run(0.5f);
    // Up to 80 km/h on the centre line, then one lane change of 3.5 m.
    auto lane = [](float z) { return z > 500.0f ? 3.5f : 0.0f; };
    while (truck.root->transform().position().z < 500.0f) {
        Drive(lane, 80.0f);
        engine.Step(kVehicleStep);
        ASSERT_LT(Time::timeSinceLevelLoad, 120.0f);
    }
    EXPECT_GT(truck.rig->speed(), 70.0f);
    float maxHitch = 0.0f;
    for (int i = 0; i < 250; ++i) {
        Drive(lane, 80.0f);
        engine.Step(kVehicleStep);
        maxHitch = std::max(maxHitch, Hitch());
    }
    EXPECT_LT(maxHitch, 8.0f);
    // Then it settles: the trailer does not keep swinging.
    float late = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Drive(lane, 80.0f);
        engine.Step(kVehicleStep);
        late = std::max(late, Hitch());
    }
    EXPECT_LT(late, 1.5f);
    EXPECT_NEAR(trailer.root->transform().position().x, 3.5f, 0.6f);

    // Full brake from 60 km/h: straight, no jackknife, within about 40 m.
    while (truck.rig->speed() > 60.0f) {
        truck.rig->input = VehicleInput{};
        truck.rig->input.brake = 0.3f;
        engine.Step(kVehicleStep);
    }
    truck.rig->input = VehicleInput{};
    truck.rig->input.brake = 1.0f;
    Vec3 from = truck.root->transform().position();
    maxHitch = 0.0f;
    float s = TimeUntil(
        [&] {
            maxHitch = std::max(maxHitch, Hitch());
            return truck.rig->speed() < 0.1f;
        },
        20.0f);
    EXPECT_GT(s, 0.0f);
    EXPECT_LT(glm::length(truck.root->transform().position() - from), 45.0f);
    EXPECT_LT(maxHitch, 3.0f);
}

namespace {

// Notes what touches the part it watches: the truck's fifth wheel entering the trailer's
// coupling trigger, or anything of the truck striking the landing gear.
struct TouchProbe : Component {
    Ref<Collider> watched;
    Ref<Collider> fifthWheel;
    bool coupled = false, struck = false;
    void OnTriggerEnter(Collider& other) override { coupled = coupled || &other == fifthWheel.get(); }
    void OnCollisionEnter(const Collision& c) override { Note(c); }
    void OnCollisionStay(const Collision& c) override { Note(c); }
    void Note(const Collision& c) {
        auto truckPart = [](const Collider* x) { return x && x->gameObject().tag == "Player"; };
        for (const ContactPoint& p : c.contacts)
            struck = struck || (p.thisCollider == watched.get() && truckPart(p.otherCollider)) ||
                     (p.otherCollider == watched.get() && truckPart(p.thisCollider));
    }
};

}  // namespace

TEST_F(VehicleTest, ACareerTruckBacksUnderTheTrailerToItsKingpinClearOfTheLandingGear) {
    // The trailer stands on its gear; the truck, lined up 8 m in front of it, reverses
    // straight back until its fifth wheel reaches the kingpin's coupling trigger.
    VehicleTemplates::TruckParts truck;
    VehicleTemplates::TrailerParts trailer;
    TouchProbe* probe = nullptr;
    engine.BuildScene([&] {
        Road();
        trailer = VehicleTemplates::FlatbedTrailer();
        truck = VehicleTemplates::CareerTruck();
        const float kingpinZ = trailer.root->transform().TransformPoint(trailer.joint->anchor).z;
        const float seatZ = truck.couplingPoint->localPosition().z;
        truck.root->transform().SetPosition(Vec3(0.0f, 0.0f, kingpinZ - seatZ + 8.0f));
        probe = trailer.root->AddComponent<TouchProbe>();
        probe->watched = trailer.trailer->landingGear.get();
        probe->fifthWheel = truck.couplingPoint->GetComponent<Collider>();
    });
    // The coupling trigger is on its own object: a second probe there hears it.
    auto* hitch = trailer.attachPoint->gameObject().AddComponent<TouchProbe>();
    hitch->fifthWheel = probe->fifthWheel.get();
    Run(1.5f);
    const Vec3 stood = trailer.root->transform().position();
    truck.rig->StartEngine();
    truck.rig->input.brake = 0.4f;  // at a standstill the brake selects reverse and backs up
    const float t = TimeUntil([&] { return hitch->coupled || probe->struck; }, 30.0f);
    ASSERT_GT(t, 0.0f) << "the truck never reached the trailer";
    EXPECT_TRUE(hitch->coupled) << "the fifth wheel did not reach the kingpin";
    EXPECT_FALSE(probe->struck) << "the truck struck the landing gear";
    EXPECT_LT(glm::length(trailer.root->transform().position() - stood), 0.05f) << "the trailer was pushed";
    EXPECT_EQ(truck.rig->currentGear, -1);
}

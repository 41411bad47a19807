/*
 * Runs ConfigurableJoint in small physics worlds and measures how well it holds. Each test builds
 * its bodies inside engine.BuildScene and keeps pointers to them for later. Small components then
 * steer, set a speed or push from FixedUpdate on each physics step, while the test steps the
 * engine and reads positions, angles and speeds. The tests cover a trailer towed round a circle
 * and braked hard, a connection made and cleared while running, and a linear and a yaw limit under
 * steady force.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

class ConfigurableJointTest : public PhysicsTest {};

// An 8 m trailer on a tandem axle just behind its middle, drawn by a drawbar hitch
// 1.5 m ahead of its box: the axles carry it, the hitch only couples.
struct Trailer {
    GameObject* body = nullptr;
    Rigidbody* rb = nullptr;
    ConfigurableJoint* joint = nullptr;
    static constexpr float kHitchZ = 5.5f;       // trailer local
    static constexpr float kHitchY = -0.7f;
    static constexpr float kRideHeight = 1.55f;  // origin above the ground at rest

    // Builds a trailer with its drawbar point at hitchWorld, facing +Z. The joint is set up but
    // has no connected body yet; the caller sets that.
    static Trailer Make(const Vec3& hitchWorld, float mass) {
        Trailer t;
        t.body = GameObject::Create("Trailer");
        // The body is not rotated, so its hitch point lies at position plus the local offset, and
        // subtracting that offset puts it exactly on hitchWorld.
        t.body->transform().SetPosition(hitchWorld - Vec3(0, kHitchY, kHitchZ));
        t.body->AddComponent<BoxCollider>()->size = Vec3(2.5f, 1.5f, 8.0f);
        t.rb = t.body->AddComponent<Rigidbody>();
        t.rb->mass = mass;
        for (float z : {-0.3f, -1.3f})
            for (float x : {-1.1f, 1.1f}) {
                GameObject* w = GameObject::Create("TrailerWheel", &t.body->transform());
                w->transform().SetLocalPosition(Vec3(x, -0.9f, z));
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = 0.5f;
                wc->suspensionDistance = 0.3f;
                wc->suspensionSpring = JointSpring{180000.0f, 15000.0f, 0.0f};
                wc->mass = 100.0f;
                // The trailer wheels have no brakes, which the hard stop in the towing test relies
                // on.
                wc->brakeTorque = 0.0f;
            }
        t.joint = t.body->AddComponent<ConfigurableJoint>();
        t.joint->anchor = Vec3(0, kHitchY, kHitchZ);
        // Position is locked on all three axes, so the hitch point cannot shift, while the turns
        // below are free up to their limits.
        t.joint->xMotion = t.joint->yMotion = t.joint->zMotion = ConfigurableJointMotion::Locked;
        t.joint->angularXMotion = t.joint->angularYMotion = t.joint->angularZMotion = ConfigurableJointMotion::Limited;
        // Pitch has separate low and high ends, here -20 and 20. Yaw and roll take one number that
        // holds to both sides.
        t.joint->lowAngularXLimit.limit = -20.0f;
        t.joint->highAngularXLimit.limit = 20.0f;
        t.joint->angularYLimit.limit = 80.0f;
        t.joint->angularZLimit.limit = 10.0f;
        return t;
    }
};

// Drives the truck round a circle by pure pursuit, at a set speed.
struct CircleDriver : Component {
    // Points at a Truck owned by the test, which must outlive the driver's last FixedUpdate.
    Truck* truck = nullptr;
    Vec3 centre{0.0f};
    float radius = 30.0f;
    // 30 km/h is about 8.33 m/s.
    float speed = 30.0f / 3.6f;
    void FixedUpdate() override {
        Vec3 p = truck->body->transform().position();
        Vec3 fwd = truck->body->transform().forward();
        // Height is dropped so that the aim is worked out on the flat. The truck must not stand on
        // the centre, where this direction has no length.
        Vec3 radial = glm::normalize(Vec3(p.x - centre.x, 0, p.z - centre.z));
        // Aim at the point of the circle 10 m ahead (the truck goes round turning left).
        float a = std::atan2(radial.z, radial.x) + 10.0f / radius;
        // 10 m of arc on a 30 m radius is a third of a radian, about 19 degrees ahead of the
        // truck.
        Vec3 target = centre + Vec3(std::cos(a), 0, std::sin(a)) * radius;
        Vec3 to = target - p;
        // The signed angle from the heading to the aim point; its sign decides which way to steer.
        float alpha = SignedAngle(Vec3(fwd.x, 0, fwd.z), Vec3(to.x, 0, to.z), kUp) * Mathf::Deg2Rad;
        // The pure pursuit rule, atan(2 L sin(alpha) / distance), with 4 m as the wheelbase L. On
        // the circle and heading along it, alpha is 0.167 rad and the distance 9.95 m, which gives
        // 4 / 30 and so about 7.6 degrees of steer.
        float steer = std::atan(2.0f * 4.0f * std::sin(alpha) / glm::length(to)) * Mathf::Rad2Deg;
        truck->Steer(std::clamp(steer, -30.0f, 30.0f));
        // Torque grows by 4000 for each m/s of error and is capped there, so from 1 m/s off it is
        // at full strength. Above the set speed it turns negative and holds the truck back.
        float torque = std::clamp((speed - truck->ForwardSpeed()) * 4000.0f, -4000.0f, 4000.0f);
        truck->wheels[2]->motorTorque = truck->wheels[3]->motorTorque = torque;
    }
};

// Heading on the ground in degrees: 0 along +Z and 90 along +X. It jumps at 180, so two headings
// must be compared with Mathf::DeltaAngle and not by plain subtraction.
float Yaw(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

}  // namespace

TEST_F(ConfigurableJointTest, TowsATrailerRoundA30MetreCircleAt30KmhWithoutWobble) {
    // The same truck and limits must cope with a light and a heavy trailer.
    for (float trailerMass : {3000.0f, 12000.0f}) {
        SCOPED_TRACE(testing::Message() << "trailer " << trailerMass << " kg");
        Truck truck;
        Trailer trailer;
        engine.BuildScene([&] {
            Ground();
            // Start on the circle (centre at x = -30), heading along it.
            truck = Truck::Make(Vec3(0, Truck::RestHeight(), 0));
            // Taken from the truck after it is placed, so that the trailer starts with both hitch
            // points together.
            Vec3 hitch = truck.body->transform().TransformPoint(Vec3(0, -0.1f, -3.3f));
            trailer = Trailer::Make(hitch, trailerMass);
        });
        // Set before the first step. The joint takes its connected anchor from where the bodies
        // stand, so it lands on the truck's hitch point.
        trailer.joint->connectedBody = truck.rb;
        auto* driver = truck.body->AddComponent<CircleDriver>();
        driver->truck = &truck;
        driver->centre = Vec3(-30, 0, 0);
        Run(1.0f);
        ASSERT_TRUE(trailer.joint->isConnected());
        Run(30.0f);  // up to speed and settled into the turn

        // The minimums start very high and the maximums very low, so the first sample replaces
        // them.
        float minArt = 1e9f, maxArt = -1e9f, maxGap = 0.0f, maxRoll = 0.0f, minR = 1e9f, maxR = 0.0f;
        float minSpeed = 1e9f;
        // At 8.33 m/s the 1000 steps cover about 167 m of the 188 m round the circle.
        for (int i = 0; i < 1000; ++i) {  // 20 s: most of a lap
            engine.Step(kStep);
            float art = std::fabs(Mathf::DeltaAngle(Yaw(trailer.body->transform()), Yaw(truck.body->transform())));
            minArt = std::min(minArt, art);
            maxArt = std::max(maxArt, art);
            // Both ends of the hitch in world space; the distance between them is how far the
            // joint has been pulled apart.
            Vec3 a = trailer.body->transform().TransformPoint(trailer.joint->anchor);
            Vec3 b = truck.body->transform().TransformPoint(trailer.joint->connectedAnchor);
            maxGap = std::max(maxGap, glm::length(a - b));
            // The right axis is at 90 degrees to up when the trailer is level, so the difference
            // from 90 is its roll to either side.
            float roll = std::fabs(90.0f - Angle(trailer.body->transform().right(), kUp));
            maxRoll = std::max(maxRoll, roll);
            Vec3 tp = trailer.body->transform().position() - driver->centre;
            // Distance from the centre measured on the flat, for the origin of the trailer body
            // and not for its hitch.
            float r = std::sqrt(tp.x * tp.x + tp.z * tp.z);
            minR = std::min(minR, r);
            maxR = std::max(maxR, r);
            minSpeed = std::min(minSpeed, truck.Speed());
        }
        // 7.5 m/s is 27 km/h, which leaves some room below the set 8.33 m/s.
        EXPECT_GT(minSpeed, 7.5f) << "kept 30 km/h";
        // Steady articulation, well inside the 80° limit: the trailer follows, not wobbles.
        EXPECT_GT(minArt, 5.0f);
        EXPECT_LT(maxArt, 30.0f);
        EXPECT_LT(maxArt - minArt, 1.5f) << "wobble";
        EXPECT_LT(maxGap, 0.03f) << "the hitch holds";
        EXPECT_LT(maxRoll, 5.0f);
        // It runs inside the truck's circle (it cuts the corner), and not far off.
        EXPECT_LT(maxR, 30.0f);
        EXPECT_GT(minR, 20.0f);
        EXPECT_LT(maxR - minR, 1.0f);

        // Then a hard stop in the turn with only the truck braking: the unbraked trailer
        // pushes and may fold the rig up (as on the road), but only to the joint's limit;
        // the hitch holds and nothing flies apart.
        driver->SetEnabled(false);
        truck.Motor(0.0f);
        truck.Brake(12000.0f);
        float worstGap = 0.0f, worstArt = 0.0f;
        // 300 steps at 0.02 s give the rig 6 s to come to rest.
        for (int i = 0; i < 300; ++i) {
            engine.Step(kStep);
            Vec3 a = trailer.body->transform().TransformPoint(trailer.joint->anchor);
            Vec3 b = truck.body->transform().TransformPoint(trailer.joint->connectedAnchor);
            worstGap = std::max(worstGap, glm::length(a - b));
            worstArt = std::max(worstArt, std::fabs(Mathf::DeltaAngle(Yaw(trailer.body->transform()),
                                                                         Yaw(truck.body->transform()))));
        }
        EXPECT_LT(truck.Speed(), 0.05f);
        EXPECT_LT(glm::length(trailer.rb->velocity()), 0.05f);
        EXPECT_LT(worstGap, 0.05f);
        // One degree above the yaw limit, as the solver may overshoot a little when the trailer
        // swings into it.
        EXPECT_LT(worstArt, 80.0f + 1.0f);
        EXPECT_LT(Angle(trailer.body->transform().up(), kUp), 5.0f) << "still on its wheels";
    }
}

TEST_F(ConfigurableJointTest, TheConnectedBodyCanBeSetAndClearedAtRunTime) {
    GameObject* puller = nullptr;
    GameObject* cart = nullptr;
    ConfigurableJoint* joint = nullptr;
    engine.BuildScene([&] {
        Ground();
        puller = Box("puller", Vec3(0, 0.5f, 0), Vec3(1.0f), 1000.0f);
        cart = Box("cart", Vec3(0, 0.5f, -3), Vec3(1.0f), 300.0f);
        joint = cart->AddComponent<ConfigurableJoint>();
        // The anchor sits 1.5 m ahead of the cart, at z = -1.5, halfway to where the puller
        // starts.
        joint->anchor = Vec3(0, 0, 1.5f);
        joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    });
    // Without friction the ground cannot move or hold the cart, so what it does comes from the
    // joint.
    for (auto* o : {puller, cart}) o->GetComponent<BoxCollider>()->friction = 0.0f;
    Rigidbody* rb = puller->GetComponent<Rigidbody>();
    struct Pull : Component {
        Rigidbody* rb = nullptr;
        // Sets the forward speed anew at each step but keeps the vertical part, so gravity and the
        // ground still act on the puller.
        void FixedUpdate() override { rb->SetVelocity(Vec3(0, rb->velocity().y, 2.0f)); }
    };
    puller->AddComponent<Pull>()->rb = rb;
    Run(1.0f);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_NEAR(cart->transform().position().z, -3.0f, 0.01f) << "an empty joint holds nothing";

    joint->connectedBody = rb;
    // The joint picks up the new body while the world is stepping, so one step is needed before it
    // can be checked.
    Steps(1);
    EXPECT_TRUE(joint->isConnected());
    // Connected where they stood: the anchor is where the cart's anchor was.
    EXPECT_NEAR(joint->connectedAnchor.z, -3.0f + 1.5f - puller->transform().position().z, 0.05f);
    // Measured after connecting, so it includes the lead the puller gained while the joint was
    // empty, about 5 m in all.
    float gap = puller->transform().position().z - cart->transform().position().z;
    Run(2.0f);
    EXPECT_NEAR(puller->transform().position().z - cart->transform().position().z, gap, 0.02f) << "pulled along";
    EXPECT_NEAR(cart->GetComponent<Rigidbody>()->velocity().z, 2.0f, 0.05f);
    // Moving a centre of mass leaves the hitch where it is on the body.
    cart->GetComponent<Rigidbody>()->SetCenterOfMass(Vec3(0, -0.3f, -0.4f));
    rb->SetCenterOfMass(Vec3(0, 0, 0.3f));
    Run(1.0f);
    EXPECT_NEAR(puller->transform().position().z - cart->transform().position().z, gap, 0.02f);

    joint->connectedBody = nullptr;
    Steps(1);
    EXPECT_FALSE(joint->isConnected());
    float cartZ = cart->transform().position().z;
    // Without friction the cart would glide on at 2 m/s, so it is stopped by hand; if it still
    // moved, the joint would be the cause.
    cart->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
    Run(1.0f);
    EXPECT_NEAR(cart->transform().position().z, cartZ, 0.05f) << "left behind";
    // In one second at 2 m/s the puller should draw about 2 m ahead, and 1.5 m is enough to show
    // it is free.
    EXPECT_GT(puller->transform().position().z - cart->transform().position().z, gap + 1.5f);
}

TEST_F(ConfigurableJointTest, LimitsKeepTheBodyInsideTheirRange) {
    // Zero gravity; the bob is pushed steadily away from (or round) its anchor.
    struct Case {
        const char* name;
        bool angular;
        float limit;  // metres or degrees
    };
    for (Case c : {Case{"linear limit", false, 0.5f}, Case{"yaw limit", true, 30.0f}}) {
        SCOPED_TRACE(c.name);
        GameObject* post = nullptr;
        GameObject* bob = nullptr;
        ConfigurableJoint* joint = nullptr;
        engine.BuildScene([&] {
            Physics::SetGravity(Vec3(0.0f));
            post = Box("post", Vec3(0, 0, 0), Vec3(0.5f), 1000.0f);
            // A kinematic body is not moved by forces, so the post stays put and all motion
            // belongs to the bob.
            post->GetComponent<Rigidbody>()->SetIsKinematic(true);
            bob = Box("bob", Vec3(0, 0, 2), Vec3(0.5f), 10.0f);
            joint = bob->AddComponent<ConfigurableJoint>();
            // From z = 2 this puts the joint at the centre of the post, so the bob can swing round
            // it at a radius of 2 m.
            joint->anchor = Vec3(0, 0, -2);
            // Everything starts locked and just the motion under test is opened below, so drift in
            // another direction shows up as a failure.
            joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
            joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = ConfigurableJointMotion::Locked;
            if (c.angular) {
                joint->angularYMotion = ConfigurableJointMotion::Limited;
                joint->angularYLimit.limit = c.limit;
            } else {
                joint->zMotion = ConfigurableJointMotion::Limited;
                joint->linearLimit.limit = c.limit;
            }
            joint->connectedBody = post->GetComponent<Rigidbody>();
        });
        struct Push : Component {
            Rigidbody* rb = nullptr;
            bool angular = false;
            void FixedUpdate() override {
                // The yaw push follows the bob's own right axis, so it stays along the circle as
                // the bob swings. The linear push keeps one world direction, straight away from
                // the post.
                if (angular)
                    rb->AddForce(transform().right() * 40.0f);
                else
                    rb->AddForce(Vec3(0, 0, 200.0f));
            }
        };
        auto* push = bob->AddComponent<Push>();
        push->rb = bob->GetComponent<Rigidbody>();
        push->angular = c.angular;
        // Far longer than needed: 200 N on 10 kg covers the 0.5 m in about 0.22 s, so the rest of
        // the time tests that the limit holds under load.
        Run(3.0f);
        if (c.angular) {
            // DeltaAngle turns an angle such as 330 into -30, and the check takes its size because
            // either direction of swing is fine.
            float yaw = Mathf::DeltaAngle(0.0f, bob->transform().eulerAngles().y);
            EXPECT_NEAR(std::fabs(yaw), c.limit, 1.5f) << "swung round to the limit and held there";
            // The distance to the post must still be 2 m, which shows that the locked position
            // axes held during the swing.
            EXPECT_NEAR(glm::length(bob->transform().position()), 2.0f, 0.02f);
        } else {
            // The limit is measured from the starting pose, so the bob should rest at 2 + 0.5 =
            // 2.5.
            EXPECT_NEAR(bob->transform().position().z, 2.0f + c.limit, 0.02f) << "pulled out to the limit";
            EXPECT_NEAR(bob->transform().position().x, 0.0f, 1e-3f);
        }
    }
}

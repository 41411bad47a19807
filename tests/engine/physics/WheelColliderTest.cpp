#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace haulage;
using namespace haulage::test;

namespace {

class WheelColliderTest : public PhysicsTest {
protected:
    Truck OnGround(float yaw = 0.0f) {
        Truck t;
        engine.BuildScene([&] {
            Ground();
            t = Truck::Make(Vec3(0, Truck::RestHeight(), 0), yaw);
        });
        Run(2.0f);  // settle on the springs
        return t;
    }
    static float MaxSidewaysSlip(const Truck& t, int first = 0, int last = 3) {
        float m = 0.0f;
        for (int i = first; i <= last; ++i) {
            WheelHit h;
            if (t.wheels[i]->GetGroundHit(h)) m = std::max(m, std::fabs(h.sidewaysSlip));
        }
        return m;
    }
};

// Holds the truck at a forward speed with the rear wheels, as a driver would.
struct Cruise : Component {
    Truck* truck = nullptr;
    float target = 12.0f;
    void FixedUpdate() override {
        float torque = std::clamp((target - truck->ForwardSpeed()) * 1000.0f, -1500.0f, 1500.0f);
        truck->wheels[2]->motorTorque = truck->wheels[3]->motorTorque = torque;
    }
};

struct KeepAwake : Component {
    Rigidbody* rb = nullptr;
    void FixedUpdate() override { rb->WakeUp(); }
};

}  // namespace

TEST(WheelFrictionCurve, FollowsItsTwoCubicPieces) {
    WheelFrictionCurve c{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
    struct Case {
        float slip, force;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.5f, 20000.0f * (0.5f + 0.25f - 0.125f)},  // rising piece
        {1.0f, 20000.0f},                            // the extremum
        {-1.0f, 20000.0f},                           // either sign
        {1.5f, 15000.0f},                            // half way down, by the smooth step
        {2.0f, 10000.0f},                            // the asymptote
        {30.0f, 10000.0f},                           // flat beyond
    };
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.force, 0.5f) << "slip " << k.slip;
    // Smooth at the joint, scaled by stiffness, nothing at stiffness 0.
    EXPECT_NEAR(c.Evaluate(0.999f), c.Evaluate(1.001f), 2.0f);
    c.stiffness = 1.33f;
    EXPECT_NEAR(c.Evaluate(1.0f), 26600.0f, 1.0f);
    EXPECT_NEAR(c.Peak(), 26600.0f, 1.0f);
    c.stiffness = 0.0f;
    EXPECT_EQ(c.Evaluate(1.0f), 0.0f);
    // A curve that climbs to its asymptote (the drift trucks' forward curve).
    WheelFrictionCurve up{2.0f, 4000.0f, 20.0f, 5000.0f, 1.0f};
    EXPECT_NEAR(up.Evaluate(11.0f), 4500.0f, 0.5f);
    EXPECT_NEAR(up.Peak(), 5000.0f, 1e-3f);
}

TEST_F(WheelColliderTest, TheSpringsRestPointMovesWithTheTargetPosition) {
    // Compression at rest: target × travel + m·g / (4·k).
    struct Case {
        float mass, target;
    };
    for (Case c : {Case{8000.0f, 0.0f}, Case{4000.0f, 0.5f}, Case{2000.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg, target " << c.target);
        Truck t;
        engine.BuildScene([&] {
            Ground();
            t = Truck::Make(Vec3(0, 1.2f, 0));
        });
        t.rb->mass = c.mass;
        for (auto* w : t.wheels) w->suspensionSpring.targetPosition = c.target;
        Run(3.0f);
        float expected = std::min(c.target * Truck::kTravel + c.mass * 9.81f / (4.0f * Truck::kSpring), Truck::kTravel);
        EXPECT_NEAR(t.wheels[0]->compression(), expected, 0.01f);
    }
}

TEST_F(WheelColliderTest, TheTruckRestsOnATriangleMeshAsOnABox) {
    Truck t;
    engine.BuildScene([&] {
        GameObject* g = GameObject::Create("Road");
        g->AddComponent<MeshCollider>()->SetMesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2});
        t = Truck::Make(Vec3(0, Truck::RestHeight() + 0.1f, 0));
    });
    Run(3.0f);
    WheelHit hit;
    ASSERT_TRUE(t.wheels[3]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->name(), "Road");
    EXPECT_NEAR(t.body->transform().position().y, Truck::RestHeight(), 0.01f);
}

TEST_F(WheelColliderTest, TheTruckRestsOnItsSpringsAtMassTimesGravityOverFourSprings) {
    Truck t = OnGround();
    const float expected = Truck::kMass * 9.81f / (4.0f * Truck::kSpring);
    for (auto* w : t.wheels) {
        ASSERT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), expected, 0.1f * expected) << w->name();
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->name(), "Ground");
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.force, Truck::kMass * 9.81f / 4.0f, 0.1f * Truck::kMass * 9.81f / 4.0f);
        // The wheel mesh sits on the ground, under its mount.
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, Truck::kRadius, 0.01f);
        EXPECT_NEAR(pos.x, w->transform().position().x, 1e-4f);
    }
    EXPECT_NEAR(t.body->transform().position().y, Truck::RestHeight(), 0.01f);
    // Steering turns the wheel mesh about the mount's up, to the right for positive angles.
    t.Steer(20.0f);
    Steps(1);
    Vec3 pos;
    Quat rot;
    t.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(Angle(rot * kForward, Vec3(std::sin(20.0f * Mathf::Deg2Rad), 0, std::cos(20.0f * Mathf::Deg2Rad))), 0.0f,
                0.5f);
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesToTheSpeedSetByDragAndTorque) {
    // Four driven wheels: 4·T/r pushes, m·drag·v holds back, so v = 4·T / (r·m·drag).
    struct Case {
        float torque, drag;
    };
    for (Case c : {Case{2500.0f, 0.25f}, Case{1000.0f, 0.2f}}) {
        SCOPED_TRACE(c.torque);
        Truck t = OnGround();
        t.rb->drag = c.drag;
        t.Motor(c.torque);
        Run(40.0f);
        float expected = 4.0f * c.torque / (Truck::kRadius * Truck::kMass * c.drag);
        EXPECT_NEAR(t.ForwardSpeed(), expected, 0.02f * expected);
        float before = t.ForwardSpeed();
        Run(2.0f);
        EXPECT_NEAR(t.ForwardSpeed(), before, 0.01f) << "steady";
        EXPECT_NEAR(t.body->transform().position().x, 0.0f, 0.05f) << "straight";
    }
}

TEST_F(WheelColliderTest, WheelRpmMatchesSpeedOverRadiusWhenRolling) {
    Truck t = OnGround();
    t.wheels[2]->motorTorque = t.wheels[3]->motorTorque = 2000.0f;  // rear drive
    t.rb->drag = 0.2f;
    Run(25.0f);
    float v = t.ForwardSpeed();
    ASSERT_GT(v, 4.0f);
    float rolling = v / Truck::kRadius * 60.0f / (2.0f * Mathf::PI);
    for (int i : {0, 1}) {
        EXPECT_NEAR(t.wheels[i]->rpm(), rolling, 0.01f * rolling) << "free front wheel";
    }
    for (int i : {2, 3}) {
        WheelHit h;
        ASSERT_TRUE(t.wheels[i]->GetGroundHit(h));
        EXPECT_LT(h.forwardSlip, 0.0f) << "a driven wheel turns a little faster than it rolls";
        EXPECT_NEAR(t.wheels[i]->rpm(), (v - h.forwardSlip) / Truck::kRadius * 60.0f / (2.0f * Mathf::PI), 0.5f);
        EXPECT_NEAR(t.wheels[i]->rpm(), rolling, 0.05f * rolling);
    }
    // Backwards is negative.
    t.Motor(-3000.0f);
    Run(15.0f);
    EXPECT_LT(t.ForwardSpeed(), -1.0f);
    EXPECT_LT(t.wheels[0]->rpm(), 0.0f);
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheTruck) {
    // A weak brake decelerates at 4·B / (r·m); a strong one locks the wheels and the
    // tyres' peak force (4 × 20 kN on 8 t: 10 m/s²) sets the distance.
    struct Case {
        const char* name;
        float brake;
        float minDecel, maxDecel;
    };
    const Case cases[] = {
        {"weak brake", 2000.0f, 1.8f, 2.2f},
        {"strong brake", 30000.0f, 4.5f, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Truck t = OnGround();
        t.rb->drag = 0.0f;
        t.Motor(3000.0f);
        engine.RunUntil([&] { return t.ForwardSpeed() > 12.0f; }, 30.0f, kStep);
        t.Motor(0.0f);
        t.Brake(c.brake);
        float v0 = t.ForwardSpeed();
        Vec3 from = t.body->transform().position();
        ASSERT_TRUE(engine.RunUntil([&] { return t.Speed() < 0.01f; }, 20.0f, kStep));
        float d = glm::length(t.body->transform().position() - from);
        EXPECT_GT(d, v0 * v0 / (2.0f * c.maxDecel));
        EXPECT_LT(d, v0 * v0 / (2.0f * c.minDecel));
        // Off the brakes' pull, the truck rocks back on its springs by a few millimetres,
        // then stays where it stopped.
        Vec3 stopped = t.body->transform().position();
        Run(1.0f);
        Vec3 settled = t.body->transform().position();
        EXPECT_LT(glm::length(settled - stopped), 0.01f) << "rocking back";
        Run(3.0f);
        EXPECT_LT(glm::length(t.body->transform().position() - settled), 0.002f) << "and it stays stopped";
        for (auto* w : t.wheels) {
            EXPECT_EQ(w->rpm(), 0.0f);
        }
    }
}

TEST_F(WheelColliderTest, HalvedStiffnessInATurnSlidesSideways) {
    // The same turn at 12 m/s: full grip holds it below 0.2 m/s of side slip, half the
    // grip does not; full lock slides either way.
    struct Case {
        float stiffness, steer;
        bool slides;
    };
    const Case cases[] = {{1.0f, 3.0f, false}, {0.5f, 3.0f, true}, {0.5f, 30.0f, true}, {1.0f, 30.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stiffness " << c.stiffness << " steer " << c.steer);
        Truck t = OnGround();
        auto* cruise = t.body->AddComponent<Cruise>();
        cruise->truck = &t;
        for (auto* w : t.wheels) w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = c.stiffness;
        t.rb->SetVelocity(t.body->transform().forward() * 12.0f);
        Run(1.0f);
        t.Steer(c.steer);
        float slip = 0.0f;
        for (int i = 0; i < 150; ++i) {
            engine.Step(kStep);
            if (i > 100) slip = std::max(slip, MaxSidewaysSlip(t));
        }
        if (c.slides) {
            EXPECT_GT(slip, 0.2f);
        } else {
            EXPECT_LT(slip, 0.2f);
            EXPECT_GT(slip, 0.02f) << "a tyre in a turn still slips a little";
        }
    }
}

TEST_F(WheelColliderTest, AtRestThereIsNoCreepingOrJitterOverAMinute) {
    struct Case {
        const char* name;
        float slopeDegrees;
        float brake;
        bool keepAwake;
    };
    const Case cases[] = {
        {"flat, no brake", 0.0f, 0.0f, false},
        {"flat, braked, kept awake", 0.0f, 3000.0f, true},
        {"6 degree slope, braked, kept awake", 6.0f, 3000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Truck t;
        engine.BuildScene([&] {
            GameObject* g = Ground();
            Quat tilt = Euler(c.slopeDegrees, 0, 0);
            g->transform().SetRotation(tilt);
            t = Truck::Make(tilt * Vec3(0, Truck::RestHeight(), 0));
            t.body->transform().SetRotation(tilt);
        });
        t.Brake(c.brake);
        if (c.keepAwake) t.body->AddComponent<KeepAwake>()->rb = t.rb;
        Run(3.0f);
        Vec3 start = t.body->transform().position();
        float maxSpeed = 0.0f;
        for (int i = 0; i < 3000; ++i) {
            engine.Step(kStep);
            maxSpeed = std::max(maxSpeed, t.Speed());
        }
        EXPECT_LT(glm::length(t.body->transform().position() - start), 0.002f) << "creep over 60 s";
        EXPECT_LT(maxSpeed, 0.002f) << "jitter";
        if (c.keepAwake) {
            EXPECT_FALSE(t.rb->IsSleeping());
        }
    }
}

TEST_F(WheelColliderTest, AnAirborneWheelHangsAtFullTravelAndSpinsUpFreely) {
    Truck t;
    engine.BuildScene([&] {
        Ground();
        t = Truck::Make(Vec3(0, 30, 0));
    });
    // Wheel 0 spins with ½·mass·radius², the others with an inertia of their own.
    const float inertia[4] = {12.5f, 5.0f, 25.0f, 12.5f};
    t.wheels[1]->inertia = inertia[1];
    t.wheels[2]->inertia = inertia[2];
    t.Motor(200.0f);
    Run(0.5f);
    for (auto* w : t.wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(w->compression(), 0.0f);
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(glm::length(pos - (w->transform().position() - Vec3(0, Truck::kTravel, 0))), 0.0f, 1e-4f);
    }
    // ω = T·t / I (less a little wheel damping); I = ½·100·0.5² = 12.5 by default.
    for (int i = 0; i < 4; ++i) {
        float rpm = 200.0f * 0.5f / inertia[i] * 60.0f / (2.0f * Mathf::PI);
        EXPECT_NEAR(t.wheels[i]->rpm(), rpm, 0.03f * rpm) << t.wheels[i]->name();
    }
    t.Motor(0.0f);
    engine.RunUntil([&] { return t.wheels[0]->isGrounded(); }, 5.0f, kStep);
    EXPECT_TRUE(t.wheels[0]->isGrounded()) << "lands";
}

TEST_F(WheelColliderTest, WheelsRollOnOtherBodiesButNotOnTheirOwnVehicleOrItsTrailer) {
    // A crate under the front left wheel: a loose one is driven onto, one coupled to the
    // truck (by a joint, or carried in its hierarchy) is not there for its wheels.
    enum Coupling { Loose, Jointed, Carried };
    for (Coupling coupling : {Loose, Jointed, Carried}) {
        bool coupled = coupling != Loose;
        SCOPED_TRACE(coupling);
        Truck t;
        GameObject* crate = nullptr;
        engine.BuildScene([&] {
            Ground();
            t = Truck::Make(Vec3(0, Truck::RestHeight() + 0.3f, 0));
            crate = Box("crate", Vec3(-1.1f, 0.15f, 2.0f), Vec3(0.8f, 0.3f, 0.8f), 500.0f);
            if (coupling == Jointed) {
                auto* j = crate->AddComponent<ConfigurableJoint>();
                j->connectedBody = t.rb;
            }
            if (coupling == Carried) crate->transform().SetParent(&t.body->transform());
        });
        Run(3.0f);
        WheelHit hit;
        ASSERT_TRUE(t.wheels[0]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->name(), coupled ? "Ground" : "crate");
    }
}

TEST_F(WheelColliderTest, ABrakedTruckRidesAlongOnAMovingPlatform) {
    Truck t;
    GameObject* platform = nullptr;
    engine.BuildScene([&] {
        Ground();
        platform = Box("platform", Vec3(0, 0.25f, 0), Vec3(8, 0.5f, 10), 20000.0f);
        platform->GetComponent<Rigidbody>()->SetIsKinematic(true);
        t = Truck::Make(Vec3(0, 0.5f + Truck::RestHeight(), 0));
    });
    t.Brake(5000.0f);
    Run(2.0f);
    Vec3 truckStart = t.body->transform().position();
    for (int i = 0; i < 150; ++i) {  // 3 s at 1 m/s to the right
        platform->transform().Translate(Vec3(kStep, 0, 0), true);
        engine.Step(kStep);
    }
    Vec3 moved = t.body->transform().position() - truckStart;
    // The tyres slip while the platform sets off (0.2 m of it), then hold.
    EXPECT_GT(moved.x, 2.7f);
    EXPECT_LT(moved.x, 3.0f);
    EXPECT_NEAR(t.rb->velocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(moved.z, 0.0f, 0.02f);
    WheelHit hit;
    ASSERT_TRUE(t.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->name(), "platform");
}

// --- The drift trucks' use ------------------------------------------------------------

namespace {

// What the drift trucks write every step, reduced to what matters for grip: the slip
// state eases towards 1.5 when cruising (stiffness 2/1.5 = 1.33) and towards 5 with the
// handbrake and the gas (0.4); sideways extremum slip |steer| + 0.3; a yaw torque of
// steer × 10000; the rear wheels braked with 8000 on the handbrake. Their wheels read
// the forward curve at a quarter of the truck's weight and the sideways one at 2.5
// times that, and spin with an inertia of 30 kg·m².
struct DriftDriver : Component {
    WheelCollider* wheels[4] = {};  // front right, front left, rear right, rear left
    Rigidbody* body = nullptr;
    float steer = 0.0f;
    bool handbrake = false;
    float slip = 1.5f;
    float target = 20.0f;
    void FixedUpdate() override {
        for (int i = 0; i < 4; ++i) {
            if (handbrake && i >= 2)
                slip = Mathf::Lerp(slip, 5.0f, 0.01f);
            else if (!handbrake)
                slip = Mathf::Lerp(slip, 1.5f, 0.02f);
        }
        float stiffness = 2.0f / slip;
        float speed = glm::dot(body->velocity(), transform().forward());
        float torque = std::clamp((target - speed) * 500.0f, 0.0f, 1500.0f);
        for (int i = 0; i < 4; ++i) {
            WheelCollider& w = *wheels[i];
            w.forwardFriction = WheelFrictionCurve{2.0f, 20000.0f, 20.0f, 5000.0f, stiffness};
            w.sidewaysFriction = WheelFrictionCurve{std::fabs(steer) + 0.3f, 20000.0f, 2.0f, 7500.0f, stiffness};
            if (i >= 2) {
                w.motorTorque = handbrake ? 0.0f : torque;
                w.brakeTorque = handbrake ? 8000.0f : 0.0f;
            } else {
                float lock = steer * 25.0f;
                w.steerAngle = handbrake ? Mathf::Lerp(w.steerAngle, lock, 0.05f)
                                         : lock / std::clamp(speed * 2.7f / 25.0f, 1.0f, 25.0f);
            }
        }
        body->AddRelativeTorque(Vec3(0, steer * 10000.0f, 0));
        body->SetCenterOfMass(Vec3(0, -0.8f, 0));
    }
};

DriftDriver* DriftTruck() {
    GameObject* b = GameObject::Create("drift truck");
    b->transform().SetPosition(Vec3(0, 1.0f, 0));
    b->AddComponent<BoxCollider>()->size = Vec3(2.0f, 1.0f, 4.0f);
    auto* rb = b->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    rb->angularDrag = 1.5f;
    auto* d = b->AddComponent<DriftDriver>();
    d->body = rb;
    const Vec3 mounts[4] = {{0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, -1.4f}, {-0.9f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = GameObject::Create("wheel" + std::to_string(i), &b->transform());
        o->transform().SetLocalPosition(mounts[i]);
        auto* w = o->AddComponent<WheelCollider>();
        w->radius = 0.4f;
        w->mass = 1000.0f;
        w->suspensionDistance = 0.2f;
        w->suspensionSpring = JointSpring{25000.0f, 1500.0f, 0.0f};
        w->inertia = 30.0f;
        w->referenceLoad = 1200.0f * 9.81f / 4.0f;
        w->sidewaysReferenceLoad = 2.5f * w->referenceLoad;
        d->wheels[i] = w;
    }
    return d;
}

}  // namespace

TEST_F(WheelColliderTest, ADriftTruckGripsAtItsCruisingStiffnessAndSlidesOnTheHandbrake) {
    struct Case {
        bool handbrake;
        float minAngle, maxAngle;  // between heading and travel, degrees
        float minRearSlip, maxRearSlip;
    };
    for (Case c : {Case{false, 0.0f, 5.0f, 0.0f, 0.2f}, Case{true, 30.0f, 180.0f, 0.3f, 100.0f}}) {
        SCOPED_TRACE(c.handbrake ? "handbrake and gas" : "cruising turn");
        DriftDriver* d = nullptr;
        engine.BuildScene([&] {
            Ground();
            d = DriftTruck();
        });
        Run(10.0f);  // up to speed, straight
        ASSERT_NEAR(glm::length(d->body->velocity()), 20.0f, 1.0f);
        ASSERT_NEAR(2.0f / d->slip, 1.33f, 0.01f);
        d->steer = 0.5f;
        d->handbrake = c.handbrake;
        float angle = 0.0f, rear = 0.0f;
        for (int i = 0; i < 75; ++i) {
            engine.Step(kStep);
            Vec3 v = d->body->velocity(), f = d->transform().forward();
            if (glm::length(v) > 1.0f) angle = std::max(angle, Angle(Vec3(v.x, 0, v.z), Vec3(f.x, 0, f.z)));
            for (int k : {2, 3}) {
                WheelHit h;
                if (d->wheels[k]->GetGroundHit(h)) rear = std::max(rear, std::fabs(h.sidewaysSlip));
            }
        }
        EXPECT_GE(angle, c.minAngle);
        EXPECT_LE(angle, c.maxAngle);
        EXPECT_GE(rear, c.minRearSlip);
        EXPECT_LE(rear, c.maxRearSlip);
    }
}

TEST_F(WheelColliderTest, AHeavyTruckLocksItsRearWheelsOnTheHandbrakeAndTheRearSlidesOut) {
    // 8 t on tyres of about μ 1: a 20 kN·m handbrake locks the rear wheels, and a locked
    // tyre has no side grip to spare.
    for (bool handbrake : {false, true}) {
        SCOPED_TRACE(handbrake ? "handbrake" : "no handbrake");
        Truck t = OnGround();
        auto* cruise = t.body->AddComponent<Cruise>();
        cruise->truck = &t;
        cruise->target = 15.0f;
        t.rb->SetVelocity(t.body->transform().forward() * 15.0f);
        Run(2.0f);
        t.Steer(4.0f);
        if (handbrake) {
            cruise->SetEnabled(false);
            t.wheels[2]->motorTorque = t.wheels[3]->motorTorque = 0.0f;
            t.wheels[2]->brakeTorque = t.wheels[3]->brakeTorque = 20000.0f;
        }
        float rear = 0.0f;
        for (int i = 0; i < 50; ++i) {
            engine.Step(kStep);
            rear = std::max(rear, MaxSidewaysSlip(t, 2, 3));
        }
        if (handbrake) {
            EXPECT_EQ(t.wheels[2]->rpm(), 0.0f) << "locked";
            EXPECT_GT(rear, 1.5f);
        } else {
            EXPECT_LT(rear, 0.5f);
        }
    }
}

// --- Bump stops ----------------------------------------------------------------------

TEST_F(WheelColliderTest, ADroppedTruckLandsOnItsBumpStopsAndSettlesWithoutBouncing) {
    // 6 t on soft springs (100 kN/m, 0.25 m of travel, 9000 N·s/m): dropped from 2–3 m
    // the wheels run out of travel at about 5 m/s and the bump stops take the rest of the
    // blow, all at once. They give none of it back, and the springs store too little to
    // lift the truck far above its rest height: it must not bounce.
    struct Case {
        const char* name;
        Vec3 chassis;
        bool middleAxle;
        float drop, pitch, roll;
    };
    const Case cases[] = {
        {"four wheels, 3 m", Vec3(2.4f, 1.0f, 6.0f), false, 3.0f, 0.0f, 0.0f},
        {"four wheels, long wide chassis, 3 m", Vec3(3.0f, 1.0f, 11.0f), false, 3.0f, 0.0f, 0.0f},
        {"six wheels, 3 m", Vec3(2.4f, 1.0f, 6.0f), true, 3.0f, 0.0f, 0.0f},
        {"four wheels, nose down and tilted, 3 m", Vec3(2.4f, 1.0f, 6.0f), false, 3.0f, 5.0f, 3.0f},
        {"six wheels, tail down and tilted, 3 m", Vec3(2.4f, 1.0f, 6.0f), true, 3.0f, -4.0f, -3.0f},
    };
    constexpr float kMass = 6000.0f, kSpring = 100000.0f, kTravel = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WheelCollider*> wheels;
        const float n = c.middleAxle ? 6.0f : 4.0f;
        const float compression = kMass * 9.81f / (n * kSpring);
        // The fastest the springs alone could throw it up from full compression, undamped.
        const float springsThrow =
            std::sqrt(n * kSpring * (kTravel * kTravel - compression * compression) / kMass -
                      2.0f * 9.81f * (kTravel - compression));
        const float rest = Truck::kRadius + kTravel - compression + 0.3f;  // mounts 0.3 m below the origin
        Truck t;
        engine.BuildScene([&] {
            Ground();
            t = Truck::Make(Vec3(0, rest + c.drop, 0));
            t.body->transform().SetRotation(Euler(c.pitch, 0.0f, c.roll));
            t.body->GetComponent<BoxCollider>()->size = c.chassis;
            wheels.assign(std::begin(t.wheels), std::end(t.wheels));
            if (c.middleAxle) {
                for (float x : {-1.1f, 1.1f}) {
                    GameObject* o = GameObject::Create("middle", &t.body->transform());
                    o->transform().SetLocalPosition(Vec3(x, -0.3f, -0.7f));
                    auto* w = o->AddComponent<WheelCollider>();
                    w->radius = Truck::kRadius;
                    w->mass = t.wheels[0]->mass;
                    wheels.push_back(w);
                }
            }
        });
        t.rb->mass = kMass;
        for (auto* w : wheels) {
            w->suspensionDistance = kTravel;
            w->suspensionSpring = JointSpring{kSpring, 9000.0f, 0.0f};
        }
        bool landed = false, stopped = false;
        float highest = -1e9f, fastestUp = 0.0f, deepest = 0.0f;
        for (int i = 0; i < 250; ++i) {  // 5 s
            engine.Step(kStep);
            for (auto* w : wheels) {
                landed = landed || w->isGrounded();
                deepest = std::max(deepest, w->compression());
            }
            if (!landed) continue;
            // From where the fall was stopped on: how fast and how high it comes back up.
            float vy = t.rb->velocity().y;
            stopped = stopped || vy >= 0.0f;
            fastestUp = std::max(fastestUp, vy);
            if (stopped) highest = std::max(highest, t.body->transform().position().y);
        }
        ASSERT_TRUE(stopped);
        EXPECT_NEAR(deepest, kTravel, 1e-3f) << "the drop runs the springs out of travel";
        EXPECT_LT(highest - rest, 0.03f * c.drop) << "bounced above its rest height";
        EXPECT_LT(fastestUp, springsThrow) << "m/s upwards after touching down";
        // Settled at rest on all its wheels.
        EXPECT_NEAR(t.body->transform().position().y, rest, 0.01f);
        EXPECT_LT(t.Speed(), 0.01f);
        for (auto* w : wheels) EXPECT_TRUE(w->isGrounded()) << w->name();
    }
}

// --- Brakes on a slope ---------------------------------------------------------------

TEST_F(WheelColliderTest, ABrakedTruckStandsOnASlopeItsGripHoldsAndSlidesOnASteeperOne) {
    // Grip follows the load (the curves peak at a friction coefficient of `grip`), so the
    // tyres hold up to a slope of atan(grip): 26.6° at 0.5. A locked tyre is not sliding
    // while its slip is under the curve's extremum: it must hold the truck still, not let
    // it creep at the slip that makes the force. Once sliding, the lower sliding grip of
    // the curve is what stops it (or not).
    // `sideLoad`: the sideways curve's own reference load (0: the forward one's, 20000).
    struct Case {
        const char* name;
        float slope, grip, brake, wheelMass, yaw, rollIn, sideLoad;
        bool stands;
    };
    const Case cases[] = {
        {"15 degrees", 15.0f, 0.5f, 8000.0f, 100.0f, 0.0f, 0.0f, 0.0f, true},
        {"24 degrees, near the limit", 24.0f, 0.5f, 8000.0f, 100.0f, 0.0f, 0.0f, 0.0f, true},
        {"10 degrees, light wheels on a standing brake", 10.0f, 1.0f, 3000.0f, 20.0f, 0.0f, 0.0f, 0.0f, true},
        {"15 degrees, parked across the slope", 15.0f, 0.5f, 8000.0f, 100.0f, 90.0f, 0.0f, 0.0f, true},
        {"8 degrees, braked while rolling down at 2 m/s", 8.0f, 0.5f, 8000.0f, 100.0f, 0.0f, 2.0f, 0.0f, true},
        {"30 degrees: steeper than the grip", 30.0f, 0.5f, 8000.0f, 100.0f, 0.0f, 0.0f, 0.0f, false},
        {"15 degrees on a brake too weak to hold the wheels", 15.0f, 0.5f, 1000.0f, 100.0f, 0.0f, 0.0f, 0.0f, false},
        // Side grip halved by its own reference load (a friction of 0.25 across: 14 degrees),
        // the forward grip untouched.
        {"15 degrees across the slope, side grip halved", 15.0f, 0.5f, 8000.0f, 100.0f, 90.0f, 0.0f, 40000.0f, false},
        {"12 degrees across the slope, side grip halved", 12.0f, 0.5f, 8000.0f, 100.0f, 90.0f, 0.0f, 40000.0f, true},
        {"24 degrees along the slope, side grip halved", 24.0f, 0.5f, 8000.0f, 100.0f, 0.0f, 0.0f, 40000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Truck t;
        engine.BuildScene([&] {
            GameObject* g = Ground();
            Quat tilt = Euler(c.slope, 0, 0);
            g->transform().SetRotation(tilt);
            t = Truck::Make(tilt * Vec3(0, Truck::RestHeight(), 0));
            t.body->transform().SetRotation(tilt * Euler(0, c.yaw, 0));
        });
        for (auto* w : t.wheels) {
            w->referenceLoad = 20000.0f;
            w->sidewaysReferenceLoad = c.sideLoad;
            w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = c.grip;
            w->mass = c.wheelMass;
        }
        t.body->AddComponent<KeepAwake>()->rb = t.rb;  // the tyres hold it, not sleep
        if (c.rollIn > 0.0f) {
            ASSERT_TRUE(engine.RunUntil([&] { return t.Speed() > c.rollIn; }, 10.0f, kStep));
        }
        t.Brake(c.brake);
        Run(3.0f);
        Vec3 start = t.body->transform().position();
        float fastest = 0.0f;
        for (int i = 0; i < 1500; ++i) {  // 30 s
            engine.Step(kStep);
            fastest = std::max(fastest, t.Speed());
        }
        float moved = glm::length(t.body->transform().position() - start);
        if (c.stands) {
            EXPECT_LT(moved, 0.003f) << "m crept over 30 s";
            EXPECT_LT(fastest, 0.002f);
            for (auto* w : t.wheels) EXPECT_EQ(w->rpm(), 0.0f) << w->name();
        } else {
            EXPECT_GT(moved, 50.0f) << "it slides away";
        }
    }
}

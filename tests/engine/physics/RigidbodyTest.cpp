/*
 * Checks how bodies move: coming to rest, switching to kinematic, being placed or reparented by
 * hand, answering forces, drag, constraints and sleep, and surviving changes to colliders under
 * them. Tests build a scene, take the Rigidbody from it, act on it between steps, and compare the
 * result with values worked out from mass, time and geometry. Many limits are inequalities placed
 * well short of the ideal free-fall result, so that stepping error does not decide them. Whatever
 * is set between two steps takes effect in the next one, so the order of setter calls and steps is
 * part of what is tested.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

using namespace haulage;
using namespace haulage::test;

namespace {

class RigidbodyTest : public PhysicsTest {};

}  // namespace

TEST_F(RigidbodyTest, DroppedShapesComeToRestAtTheirHeight) {
    struct Case {
        const char* name;
        // Called later, inside BuildScene, so the objects are created in the scene of the current
        // case and after its ground.
        std::function<GameObject*()> make;
        float restY;  // height of the object's origin at rest
        // Set for shapes that may keep moving sideways once landed; the speed and drift checks are
        // then skipped and just the height counts.
        bool rolls = false;
    };
    std::vector<Case> cases = {
        {"unit box", [&] { return Box("box", Vec3(0, 3, 0), Vec3(1.0f), 10.0f); }, 0.5f},
        {"flat box turned about y",
         [&] {
             GameObject* o = Box("turned", Vec3(0, 3, 0), Vec3(2.0f, 0.4f, 1.0f), 50.0f);
             // Yaw leaves the height alone, so the 0.4 m thickness still gives an origin 0.2 m
             // above ground.
             o->transform().SetRotation(Euler(0, 37, 0));
             return o;
         },
         0.2f},
        {"sphere",
         [&] {
             GameObject* o = GameObject::Create("ball");
             o->transform().SetPosition(Vec3(0, 3, 0));
             o->AddComponent<SphereCollider>()->radius = 0.4f;
             o->AddComponent<Rigidbody>()->mass = 5.0f;
             return o;
         },
         0.4f},
        {"capsule lying along x",
         [&] {
             GameObject* o = GameObject::Create("capsule");
             o->transform().SetPosition(Vec3(0, 3, 0));
             auto* c = o->AddComponent<CapsuleCollider>();
             c->radius = 0.3f;
             c->height = 2.0f;
             // Axis 0 lays the capsule along x, so it rests on its round side at its radius of 0.3
             // and not on an end at half its height.
             c->direction = 0;
             o->AddComponent<Rigidbody>()->mass = 20.0f;
             return o;
         },
         0.3f, true},
        {"convex mesh (a 1 m cube's corners)",
         [&] {
             GameObject* o = GameObject::Create("hull");
             o->transform().SetPosition(Vec3(0, 3, 0));
             auto* m = o->AddComponent<MeshCollider>();
             m->convex = true;
             std::vector<Vec3> v;
             // The three bits of i choose the signs of x, y and z: i = 5 (binary 101) gives (0.5,
             // -0.5, 0.5). Eight values cover the eight corners.
             for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
             // No triangle indices are passed; for a convex mesh the points alone must be enough.
             m->SetMesh(v, {});
             o->AddComponent<Rigidbody>()->mass = 10.0f;
             return o;
         },
         0.5f},
        {"box scaled by its transform",
         [&] {
             GameObject* o = Box("scaled", Vec3(0, 3, 0), Vec3(1.0f), 10.0f);
             // The collider's size stays 1, and the scale of 0.5 in y makes it 0.5 m high, hence a
             // rest height of 0.25.
             o->transform().SetLocalScale(Vec3(2.0f, 0.5f, 2.0f));
             return o;
         },
         0.25f},
        {"compound: body with two legs on children",
         [&] {
             GameObject* o = GameObject::Create("table");
             o->transform().SetPosition(Vec3(0, 3, 0));
             o->AddComponent<Rigidbody>()->mass = 30.0f;
             // The legs' centres are 0.6 m below the table's origin and their half height is 0.5,
             // so the feet are 1.1 m below it. The table has no collider of its own and stands on
             // its children's.
             Box("leg1", Vec3(-1, 2.4f, 0), Vec3(0.2f, 1.0f, 1.0f), -1.0f, &o->transform());
             Box("leg2", Vec3(1, 2.4f, 0), Vec3(0.2f, 1.0f, 1.0f), -1.0f, &o->transform());
             return o;
         },
         1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = nullptr;
        engine.BuildScene([&] {
            Ground();
            o = c.make();
        });
        // A drop from 3 m takes about 0.7 s, so more than 3 s remain for settling.
        Run(4.0f);
        Rigidbody* rb = o->GetComponent<Rigidbody>();
        EXPECT_NEAR(o->transform().position().y, c.restY, 0.02f);
        if (c.rolls) continue;  // a round side may roll away once down
        EXPECT_LT(glm::length(rb->velocity()), 0.02f);
        // Subtracting the object's own height leaves the sideways drift in x and z.
        EXPECT_LT(glm::length(o->transform().position() - Vec3(0, o->transform().position().y, 0)), 0.05f)
            << "it should have fallen straight down";
    }
}

TEST_F(RigidbodyTest, KinematicFreezesWhereItStandsAndReleasesAtRest) {
    GameObject* o = nullptr;
    engine.BuildScene([&] {
        Ground();
        o = Box("crate", Vec3(0, 20, 0), Vec3(1.0f), 100.0f);
    });
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3(3, 0, 0));
    Run(0.5f);
    // Makes sure there is real speed to lose before freezing: half a second of fall gives about
    // -4.9 m/s.
    ASSERT_LT(rb->velocity().y, -3.0f);
    rb->SetIsKinematic(true);
    Vec3 frozenAt = o->transform().position();
    Run(1.0f);
    EXPECT_EQ(o->transform().position(), frozenAt) << "a kinematic body stays where it was frozen";
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));

    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3(0.0f)) << "released at rest";
    Steps(1);
    // One step from rest gives -9.81 * 0.02, about -0.196 m/s. Had the old velocity come back, y
    // would be near -5 and x at 3.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 0.01f) << "falls from rest, not with its old speed";
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);

    // Frozen and released in one call (as coupling does): it just stops.
    Run(0.3f);
    rb->SetIsKinematic(true);
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesWhatIsInTheWay) {
    GameObject* pusher = nullptr;
    GameObject* crate = nullptr;
    engine.BuildScene([&] {
        Ground();
        pusher = Box("pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 2), 1000.0f);
        pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
        crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1.0f), 50.0f);
    });
    Run(0.5f);
    // The faces start 2 m apart, so the pusher reaches the crate after about 1 s and pushes for
    // the other 2 s.
    for (int i = 0; i < 150; ++i) {  // 3 s at 2 m/s
        // The shift comes before the step, so the step sees the new pose and can push the crate
        // out of the way.
        pusher->transform().Translate(Vec3(2.0f * kStep, 0, 0), true);
        engine.Step(kStep);
    }
    EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f) << "kinematic: nothing moves it but its transform";
    // Measured between centres of two 1 m boxes: 1.0 is exact contact, less is overlap, more means
    // the crate slid ahead.
    float gap = crate->transform().position().x - pusher->transform().position().x;
    EXPECT_GT(gap, 0.95f) << "the crate was pushed ahead, not run through";
    EXPECT_LT(gap, 1.3f);
}

TEST_F(RigidbodyTest, PlacingTheTransformTeleportsADynamicBody) {
    GameObject* o = nullptr;
    engine.BuildScene([&] { o = Box("ball", Vec3(0, 10, 0), Vec3(1.0f), 10.0f); });
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vec3(1, 0, 0));
    Steps(5);
    // Written between two steps: the next step must start from this pose and not write back the
    // old one.
    o->transform().SetPosition(Vec3(50, 20, 5));
    Steps(1);
    // One step at 1 m/s adds 0.02 m to the new place, which shows that the motion went on from
    // there.
    EXPECT_NEAR(o->transform().position().x, 50.0f + kStep, 1e-3f);
    EXPECT_NEAR(o->transform().position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "placing keeps the velocity";
    EXPECT_NEAR(rb->position().x, o->transform().position().x, 1e-5f);
}

TEST_F(RigidbodyTest, LoadFollowsAMovingBoomAndFallsWhenGivenABody) {
    GameObject* boom = nullptr;
    GameObject* load = nullptr;
    engine.BuildScene([&] {
        Ground();
        boom = Box("boom", Vec3(0, 6, 0), Vec3(4, 0.3f, 0.3f), 500.0f);
        boom->GetComponent<Rigidbody>()->SetIsKinematic(true);
        load = Box("load", Vec3(5, 0.5f, 0), Vec3(1.0f));  // no body: a static crate
    });
    Run(0.2f);
    load->transform().SetParent(&boom->transform());
    // Local to the boom, so the load hangs 1 m below it at y = 5.
    load->transform().SetLocalPosition(Vec3(1.5f, -1.0f, 0));
    for (int i = 0; i < 100; ++i) {
        // Over the loop this adds up to a turn of 90° and a shift of 2 m along z. Neither changes
        // the height, so y must stay at 5.
        boom->transform().Rotate(Vec3(0, 0.9f, 0), true);
        boom->transform().Translate(Vec3(0, 0, 0.02f), true);
        engine.Step(kStep);
    }
    Vec3 carried = load->transform().position();
    EXPECT_NEAR(carried.y, 5.0f, 1e-3f) << "carried under the boom, not fallen";
    EXPECT_EQ(load->GetComponent<BoxCollider>()->attachedRigidbody(), boom->GetComponent<Rigidbody>())
        << "a carried load is part of its carrier";

    // Dropped: detached and given a body of its own.
    load->transform().SetParent(nullptr);
    // Added after detaching, when the load no longer belongs to the boom, so the new body takes
    // over its collider and gravity acts on it.
    load->AddComponent<Rigidbody>()->mass = 200.0f;
    // The fall from 5 to 0.5 takes about 1 s, and the other second is for settling. With no
    // sideways speed of its own the load should land right below the drop point.
    Run(2.0f);
    Vec3 landed = load->transform().position();
    EXPECT_NEAR(landed.y, 0.5f, 0.02f);
    EXPECT_NEAR(landed.x, carried.x, 0.05f);
    EXPECT_NEAR(landed.z, carried.z, 0.05f);
    EXPECT_NEAR(boom->transform().position().y, 6.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ReparentingKeepsTheWorldPoseAndAChildBodySimulatesOnItsOwn) {
    GameObject* carrier = nullptr;
    GameObject* rider = nullptr;
    engine.BuildScene([&] {
        carrier = Box("carrier", Vec3(0, 10, 0), Vec3(2.0f), 1000.0f);
        carrier->GetComponent<Rigidbody>()->SetIsKinematic(true);
        rider = Box("rider", Vec3(5, 10, 0), Vec3(1.0f), 100.0f);
        // Leaves the 2 m/s along z as the rider's sole motion until gravity is switched on further
        // down.
        rider->GetComponent<Rigidbody>()->useGravity = false;
    });
    Rigidbody* rb = rider->GetComponent<Rigidbody>();
    rb->SetVelocity(Vec3(0, 0, 2));
    Steps(10);
    Vec3 before = rider->transform().position();
    Quat rotBefore = rider->transform().rotation();
    rider->transform().SetParent(&carrier->transform());
    // Compared exactly and before a step runs: reparenting itself must not shift the world
    // position.
    EXPECT_EQ(rider->transform().position(), before);
    Steps(1);
    EXPECT_NEAR(glm::length(rider->transform().position() - (before + Vec3(0, 0, 2 * kStep))), 0.0f, 1e-3f)
        << "the world pose is kept and it goes on moving";
    EXPECT_LT(Angle(rider->transform().rotation(), rotBefore), 0.01f);

    // Moving the parent by hand carries the child along; its own motion goes on.
    carrier->transform().Translate(Vec3(0, 3, 0), true);
    // Read before the next step, because the parent's shift already shows in the child's world
    // position.
    Vec3 lifted = rider->transform().position();
    Steps(10);
    EXPECT_NEAR(rider->transform().position().y, lifted.y, 1e-3f);
    // Ten steps at 2 m/s are 0.4 m: the body keeps its own velocity and gains none from the move
    // of its parent.
    EXPECT_NEAR(rider->transform().position().z, lifted.z + 10 * 2 * kStep, 1e-3f);
    rb->useGravity = true;
    Steps(25);
    // 25 steps are 0.5 s, in which free fall covers about 1.2 m.
    EXPECT_LT(rider->transform().position().y, lifted.y - 1.0f) << "a dynamic child falls on its own";
    EXPECT_NEAR(carrier->transform().position().y, 13.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    // A 10 kg ball of radius 0.5 (I = 1 kg·m²), no gravity, one 0.02 s step.
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> push;
        // Expected change of linear and angular velocity after one step. A plain force F gives F /
        // m * dt, so 100 / 10 * 0.02 = 0.2. An acceleration skips the mass, an impulse skips the
        // time (10 / 10 = 1), and a velocity change skips both.
        Vec3 dv, dw;
    };
    // With an inertia of 1, a torque of 5 over 0.02 s gives 0.1 rad/s. For the off-centre push,
    // the arm (0.2, 0, 0) crossed with the force (0, 0, 50) is a torque of (0, -10, 0), hence -0.2
    // about y, while the centre still gains 50 / 10 * 0.02 = 0.1.
    std::vector<Case> cases = {
        {"force", [](Rigidbody& r) { r.AddForce(Vec3(100, 0, 0)); }, {0.2f, 0, 0}, {}},
        {"acceleration", [](Rigidbody& r) { r.AddForce(Vec3(0, 10, 0), ForceMode::Acceleration); }, {0, 0.2f, 0}, {}},
        {"impulse", [](Rigidbody& r) { r.AddForce(Vec3(0, 0, 10), ForceMode::Impulse); }, {0, 0, 1.0f}, {}},
        {"velocity change", [](Rigidbody& r) { r.AddForce(Vec3(2, 0, 0), ForceMode::VelocityChange); }, {2, 0, 0}, {}},
        {"torque", [](Rigidbody& r) { r.AddTorque(Vec3(0, 5, 0)); }, {}, {0, 0.1f, 0}},
        {"torque impulse", [](Rigidbody& r) { r.AddTorque(Vec3(0, 0, 2), ForceMode::Impulse); }, {}, {0, 0, 2.0f}},
        {"relative torque on a body turned 90° about y",
         [](Rigidbody& r) { r.AddRelativeTorque(Vec3(0, 0, 5)); }, {}, {0.1f, 0, 0}},
        {"force off centre pushes and turns",
         [](Rigidbody& r) { r.AddForceAtPosition(Vec3(0, 0, 50), r.worldCenterOfMass() + Vec3(0.2f, 0, 0)); },
         {0, 0, 0.1f},
         {0, -0.2f, 0}},
        {"two forces add up", [](Rigidbody& r) {
             r.AddForce(Vec3(50, 0, 0));
             r.AddForce(Vec3(50, 0, 0));
         }, {0.2f, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = nullptr;
        engine.BuildScene([&] {
            o = GameObject::Create("ball");
            o->transform().SetPosition(Vec3(0, 50, 0));
            // The 90° yaw turns local z into world x, which the relative torque case depends on.
            // The other cases use world axes, and a ball's inertia is the same about each axis, so
            // the turn does not affect them.
            o->transform().SetRotation(Euler(0, 90, 0));
            o->AddComponent<SphereCollider>()->radius = 0.5f;
            auto* rb = o->AddComponent<Rigidbody>();
            rb->mass = 10.0f;
            rb->useGravity = false;
            // Damping would take a little off the angular results, which are checked to 1e-4.
            rb->angularDrag = 0.0f;
        });
        Steps(1);
        Rigidbody& rb = *o->GetComponent<Rigidbody>();
        // Confirms 2/5 * 10 * 0.5² = 1, the inertia that the angular values in the table rest on.
        EXPECT_NEAR(rb.inertiaTensor().x, 1.0f, 1e-3f);
        c.push(rb);
        // Exactly one step: a second one would let the ball travel on but must not be needed for
        // the push to show.
        Steps(1);
        EXPECT_NEAR(glm::length(rb.velocity() - c.dv), 0.0f, 1e-4f) << rb.velocity().x << " " << rb.velocity().y << " "
                                                                     << rb.velocity().z;
        EXPECT_NEAR(glm::length(rb.angularVelocity() - c.dw), 0.0f, 1e-4f);
    }
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
    GameObject* o = nullptr;
    engine.BuildScene([&] { o = Box("puck", Vec3(0, 50, 0), Vec3(1.0f), 10.0f); });
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 0.5f;
    rb->SetVelocity(Vec3(10, 0, 0));
    Run(2.0f);
    // exp(-1) leaves about 3.68 m/s. Damping by a factor of 0.99 in each of 100 steps would give
    // about 3.66, which the tolerance also accepts.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-0.5f * 2.0f), 0.05f);
}

TEST_F(RigidbodyTest, ALowCentreOfMassRightsATiltedPost) {
    // A 3 m post tilted 30° topples about its base corner with the centre of mass in the
    // middle, and swings back upright with the centre of mass near its foot.
    struct Case {
        bool lowCentre;
        bool staysUp;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.lowCentre ? "low centre" : "centre in the middle");
        GameObject* post = nullptr;
        engine.BuildScene([&] {
            Ground();
            post = Box("post", Vec3(0, 1.5f, 0), Vec3(1, 3, 1), 100.0f);
        });
        Rigidbody* rb = post->GetComponent<Rigidbody>();
        // Set every step, as vehicle code does.
        struct Holder : Component {
            Rigidbody* rb = nullptr;
            bool low = false;
            void FixedUpdate() override {
                // A local offset from the middle of the 3 m post, so -1.45 is 5 cm above its foot.
                // Repeating the call each step must not disturb the motion.
                if (low) rb->SetCenterOfMass(Vec3(0, -1.45f, 0));
            }
        };
        auto* h = post->AddComponent<Holder>();
        h->rb = rb;
        h->low = c.lowCentre;
        // Lets Holder set the centre of mass before the post is tilted.
        Steps(1);
        // Tilt about the base edge at x = +0.5.
        post->transform().RotateAround(Vec3(0.5f, 0, 0), Vec3(0, 0, 1), -30.0f);
        Run(8.0f);
        float tilt = Angle(post->transform().up(), kUp);
        if (c.staysUp) {
            EXPECT_LT(tilt, 1.0f) << "rocks back upright";
        } else {
            // A toppled post lies on its side, close to 90°.
            EXPECT_GT(tilt, 80.0f);
        }
        if (c.lowCentre) {
            EXPECT_NEAR(rb->centerOfMass().y, -1.45f, 1e-5f);
        }
    }
}

TEST_F(RigidbodyTest, SleepStopsABodyUntilSomethingWakesIt) {
    GameObject* o = nullptr;
    engine.BuildScene([&] { o = Box("crate", Vec3(0, 30, 0), Vec3(1.0f), 10.0f); });
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    Run(0.5f);
    // The crate is falling at about 4.9 m/s here, so the zero velocity checked below is the work
    // of Sleep.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    Vec3 at = o->transform().position();
    Run(1.0f);
    EXPECT_EQ(o->transform().position(), at) << "asleep in mid-air";
    // The push is along z, so the drop checked afterwards comes from gravity acting again on the
    // woken body.
    rb->AddForce(Vec3(0, 0, 100));
    // Waking must show at once, before a step has run.
    EXPECT_FALSE(rb->IsSleeping());
    Run(0.5f);
    EXPECT_LT(o->transform().position().y, at.y - 0.5f);
}

TEST_F(RigidbodyTest, ACrateRestingOnAFloorFallsWhenTheFloorIsDisabledOrMadeATrigger) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> open;
        std::function<void(GameObject&)> close;
    };
    std::vector<Case> cases = {
        {"disabled collider", [](GameObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"made a trigger", [](GameObject& f) { f.GetComponent<BoxCollider>()->isTrigger = true; },
         [](GameObject& f) { f.GetComponent<BoxCollider>()->isTrigger = false; }},
        {"hidden object", [](GameObject& f) { f.SetActive(false); }, [](GameObject& f) { f.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = nullptr;
        GameObject* crate = nullptr;
        engine.BuildScene([&] {
            Ground();
            floor = Box("floor", Vec3(0, 5, 0), Vec3(4, 0.2f, 4));
            crate = Box("crate", Vec3(0, 5.7f, 0), Vec3(1.0f), 20.0f);
        });
        Run(1.0f);
        // The floor's top is at 5.1, so the 1 m crate rests at 5.6. Without this the later drop
        // would prove nothing.
        ASSERT_NEAR(crate->transform().position().y, 5.6f, 0.02f);
        c.open(*floor);
        // Free fall covers about 0.78 m in 0.4 s, which puts the crate's centre near 4.8.
        Run(0.4f);
        EXPECT_LT(crate->transform().position().y, 5.0f) << "falls through the opening";
        // The crate still overlaps the floor now: it spans about 4.3 to 5.3 and the slab 4.9 to
        // 5.1. Its centre is already below the slab, and it is expected to go on down, so a
        // shorter wait above could change the result.
        c.close(*floor);
        Run(2.0f);
        EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "and lands on the ground below";
    }
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheChosenAxes) {
    GameObject* o = nullptr;
    engine.BuildScene([&] { o = Box("slider", Vec3(0, 10, 0), Vec3(1.0f), 10.0f); });
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    // The flags combine with |; x and z stay free to move.
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->AddForce(Vec3(10, 0, 0), ForceMode::VelocityChange);
    // A turn of 5 rad/s that the frozen rotation has to swallow completely.
    rb->AddTorque(Vec3(0, 5, 0), ForceMode::VelocityChange);
    Run(1.0f);
    EXPECT_NEAR(o->transform().position().y, 10.0f, 1e-4f) << "no fall along a frozen axis";
    // 10 m/s for 1 s along the free axis: freezing y and the rotation must not brake x.
    EXPECT_NEAR(o->transform().position().x, 10.0f, 0.05f);
    EXPECT_LT(Angle(o->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
    // Gravity must act again without a further wake-up call; half a second of fall is about 1.2 m.
    rb->constraints = RigidbodyConstraints::None;
    Run(0.5f);
    EXPECT_LT(o->transform().position().y, 9.0f);
}

TEST_F(RigidbodyTest, AnInstantiatedCopyOfABodySimulatesOnItsOwn) {
    GameObject* prefab = nullptr;
    engine.BuildScene([&] {
        Ground();
        prefab = Box("crate", Vec3(0, 5, 0), Vec3(1.0f), 10.0f);
        Box("lid", Vec3(0, 5.6f, 0), Vec3(1.0f, 0.2f, 1.0f), -1.0f, &prefab->transform());
        // A hidden body must not be simulated, so the template can hang at y = 5 above the ground.
        prefab->SetActive(false);  // a template
    });
    GameObject* copy = Instantiate(*prefab, Vec3(10, 3, 0), Quat(1, 0, 0, 0));
    // The template is inactive, so the copy is switched on explicitly before it is expected to
    // fall.
    copy->SetActive(true);
    Run(2.0f);
    EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy->transform().position().x, 10.0f, 0.02f);
    // The copied lid has to belong to the copied crate's body and not to the template's.
    EXPECT_EQ(copy->transform().Find("lid")->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(),
              copy->GetComponent<Rigidbody>());
    EXPECT_EQ(prefab->transform().position(), Vec3(0, 5, 0)) << "the template stays put";
    // The copy alone counts: the template is hidden, and the ground has no Rigidbody.
    EXPECT_EQ(world->bodyCount(), 1);
}

TEST_F(RigidbodyTest, DestroyingBodiesAndCollidersInContactIsSafe) {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* zone = nullptr;
    engine.BuildScene([&] {
        Ground();
        zone = Trigger("zone", Vec3(0, 1, 0), Vec3(6, 2, 6));
        zone->AddComponent<ContactProbe>();
        a = Box("a", Vec3(0, 0.5f, 0), Vec3(1.0f), 10.0f);
        // Stacked on "a" with touching faces, and both inside the zone, so contacts and trigger
        // overlaps exist when the objects go away.
        b = Box("b", Vec3(0, 1.5f, 0), Vec3(1.0f), 10.0f);
        a->AddComponent<ContactProbe>();
    });
    Run(1.0f);
    ASSERT_EQ(zone->GetComponent<ContactProbe>()->triggerEnters, 2);
    Destroy(b);
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    Run(1.0f);
    // "a" keeps its body even though its collider is off, and the body of "b" is gone.
    EXPECT_EQ(world->bodyCount(), 1);
    // The body that lost its collider still falls: nothing holds it up now.
    EXPECT_LT(a->transform().position().y, 0.0f);
    EXPECT_EQ(zone->GetComponent<ContactProbe>()->triggerExits, 1) << "the disabled collider left; the destroyed "
                                                                        "one cannot be named any more";
    // Removes the trigger right away. The run after it has no checks of its own: it has to
    // complete with the zone and its overlaps gone.
    DestroyImmediate(zone);
    Run(0.2f);
}

TEST_F(RigidbodyTest, TriangleMeshesCarryBodiesAndAnswerRays) {
    // A 40 m square of two triangles, raised 1 m, turned 10° about x: a ramp.
    GameObject* ramp = nullptr;
    GameObject* crate = nullptr;
    engine.BuildScene([&] {
        ramp = GameObject::Create("ramp");
        ramp->transform().SetPositionAndRotation(Vec3(0, 1, 0), Euler(10, 0, 0));
        // Both triangles are wound so that their normals point up: for 0, 2, 1 the edges (40, 0,
        // 40) and (40, 0, 0) have a cross product along +y. Swapping two indices would turn a face
        // downwards.
        ramp->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                                     {0, 2, 1, 0, 3, 2});
        crate = Box("crate", Vec3(0, 3, 0), Vec3(1.0f), 10.0f);
        // A 10° slope needs friction of about tan 10° = 0.18 to hold a crate; a high value keeps
        // it from sliding during the run.
        crate->GetComponent<BoxCollider>()->friction = 1.0f;
    });
    Run(2.0f);
    Vec3 up = Euler(10, 0, 0) * kUp;
    // Distance from the ramp's plane through (0, 1, 0), measured along its normal: half the
    // crate's 1 m side.
    EXPECT_NEAR(glm::dot(crate->transform().position() - Vec3(0, 1, 0), up), 0.5f, 0.03f) << "resting on the slope";
    EXPECT_LT(Angle(crate->transform().up(), up), 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit, 20.0f));
    EXPECT_EQ(hit.collider->name(), "ramp");
    // The ramp turns about the x axis, so at z = 0 its surface stays at y = 1 for any x, 9 m below
    // the ray's start.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsTheWorldsAndCanBeChanged) {
    // Checks the default, so it has to come before the scene below changes it.
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    GameObject* o = nullptr;
    engine.BuildScene([&] {
        Physics::SetGravity(Vec3(0, -1.62f, 0));
        o = Box("lander", Vec3(0, 50, 0), Vec3(1.0f), 10.0f);
    });
    Run(1.0f);
    // One second from rest gives the value of gravity itself; the tight tolerance also relies on
    // the run covering the full second.
    EXPECT_NEAR(o->GetComponent<Rigidbody>()->velocity().y, -1.62f, 1e-3f);
    // The static Physics calls and the world object must report the same setting.
    EXPECT_EQ(world->gravity(), Vec3(0, -1.62f, 0));
}

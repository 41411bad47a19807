/*
 * Drives bodies through triggers and into solid boxes and checks which callbacks reach which
 * object, how often and with what data. A test places its objects inside engine.BuildScene, puts
 * ContactProbe components on the objects whose callbacks matter, advances the engine with Run or
 * Steps, then compares the probes' counters and event lists. Expected results follow from start
 * position, speed and elapsed time, which decide whether a body is outside, inside or touching.
 * Probe pointers are fetched after the build, and in looped tests they belong to the scene of the
 * current case.
 */
#include "PhysicsFixture.h"

#include <functional>

using namespace haulage;
using namespace haulage::test;

namespace {

class ContactsTest : public PhysicsTest {
protected:
    // Drives a body along +x at `speed` by setting its velocity every step (no gravity).
    struct Mover : Component {
        Rigidbody* rb = nullptr;
        float speed = 5.0f;
        // MovingBody sets this from its kinematic flag: a kinematic body is moved through its
        // transform, a dynamic one through its velocity.
        bool byTransform = false;
        void FixedUpdate() override {
            if (byTransform)
                transform().Translate(Vec3(speed * Time::fixedDeltaTime, 0, 0), true);
            else
                rb->SetVelocity(Vec3(speed, 0, 0));
        }
    };

    GameObject* MovingBody(const std::string& name, const Vec3& at, bool kinematic, bool colliderOnChild = false) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 100.0f;
        rb->useGravity = false;
        rb->SetIsKinematic(kinematic);
        // The child box gets mass -1 and so no Rigidbody of its own. Its collider therefore
        // belongs to the parent's body, while events still name the child.
        if (colliderOnChild)
            Box(name + " part", at, Vec3(1.0f), -1.0f, &o->transform());
        else
            o->AddComponent<BoxCollider>();
        auto* m = o->AddComponent<Mover>();
        m->rb = rb;
        m->byTransform = kinematic;
        return o;
    }
};

}  // namespace

// The truck starts at x = -5 and moves at 5 m/s, so it stands at the gate's centre after 1 s and 5
// m beyond it after 2 s. Velocity-driven, transform-driven and child-collider bodies must give the
// same sequence of events.
TEST_F(ContactsTest, TriggerEnterFiresOnceAndExitFiresWhenLeaving) {
    struct Case {
        const char* name;
        bool kinematic;
        bool colliderOnChild;
    };
    for (Case c : {Case{"dynamic body", false, false}, Case{"kinematic body moved by its transform", true, false},
                   Case{"body whose collider is on a child", false, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* gate = nullptr;
        GameObject* truck = nullptr;
        engine.BuildScene([&] {
            gate = Trigger("gate", Vec3(0, 1, 0), Vec3(2, 2, 2));
            gate->AddComponent<ContactProbe>();
            truck = MovingBody("truck", Vec3(-5, 1, 0), c.kinematic, c.colliderOnChild);
            truck->AddComponent<ContactProbe>();
        });
        auto* gateProbe = gate->GetComponent<ContactProbe>();
        auto* truckProbe = truck->GetComponent<ContactProbe>();
        Run(1.0f);  // x = 0: well inside
        EXPECT_EQ(gateProbe->triggerEnters, 1);
        EXPECT_EQ(gateProbe->triggerExits, 0);
        EXPECT_EQ(truckProbe->triggerEnters, 1) << "the body's own object hears it too";
        // The event names the object that holds the collider, not the body's object, so the child
        // case reads "truck part".
        std::string part = c.colliderOnChild ? "truck part" : "truck";
        EXPECT_EQ(gateProbe->events, (std::vector<std::string>{"enter " + part}));
        Run(1.0f);  // x = 5: out again
        EXPECT_EQ(gateProbe->events, (std::vector<std::string>{"enter " + part, "exit " + part}));
        EXPECT_EQ(truckProbe->events, (std::vector<std::string>{"enter gate", "exit gate"}));
        // Back through it: a new entry.
        truck->GetComponent<Mover>()->speed = -5.0f;
        // One second at -5 m/s brings the truck from x = 5 back to x = 0, inside the gate.
        Run(1.0f);
        EXPECT_EQ(gateProbe->triggerEnters, 2);
    }
}

TEST_F(ContactsTest, TriggersReportTheEnteringColliderAndRespectTheLayerMatrix) {
    // A body with two parts on different layers drives through a trigger on layer 8;
    // layer 9 ignores layer 8, so only the part on layer 0 is reported.
    GameObject* gate = nullptr;
    GameObject* truck = nullptr;
    engine.BuildScene([&] {
        // The pair is set as (8, 9) and read back below as (9, 8): the order of the two layers
        // must not matter.
        Physics::IgnoreLayerCollision(8, 9);
        gate = Trigger("gate", Vec3(0, 1, 0), Vec3(2, 2, 2));
        gate->layer = 8;
        gate->AddComponent<ContactProbe>();
        truck = GameObject::Create("truck");
        truck->transform().SetPosition(Vec3(-5, 1, 0));
        auto* rb = truck->AddComponent<Rigidbody>();
        rb->useGravity = false;
        GameObject* cab = Box("cab", Vec3(-5, 1, 0.5f), Vec3(1.0f), -1.0f, &truck->transform());
        cab->tag = "Player";
        // Both parts fit the gate's z range of -1 to 1 (the cab covers 0 to 1, the hitch -0.75 to
        // -0.25), so it is the layer matrix, not the geometry, that keeps the hitch out of the
        // count.
        GameObject* hitch = Box("hitch", Vec3(-5, 1, -0.5f), Vec3(0.5f), -1.0f, &truck->transform());
        hitch->tag = "TrailerAttachPoint";
        hitch->layer = 9;
        rb->SetVelocity(Vec3(5, 0, 0));
    });
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    auto* probe = gate->GetComponent<ContactProbe>();
    Run(1.0f);
    ASSERT_EQ(probe->triggerEnters, 1);
    EXPECT_EQ(probe->lastOther->name(), "cab");
    EXPECT_TRUE(probe->lastOther->CompareTag("Player"));

    // Matrix changes apply at once: the hitch now counts as well.
    Physics::IgnoreLayerCollision(8, 9, false);
    // One step at 5 m/s moves the truck 0.1 m, so both parts are still inside. A total of 2 means
    // the hitch entered without the cab being reported again.
    Steps(1);
    EXPECT_EQ(probe->triggerEnters, 2);
    EXPECT_EQ(probe->lastOther->name(), "hitch");
    EXPECT_TRUE(probe->lastOther->CompareTag("TrailerAttachPoint"));
}

// The crate is inside the zone from the start, so entries and exits here come from switching
// things off and on, not from motion. The side that stays active hears the exit; the side switched
// off does not.
TEST_F(ContactsTest, AHiddenObjectOrDisabledColliderLeavesItsTriggersAndHearsNothingMore) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> off;
        std::function<void(GameObject&)> on;
    };
    std::vector<Case> cases = {
        {"object hidden", [](GameObject& o) { o.SetActive(false); }, [](GameObject& o) { o.SetActive(true); }},
        {"collider disabled", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = nullptr;
        GameObject* crate = nullptr;
        engine.BuildScene([&] {
            zone = Trigger("zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
            zone->AddComponent<ContactProbe>();
            crate = Box("crate", Vec3(0, 1, 0), Vec3(1.0f), 10.0f);
            // The scene has no floor, so gravity would pull the crate out of the zone and add an
            // exit.
            crate->GetComponent<Rigidbody>()->useGravity = false;
            crate->AddComponent<ContactProbe>();
        });
        auto* zoneProbe = zone->GetComponent<ContactProbe>();
        auto* crateProbe = crate->GetComponent<ContactProbe>();
        Steps(3);
        ASSERT_EQ(zoneProbe->events, (std::vector<std::string>{"enter crate"}));
        c.off(*crate);
        Steps(3);
        EXPECT_EQ(zoneProbe->events, (std::vector<std::string>{"enter crate", "exit crate"}));
        EXPECT_EQ(crateProbe->events, (std::vector<std::string>{"enter zone"})) << "the hidden side gets nothing";
        c.on(*crate);
        Steps(3);
        EXPECT_EQ(zoneProbe->triggerEnters, 2) << "back inside: a new entry";
        // And the trigger itself going away makes the crate leave it.
        zone->SetActive(false);
        // The crate got no exit when it was switched off itself, so this is the first it hears.
        // The zone's count stays at the earlier 1, because now the zone is the side that is off.
        Steps(2);
        EXPECT_EQ(crateProbe->triggerExits, 1);
        EXPECT_EQ(zoneProbe->triggerExits, 1);
    }
}

TEST_F(ContactsTest, ATriggerThatHidesItselfOnEntryFiresOnce) {
    struct Ring : Component {
        int hits = 0;
        void OnTriggerEnter(Collider& other) override {
            if (!other.CompareTag("Player")) return;
            ++hits;
            // Deactivates the object from inside its own callback, while the entries of the other
            // two parts are due in the same step.
            gameObject().SetActive(false);
        }
    };
    GameObject* ring = nullptr;
    GameObject* truck = nullptr;
    engine.BuildScene([&] {
        ring = Trigger("ring", Vec3(0, 1, 0), Vec3(1, 4, 4));
        ring->AddComponent<Ring>();
        truck = GameObject::Create("truck");
        truck->transform().SetPosition(Vec3(-4, 1, 0));
        auto* rb = truck->AddComponent<Rigidbody>();
        rb->useGravity = false;
        // The parts share one x and differ in z (-1, 0, 1), so their front faces reach the ring in
        // the same step. They have no bodies of their own, so the truck's probe hears for them
        // although the truck's object has no collider.
        for (int i = 0; i < 3; ++i) Box("part" + std::to_string(i), Vec3(-4, 1, -1.0f + i), Vec3(0.8f), -1.0f,
                                        &truck->transform())->tag = "Player";
        truck->AddComponent<ContactProbe>();
        rb->SetVelocity(Vec3(8, 0, 0));
    });
    // 1.5 s at 8 m/s carries the truck from x = -4 to x = 8, well past the ring.
    Run(1.5f);
    EXPECT_EQ(ring->GetComponent<Ring>()->hits, 1) << "three parts entered at once; the first one hid it";
    auto* probe = truck->GetComponent<ContactProbe>();
    EXPECT_EQ(probe->triggerEnters, probe->triggerExits) << "every entry the truck heard of also ended";
}

// The crate's underside starts 5 m up, so it lands after about 1.01 s at roughly 9.9 m/s. That
// leaves nearly 2 s of the run, close to 100 steps, for resting contact.
TEST_F(ContactsTest, CollisionEnterOnceThenStayWithTheImpactVelocityAndNormal) {
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    engine.BuildScene([&] {
        ground = Ground();
        ground->AddComponent<ContactProbe>();
        crate = Box("crate", Vec3(0, 5.5f, 0), Vec3(1.0f), 50.0f);
        crate->AddComponent<ContactProbe>();
    });
    auto* crateProbe = crate->GetComponent<ContactProbe>();
    auto* groundProbe = ground->GetComponent<ContactProbe>();
    Run(3.0f);
    ASSERT_EQ(crateProbe->collisionEnters, 1);
    EXPECT_EQ(groundProbe->collisionEnters, 1);
    // One step of gravity is worth about 0.2 m/s, which the tolerance of 0.4 absorbs. The probe
    // stores this velocity on enter and not on stay, so resting contact does not overwrite it.
    EXPECT_NEAR(glm::length(crateProbe->lastRelativeVelocity), std::sqrt(2.0f * 9.81f * 5.0f), 0.4f)
        << "the speed of the impact, not of the resting body";
    // Relative velocity is the other side's minus the hearer's: 0 - (-9.9) is positive.
    EXPECT_GT(crateProbe->lastRelativeVelocity.y, 0.0f) << "the ground comes up at the crate";
    EXPECT_NEAR(crateProbe->lastNormal.y, 1.0f, 1e-3f) << "normals point at the one that hears it";
    EXPECT_NEAR(groundProbe->lastNormal.y, -1.0f, 1e-3f);
    EXPECT_GT(crateProbe->collisionStays, 50) << "resting contact: stay every step";
    int stays = crateProbe->collisionStays;
    crate->SetActive(false);
    Steps(5);
    crate->SetActive(true);
    // No step runs after the reactivation, so the comparison covers just the five hidden steps.
    EXPECT_EQ(crateProbe->collisionStays, stays) << "nothing while hidden";
}

// The parts' front faces start at x = 0.5 and the wall's face is at x = 2.5, so at 4 m/s they meet
// after 0.5 s, halfway through the run.
TEST_F(ContactsTest, BodiesHearOneEnterPerBodyAndChildCollidersTheirOwn) {
    // A truck with two bumper parts on children drives into a wall: the truck's object
    // hears one enter for the wall, each bumper part's object its own.
    GameObject* wall = nullptr;
    GameObject* truck = nullptr;
    engine.BuildScene([&] {
        wall = Box("wall", Vec3(3, 1, 0), Vec3(1, 2, 6));
        wall->AddComponent<ContactProbe>();
        truck = GameObject::Create("truck");
        truck->transform().SetPosition(Vec3(0, 1, 0));
        auto* rb = truck->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->mass = 1000.0f;
        for (float z : {-1.0f, 1.0f}) {
            GameObject* part = Box(z < 0 ? "left" : "right", Vec3(0, 1, z), Vec3(1.0f), -1.0f, &truck->transform());
            part->AddComponent<ContactProbe>();
        }
        truck->AddComponent<ContactProbe>();
        rb->SetVelocity(Vec3(4, 0, 0));
    });
    Run(1.0f);
    auto* truckProbe = truck->GetComponent<ContactProbe>();
    EXPECT_EQ(truckProbe->collisionEnters, 1);
    EXPECT_EQ(truckProbe->lastOther->name(), "wall");
    // Two colliders hit the wall, but they belong to one body, so the wall counts a single enter.
    EXPECT_EQ(wall->GetComponent<ContactProbe>()->collisionEnters, 1);
    for (const char* n : {"left", "right"}) {
        auto* p = truck->transform().Find(n)->gameObject().GetComponent<ContactProbe>();
        EXPECT_EQ(p->collisionEnters, 1) << n;
    }
    EXPECT_NEAR(truckProbe->lastRelativeVelocity.x, -4.0f, 1e-3f) << "the wall came at the truck at 4 m/s";
    // The front faces are 0.5 m ahead of the truck's origin, so x = 2 is where they meet the wall.
    EXPECT_LT(truck->transform().position().x, 2.0f) << "and did not pass through";
}

// The two boxes overlap and both lie within the zone, but none of the three has a Rigidbody, so
// overlap alone must not raise callbacks.
TEST_F(ContactsTest, StaticCollidersReportNothingToEachOther) {
    GameObject* a = nullptr;
    engine.BuildScene([&] {
        a = Box("a", Vec3(0, 0, 0), Vec3(2.0f));
        a->AddComponent<ContactProbe>();
        Box("b", Vec3(0.5f, 0, 0), Vec3(2.0f));
        Trigger("zone", Vec3(0, 0, 0), Vec3(3.0f));
    });
    Steps(5);
    auto* p = a->GetComponent<ContactProbe>();
    EXPECT_EQ(p->collisionEnters + p->triggerEnters, 0);
}

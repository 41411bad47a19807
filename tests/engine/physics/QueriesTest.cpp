/*
 * Checks what ray and line queries report, how layers and triggers filter them, and how components
 * behave when no physics world exists or one arrives late. The QueriesTest cases share a row of
 * boxes along +x that SetUp builds, so the expected hit follows from which boxes the mask lets
 * through and which of those comes first. One case replaces that row with its own falling crate.
 * The PhysicsWithoutWorld tests create a bare Engine of their own, because the fixture would add
 * the world at once.
 */
#include "PhysicsFixture.h"

using namespace haulage;
using namespace haulage::test;

namespace {

class QueriesTest : public PhysicsTest {
protected:
    // Along +x from the origin: a wall on layer 3 at x = 5, a trigger at x = 8, a body
    // with a part on layer 4 at x = 11 and one on layer 0 at x = 14, a wall on the
    // ignore-raycast layer at x = 17, the default layer at x = 20.
    void SetUp() override {
        engine.BuildScene([&] {
            Box("wall3", Vec3(5, 0, 0), Vec3(1.0f))->layer = 3;
            Trigger("zone", Vec3(8, 0, 0), Vec3(1.0f));
            GameObject* truck = GameObject::Create("truck");
            truck->transform().SetPosition(Vec3(12.5f, 0, 0));
            // Without gravity the body keeps its place, so the distances in the tests hold after
            // the step below.
            truck->AddComponent<Rigidbody>()->useGravity = false;
            Box("part4", Vec3(11, 0, 0), Vec3(1.0f), -1.0f, &truck->transform())->layer = 4;
            Box("part0", Vec3(14, 0, 0), Vec3(1.0f), -1.0f, &truck->transform());
            Box("hidden from rays", Vec3(17, 0, 0), Vec3(1.0f))->layer = 2;
            Box("far", Vec3(20, 0, 0), Vec3(1.0f));
        });
        Steps(1);
    }
};

}  // namespace

TEST_F(QueriesTest, RaycastReturnsTheFirstHitOnTheLayersOfItsMask) {
    struct Case {
        const char* name;
        int mask;
        // UseGlobal is expected to hit triggers here, as the case that finds "zone" shows; Ignore
        // lets the ray pass on to the next solid box.
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    const int all = Physics::AllLayers;
    // A box of size 1 is hit at its near face, half a metre before its centre: 5 - 0.5 = 4.5 for
    // "wall3", 8 - 0.5 = 7.5 for "zone". The "too short" ray stops at 4.0, before the first face.
    const Case cases[] = {
        {"everything", all, QueryTriggerInteraction::UseGlobal, 100, "wall3", 4.5f},
        {"without layer 3: the trigger", all & ~(1 << 3), QueryTriggerInteraction::UseGlobal, 100, "zone", 7.5f},
        {"triggers ignored", all & ~(1 << 3), QueryTriggerInteraction::Ignore, 100, "part4", 10.5f},
        {"a body's part on a masked layer is skipped", (1 << 0), QueryTriggerInteraction::Ignore, 100, "part0", 13.5f},
        {"too short", all, QueryTriggerInteraction::UseGlobal, 4.0f, nullptr, 0},
        {"only layer 2 when asked", (1 << 2), QueryTriggerInteraction::Ignore, 100, "hidden from rays", 16.5f},
        {"default mask never sees layer 2", Physics::DefaultRaycastLayers & ~((1 << 0) | (1 << 3) | (1 << 4)),
         QueryTriggerInteraction::Ignore, 100, nullptr, 0},
        {"nothing on the layers", (1 << 20), QueryTriggerInteraction::Collide, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come out in metres and not in
        // multiples of the vector passed in.
        bool got = Physics::Raycast(Vec3(0, 0, 0), Vec3(2, 0, 0), c.maxDistance, hit, c.mask, c.triggers);
        // Cases without a hit leave the hit record unchecked.
        if (!c.expect) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
    // The overload without a hit record, and the line cast.
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 5.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(-1, 0, 0), 100.0f));
    RaycastHit hit;
    // Coming from x = 30 the line meets the row from its other end, so "far" is first.
    EXPECT_TRUE(Physics::Linecast(Vec3(30, 0, 0), Vec3(0, 0, 0), hit));
    EXPECT_EQ(hit.collider->name(), "far");
}

TEST_F(QueriesTest, AHitOnABodysPartNamesTheBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(14, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->name(), "part0");
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->name(), "truck");
    // The collider is the part's, but hit.transform belongs to the object with the Rigidbody, not
    // to the part that was struck.
    EXPECT_EQ(&hit.transform->gameObject(), &hit.rigidbody->gameObject());
    // The part's top is at y = 0.5, so a ray from y = 10 travels 9.5 m.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(QueriesTest, IgnoredLayerPairsDoNotCollide) {
    struct Case {
        const char* name;
        bool ignore;
        // Resting height when the layers collide, but an upper bound when they are ignored. Free
        // fall covers about 4.9 m in 1 s, so a crate from y = 2 is then near -2.9, well below -1.
        float restY;
    };
    for (Case c : {Case{"colliding layers", false, 0.5f}, Case{"ignored pair", true, -1.0f}}) {
        SCOPED_TRACE(c.name);
        GameObject* crate = nullptr;
        engine.BuildScene([&] {
            // Set in both cases, so neither depends on what the matrix held before.
            Physics::IgnoreLayerCollision(11, 12, c.ignore);
            Ground()->layer = 12;
            crate = Box("crate", Vec3(0, 2, 0), Vec3(1.0f), 10.0f);
            crate->layer = 11;
        });
        Run(1.0f);
        if (c.ignore) {
            EXPECT_LT(crate->transform().position().y, c.restY) << "fell through the ground";
        } else {
            EXPECT_NEAR(crate->transform().position().y, c.restY, 0.02f);
        }
    }
}

TEST(PhysicsWithoutWorld, ComponentsKeepTheirFieldsAndQueriesFindNothing) {
    // A test scene without the physics subsystem: nothing simulates, nothing breaks.
    Engine engine;
    GameObject* o = nullptr;
    engine.BuildScene([&] {
        o = GameObject::Create("truck");
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 8000.0f;
        rb->SetVelocity(Vec3(1, 2, 3));
        // Switching to kinematic and back must work without a world; afterwards the velocity reads
        // zero, not the (1, 2, 3) set just before.
        rb->SetIsKinematic(true);
        rb->SetIsKinematic(false);
        GameObject* w = GameObject::Create("wheel", &o->transform());
        w->AddComponent<WheelCollider>()->motorTorque = 100.0f;
        o->AddComponent<ConfigurableJoint>();
    });
    engine.RunFor(0.5f, kStep);
    auto* rb = o->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    EXPECT_EQ(o->transform().position(), Vec3(0.0f));
    // The owning body is found through the object hierarchy, so this works with no simulation
    // behind it.
    EXPECT_EQ(o->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    auto* wheel = o->transform().Find("wheel")->gameObject().GetComponent<WheelCollider>();
    EXPECT_FALSE(wheel->isGrounded());
    EXPECT_EQ(wheel->rpm(), 0.0f);
    EXPECT_EQ(wheel->attachedRigidbody(), rb);
    RaycastHit hit;
    // The ray points straight at the truck's box, yet without a world there is nothing to answer
    // it.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
}

TEST(PhysicsWithoutWorld, AWorldAddedLaterPicksUpWhatIsAlreadyThere) {
    Engine engine;
    GameObject* crate = nullptr;
    engine.BuildScene([&] {
        GameObject* g = GameObject::Create("ground");
        g->AddComponent<BoxCollider>()->size = Vec3(100, 1, 100);
        crate = GameObject::Create("crate");
        crate->transform().SetPosition(Vec3(0, 3, 0));
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
    });
    // Added after the scene exists, so the world has to pick up colliders and bodies created
    // before it.
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    engine.RunFor(2.0f, kStep);
    // This ground is 1 m high and centred on the origin, so its top is at 0.5 and a 1 m crate
    // rests at 1.0.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
}

// Static colliders are looked at again only when something about them changes: each kind
// of change, made long after they settled, must still reach the simulation.
#include "PhysicsFixture.h"

#include <functional>

using namespace haulage;
using namespace haulage::test;

namespace {

class StaticCollidersTest : public PhysicsTest {
protected:
    // Casts straight down at (x, z) and says what solid it hit first ("" for nothing).
    std::string Below(float x, float z, int mask = ~0) {
        RaycastHit hit;
        // The ray runs from y = 50 down to -50, far enough to reach a ground at -20 once the slab
        // is out of the way. Triggers are passed over, which is how the trigger case comes to
        // expect the ground.
        if (!Physics::Raycast(Vec3(x, 50, z), Vec3(0, -1, 0), hit, 100.0f, mask, QueryTriggerInteraction::Ignore))
            return "";
        return hit.collider->name();
    }
};

}  // namespace

TEST_F(StaticCollidersTest, ChangesMadeAfterTheyHaveSettledReachTheWorld) {
    struct Case {
        const char* name;
        std::function<void(GameObject& slab, GameObject& holder)> change;
        float x;            // where to look afterwards
        // The spot is chosen so that a missed change gives another answer. With the holder scaled
        // by 4, the 2 m slab reaches from -4 to 4, so x = 3 finds it, where before it ended at 1.
        std::string below;  // what must be found there
        int mask = ~0;
    };
    // A 2 m slab at (0, 0, 0) under a holder object, a ground far below.
    const std::vector<Case> cases = {
        {"the slab is moved", [](GameObject& s, GameObject&) { s.transform().SetPosition(Vec3(10, 5, 0)); }, 10,
         "slab"},
        {"its holder is moved", [](GameObject&, GameObject& h) { h.transform().SetPosition(Vec3(-10, 0, 0)); }, -10,
         "slab"},
        {"its holder is scaled",
         [](GameObject&, GameObject& h) { h.transform().SetLocalScale(Vec3(4, 1, 1)); }, 3, "slab"},
        {"it is given another parent",
         [](GameObject& s, GameObject&) {
             // Looked up by name when the change runs, because the table of cases is filled before
             // any scene is built.
             GameObject* other = GameObject::Find("elsewhere");
             // False keeps the local position, so the slab jumps to its new parent at x = 30
             // rather than staying where it was.
             s.transform().SetParent(&other->transform(), false);
         },
         30, "slab"},
        {"its box is made larger", [](GameObject& s, GameObject&) { s.GetComponent<BoxCollider>()->size = Vec3(8, 1, 2); },
         3, "slab"},
        {"its box is moved off centre",
         [](GameObject& s, GameObject&) { s.GetComponent<BoxCollider>()->center = Vec3(20, 0, 0); }, 20, "slab"},
        {"it is made a trigger", [](GameObject& s, GameObject&) { s.GetComponent<BoxCollider>()->isTrigger = true; }, 0,
         "ground", ~0},
        {"its layer is changed", [](GameObject& s, GameObject&) { s.layer = 5; }, 0, "ground", ~(1 << 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* slab = nullptr;
        GameObject* holder = nullptr;
        // Each case builds its own scene, since the change before it has left its slab altered.
        engine.BuildScene([&] {
            GameObject* ground = Ground("ground");
            ground->transform().SetPosition(Vec3(0, -20, 0));
            GameObject::Create("elsewhere")->transform().SetPosition(Vec3(30, 0, 0));
            holder = GameObject::Create("holder");
            slab = Box("slab", Vec3(0, 0, 0), Vec3(2, 1, 2), -1.0f, &holder->transform());
            // Further colliders at z = 60, well clear of the rays, which go down at z = 0.
            for (int i = 0; i < 50; ++i) Box("prop", Vec3(-100.0f + 4.0f * float(i), 0, 60), Vec3(1));
        });
        Steps(25);  // settled
        // Proves the slab was there before the change, so that finding the ground later means
        // something.
        ASSERT_EQ(Below(0, 0), "slab");
        c.change(*slab, *holder);
        Steps(1);
        EXPECT_EQ(Below(c.x, 0, c.mask), c.below);
    }
}

TEST_F(StaticCollidersTest, ASettledColliderUnderANewBodyMovesWithIt) {
    GameObject* holder = nullptr;
    engine.BuildScene([&] {
        Ground();
        holder = GameObject::Create("holder");
        holder->transform().SetPosition(Vec3(0, 3, 0));
        Box("deck", Vec3(0, 3, 0), Vec3(2, 0.5f, 2), -1.0f, &holder->transform());
    });
    Steps(25);
    holder->AddComponent<Rigidbody>()->mass = 100.0f;
    // The fall of 2.75 m takes about 0.75 s, which leaves time to settle. Holder and deck share
    // the same centre, so the holder ends up half the deck's 0.5 m thickness above the ground.
    Run(2.0f);
    EXPECT_NEAR(holder->transform().position().y, 0.25f, 0.05f) << "the deck fell onto the ground as a body";
}

TEST_F(StaticCollidersTest, ARemovedColliderLeavesTheOthersInPlace) {
    std::vector<GameObject*> slabs;
    engine.BuildScene([&] {
        // Boxes 2 m wide at 3 m spacing leave gaps of 1 m, so a ray at 3 × i can meet slab i and
        // no neighbour.
        for (int i = 0; i < 200; ++i) slabs.push_back(Box("slab" + std::to_string(i), Vec3(3.0f * float(i), 0, 0), Vec3(2)));
    });
    Steps(5);
    for (int i = 0; i < 200; i += 2) Destroy(slabs[std::size_t(i)]);
    Steps(2);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        bool found = Physics::Raycast(Vec3(3.0f * float(i), 50, 0), Vec3(0, -1, 0), hit, 100.0f);
        if (i % 2 == 0) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            // The name matters as well as the hit: a removal that mixed up the remaining entries
            // could report another slab.
            EXPECT_EQ(hit.collider->name(), "slab" + std::to_string(i));
        }
    }
    // Half of the 200 are left, and this scene has no ground to add to the count.
    EXPECT_EQ(world->colliderCount(), 100);
}

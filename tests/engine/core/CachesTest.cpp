// What the engine keeps so as not to work things out again (world poses, watchers of
// them, the object list with its holes, the look-up table of casts) must always answer
// as working it out afresh would.
#include <gtest/gtest.h>

#include "engine/core/Core.h"

#include <functional>
#include <random>

using namespace haulage;

namespace {

// The world pose worked out from the local poses up the parents, with nothing cached.
struct Fresh {
    Quat rotation;
    Vec3 scale;
    // The whole matrix is kept because a rotated child under an unevenly scaled parent is sheared,
    // and a rotation and a scale alone cannot express that.
    Mat4 matrix;
};
// Recurses until a transform has no parent, then combines on the way back down with the parent's
// part on the left. A point therefore goes through its own local pose first and the root's last.
Fresh WorkOut(const Transform& t) {
    Fresh f{t.localRotation(), t.localScale(),
            glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(Mat4(1.0f), t.localScale())};
    if (const Transform* p = t.parent()) {
        Fresh up = WorkOut(*p);
        f.rotation = glm::normalize(up.rotation * f.rotation);
        // Multiplied axis by axis, with the rotation between the two left out: (2, 1, 1) above (1,
        // 3, 1) gives (2, 3, 1). This is the value lossyScale() is held to.
        f.scale = up.scale * f.scale;
        f.matrix = up.matrix * f.matrix;
    }
    return f;
}

void ExpectFresh(const Transform& t) {
    Fresh f = WorkOut(t);
    EXPECT_LT(Angle(t.rotation(), f.rotation), 1e-3f) << t.gameObject().name;
    EXPECT_LT(glm::distance(t.lossyScale(), f.scale), 1e-5f) << t.gameObject().name;
    EXPECT_LT(glm::distance(t.position(), Vec3(f.matrix[3])), 1e-4f) << t.gameObject().name;
    // Three different coordinates, none of them zero, so that a swapped axis or a lost sign in the
    // inverse shows up.
    Vec3 p(3, -2, 7);
    EXPECT_LT(glm::distance(t.InverseTransformPoint(p), Vec3(glm::inverse(f.matrix) * Vec4(p, 1))), 1e-3f)
        << t.gameObject().name;
}

// Notes the name of the transform each call is about, in order, so a test can check how often a
// watcher was called and also for whom.
struct Hears final : Transform::Watcher {
    std::vector<std::string> heard;
    void WorldPoseChanged(Transform& t) override { heard.push_back(t.gameObject().name); }
};

// Left open for Derived, so that asking for the base type has to find a component of another exact
// type.
struct Base : Component {
    int base = 1;
};
struct Derived final : Base {
    int derived = 2;
};
struct Interface {
    virtual ~Interface() = default;
    virtual int Answer() const = 0;
};
// The interface first, so that the Component part does not start where the object does.
struct WithInterface final : Interface, Component {
    int Answer() const override { return 42; }
};
struct Plain final : Component {};

}  // namespace

TEST(CachesTest, WorldPosesFollowEveryChangeUpTheTree) {
    Engine engine;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", &a->transform());
    auto* c = GameObject::Create("c", &b->transform());
    auto* d = GameObject::Create("d");
    std::vector<Transform*> all = {&a->transform(), &b->transform(), &c->transform(), &d->transform()};
    // A fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    // The x scale lies between 0.5 and 2.5 (1.5 ± 0.5 × 2), never at zero, so the matrices can be
    // inverted. The last change ignores its argument and swaps c between b and d; c has no
    // children, so no cycle can arise.
    const std::vector<std::function<void(Transform&)>> changes = {
        [&](Transform& t) { t.SetLocalPosition(Vec3(u(rng), u(rng), u(rng))); },
        [&](Transform& t) { t.SetLocalRotation(Euler(40 * u(rng), 90 * u(rng), 20 * u(rng))); },
        [&](Transform& t) { t.SetLocalScale(Vec3(1.5f + 0.5f * u(rng), 1.2f, 0.8f)); },
        [&](Transform& t) { t.SetPositionAndRotation(Vec3(u(rng), 1, u(rng)), Euler(0, 90 * u(rng), 0)); },
        [&](Transform& t) { t.Rotate(Vec3(0, 30, 0), true); },
        [&](Transform&) { c->transform().SetParent(c->transform().parent() == &b->transform() ? &d->transform() : &b->transform()); },
    };
    for (int round = 0; round < 200; ++round) {
        // Read some (so that some caches are good), change one, then check all.
        for (Transform* t : all)
            if (rng() % 2) (void)t->rotation(), (void)t->position();
        Transform& t = *all[rng() % all.size()];
        changes[rng() % changes.size()](t);
        // Transforms outside the changed branch are checked too: they must not have moved.
        for (Transform* x : all) ExpectFresh(*x);
        // One wrong pose would probably fail the later rounds as well, so the first bad round ends
        // the run.
        if (HasFailure()) break;
    }
}

TEST(CachesTest, WatchersHearOfMovesOfTheirTransformAndAboveOnly) {
    Engine engine;
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    auto* sibling = GameObject::Create("sibling", &root->transform());
    auto* other = GameObject::Create("other");
    Hears h;
    leaf->transform().AddWatcher(&h);
    leaf->transform().AddWatcher(&h);  // once is enough

    sibling->transform().SetLocalPosition(Vec3(1, 0, 0));
    other->transform().SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_TRUE(h.heard.empty()) << "nothing above the leaf moved";
    // One change two levels up, one at the parent and one at the leaf itself. Each must give a
    // single call naming the watched leaf, not the transform that moved; had the second AddWatcher
    // counted, there would be six entries.
    root->transform().SetLocalPosition(Vec3(0, 1, 0));
    mid->transform().SetLocalRotation(Euler(0, 30, 0));
    leaf->transform().SetLocalScale(Vec3(2));
    EXPECT_EQ(h.heard, (std::vector<std::string>{"leaf", "leaf", "leaf"}));

    // Moved out from under root: root's moves no longer concern it, other's do.
    h.heard.clear();
    mid->transform().SetParent(&other->transform());
    EXPECT_EQ(h.heard.size(), 1u) << "a new parent is a change";
    root->transform().SetLocalPosition(Vec3(0, 2, 0));
    EXPECT_EQ(h.heard.size(), 1u);
    other->transform().SetLocalPosition(Vec3(0, 2, 0));
    EXPECT_EQ(h.heard.size(), 2u);

    h.heard.clear();
    // One removal has to undo both AddWatcher calls. It also takes h off the leaf before h goes
    // out of scope, which happens before the engine does.
    leaf->transform().RemoveWatcher(&h);
    other->transform().SetLocalPosition(Vec3(0, 3, 0));
    leaf->transform().SetLocalPosition(Vec3(0, 3, 0));
    EXPECT_TRUE(h.heard.empty()) << "removed";

    // Destroyed below a watched one: the counts above stay right.
    Hears h2;
    mid->transform().AddWatcher(&h2);
    // No step runs between this and the next move, so other must already have let go of mid. The
    // empty list also shows that being destroyed does not count as a pose change.
    DestroyImmediate(mid);
    other->transform().SetLocalPosition(Vec3(0, 4, 0));
    EXPECT_TRUE(h2.heard.empty());
}

TEST(CachesTest, ObjectsKeepTheirCreationOrderThroughManyDestroys) {
    Engine engine;
    std::vector<GameObject*> objs;
    engine.BuildScene([&] {
        for (int i = 0; i < 500; ++i) {
            objs.push_back(GameObject::Create("o" + std::to_string(i)));
            if (i % 3 == 0) objs.back()->AddComponent<Plain>();
        }
    });
    // Destroy all but every seventh, a few at a time, in a scattered order.
    std::vector<int> order;
    // 37 and 500 share no factor, so no index comes up twice. Leaving out an i also spares the
    // object it maps to: 14 × 37 = 518 gives 18, so o18 survives although 18 is no multiple of 7.
    // The expected list is therefore built from `gone`.
    for (int i = 0; i < 500; ++i)
        if (i % 7 != 0) order.push_back((i * 37) % 500);
    std::vector<bool> gone(500, false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        int i = order[k];
        if (i % 7 == 0 || gone[std::size_t(i)]) continue;
        gone[std::size_t(i)] = true;
        Destroy(objs[std::size_t(i)]);
        // Stepping only now and then lets several destroyed objects pile up, so the list has to
        // cope with more than one hole at a time.
        if (k % 10 == 0) engine.Step();
    }
    engine.Step();
    std::vector<std::string> want, roots;
    for (int i = 0; i < 500; ++i)
        if (!gone[std::size_t(i)]) want.push_back("o" + std::to_string(i));
    for (GameObject* o : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(o->name);
    // Compared as an ordered list: filling a hole with the last object would keep the count right
    // but fail here.
    EXPECT_EQ(roots, want);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), want.size());
    ASSERT_NE(Scene::FindObjectOfType<Plain>(), nullptr);
    // o0 has a Plain (0 % 3 == 0) and is never destroyed (0 % 7 == 0), so it is the first match in
    // creation order.
    EXPECT_EQ(Scene::FindObjectOfType<Plain>()->name(), "o0");
    // A new object must go to the end, not into a hole left by an earlier one.
    GameObject* later = GameObject::Create("later");
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().back(), later);
}

TEST(CachesTest, LookUpsAnswerAsACastWouldEveryTime) {
    Engine engine;
    auto* o = GameObject::Create("o");
    auto* plain = o->AddComponent<Plain>();
    auto* derived = o->AddComponent<Derived>();
    auto* with = o->AddComponent<WithInterface>();
    for (int round = 0; round < 3; ++round) {  // the first asks the cast, the others the table
        SCOPED_TRACE(round);
        EXPECT_EQ(o->GetComponent<Plain>(), plain);
        EXPECT_EQ(o->GetComponent<Derived>(), derived);
        EXPECT_EQ(o->GetComponent<Base>(), static_cast<Base*>(derived));
        EXPECT_EQ(o->GetComponent<WithInterface>(), with);
        Interface* i = o->GetComponent<Interface>();
        // The cast moves the pointer to the Interface part of the object. A remembered answer must
        // make the same shift, or the virtual call below would go through the wrong part.
        ASSERT_EQ(i, static_cast<Interface*>(with));
        EXPECT_EQ(i->Answer(), 42);
        EXPECT_EQ(o->GetComponents<Component>().size(), 4u) << "the transform and three";
        EXPECT_EQ(o->GetComponents<Base>().size(), 1u);
        // A type already found on o must still give null on an object that lacks it.
        EXPECT_EQ(GameObject::Create("empty")->GetComponent<Base>(), nullptr);
    }
}

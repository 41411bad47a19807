/*
 * Checks how scenes are loaded and how objects are copied and re-parented in the engine core. The
 * scene fixture registers two small scenes and counts wakes and destroys of a marker component, so
 * a test can tell which objects came and went. A starting scene is loaded at once through the
 * engine, while loads asked of SceneManager take effect in engine.Step, so tests request, step and
 * then look. The copy and transform tests use no scenes: they build objects by hand, act on them
 * and compare references and world poses.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace haulage;

namespace {

// The counters are static, so they add up over all Marker objects whatever scene they belong to,
// and hold their values from one test to the next until SetUp clears them.
struct Marker : Component {
    static inline int destroyed = 0;
    static inline int awoken = 0;
    void Awake() override { ++awoken; }
    void OnDestroy() override { ++destroyed; }
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::ClearRegistry();
        Marker::destroyed = Marker::awoken = 0;
        // Alpha does its whole build in the builder and queues no slices.
        SceneManager::Register(0, "Alpha", [](SceneLoader&) {
            GameObject::Create("AlphaThing")->AddComponent<Marker>();
        });
        SceneManager::Register(1, "Beta", [](SceneLoader& loader) {
            GameObject::Create("BetaRoot");
            // The three slices give a full Beta load three Marker wakes. The index is captured by
            // value because an async load runs a slice on a later frame, when the loop variable is
            // gone.
            for (int i = 0; i < 3; ++i)
                loader.Slice([i] { GameObject::Create("BetaPart" + std::to_string(i))->AddComponent<Marker>(); });
        });
    }
    void TearDown() override { SceneManager::ClearRegistry(); }
    Engine engine;
};

}  // namespace

TEST_F(ScenesTest, LoadByIndexAtEndOfFrameDiscardsAllButKeptObjects) {
    engine.LoadSceneNow(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Alpha");
    auto* kept = GameObject::Create("Kept");
    kept->AddComponent<Marker>();
    // The child is not itself passed to DontDestroyOnLoad; it has to survive through its parent.
    auto* keptChild = GameObject::Create("KeptChild", &kept->transform());
    DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> alpha = GameObject::Find("AlphaThing");
    ASSERT_TRUE(alpha);

    SceneManager::LoadScene(1);
    EXPECT_TRUE(alpha) << "nothing changes before the end of the frame";
    engine.Step();
    EXPECT_FALSE(alpha);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    EXPECT_EQ(GameObject::Find("KeptChild"), keptChild);
    EXPECT_NE(GameObject::Find("BetaPart2"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);  // the Alpha one only
}

TEST_F(ScenesTest, AsyncLoadReportsProgressToNinetyPercentThenActivates) {
    engine.LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync("Beta");
    std::vector<float> progress;
    // The count already includes Alpha's own marker, so later checks compare against it rather
    // than against zero.
    int awokenBefore = Marker::awoken;
    while (!op->isDone) {
        engine.Step();
        progress.push_back(op->progress);
        // The last step both finishes the load and swaps the scene, so these checks hold just for
        // the frames before it.
        if (!op->isDone) {
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Alpha") << "the old scene runs meanwhile";
            EXPECT_EQ(Marker::awoken, awokenBefore) << "nothing of the new scene wakes early";
        }
        // Ends the test if a load does not finish, instead of looping for ever.
        ASSERT_LT(progress.size(), 20u);
    }
    // Builder, then one slice a frame; activation on the frame the last slice ran.
    ASSERT_GE(progress.size(), 3u);
    // The slices share the first 0.9 of the progress: 0 after the builder, then 0.9 / 3 = 0.3 for
    // each slice. The third slice would give 0.9, but activation in the same frame lifts it to 1.
    EXPECT_FLOAT_EQ(progress[0], 0.0f);
    EXPECT_NEAR(progress[1], 0.3f, 1e-4);
    EXPECT_NEAR(progress[2], 0.6f, 1e-4);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Beta");
    EXPECT_EQ(Marker::awoken, awokenBefore + 3);
}

TEST_F(ScenesTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    engine.LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync("Beta");
    // Cleared before the first step, so the load cannot activate before the flag is seen.
    op->allowSceneActivation = false;
    engine.RunFor(0.5f);
    EXPECT_NEAR(op->progress, 0.9f, 1e-4);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    engine.Step();
    EXPECT_TRUE(op->isDone);
}

TEST_F(ScenesTest, UnknownScenesAreReportedNotLoaded) {
    engine.LoadSceneNow(0);
    LogCapture log;
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Alpha");
    EXPECT_TRUE(log.Contains("build index 7"));
    EXPECT_TRUE(log.Contains("Nowhere"));
}

namespace {
struct Wheel : Component {
    float radius = 0.5f;
};
// Holds one of each case a copy must handle: a single reference, a list of references, a reference
// to an object outside the tree and a plain value.
struct Truck : Component {
    Ref<Wheel> front;
    std::vector<Ref<Transform>> lights;
    Ref<GameObject> outside;
    int speed = 0;
};
}  // namespace

TEST(InstantiateTest, CopiesTheTreeAndRemapsReferencesInsideIt) {
    Engine engine;
    auto* world = GameObject::Create("World");
    auto* tmpl = GameObject::Create("Truck");
    tmpl->tag = "Player";
    tmpl->layer = 9;
    auto* truck = tmpl->AddComponent<Truck>();
    auto* wheelObj = GameObject::Create("Wheel", &tmpl->transform());
    wheelObj->transform().SetLocalPosition({1, 0, 2});
    auto* wheel = wheelObj->AddComponent<Wheel>();
    wheel->radius = 0.7f;
    auto* light = GameObject::Create("Light", &tmpl->transform());
    truck->front = wheel;
    truck->lights = {&light->transform()};
    truck->outside = world;
    truck->speed = 42;
    tmpl->SetActive(false);

    GameObject* copy = Instantiate(*tmpl, {10, 0, 0}, Euler(0, 90, 0));
    EXPECT_FALSE(copy->activeSelf()) << "a hidden template gives a hidden copy";
    copy->SetActive(true);
    auto* t2 = copy->GetComponent<Truck>();
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(t2, truck);
    EXPECT_EQ(t2->speed, 42);
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 9);
    ASSERT_TRUE(t2->front);
    // Must be the copy's own wheel. A plain member copy would still point at the template's wheel,
    // which has the same radius and so would pass the next check.
    EXPECT_EQ(&t2->front->gameObject(), &copy->transform().Find("Wheel")->gameObject());
    EXPECT_FLOAT_EQ(t2->front->radius, 0.7f);
    ASSERT_EQ(t2->lights.size(), 1u);
    EXPECT_EQ(t2->lights[0].get(), copy->transform().Find("Light"));
    EXPECT_EQ(t2->outside.get(), world) << "references outside the tree stay";
    // Child placed relative to the new root: yaw 90 maps local +Z to +X.
    Vec3 p = copy->transform().Find("Wheel")->position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4);
    EXPECT_NEAR(p.z, -1.0f, 1e-4);

    // Passing a component copies the object it sits on and returns the matching component of the
    // copy.
    Wheel* w3 = Instantiate(*wheel, {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(w3, nullptr);
    EXPECT_NE(w3, wheel);
}

TEST(TransformTest, EulerConventionAndReparentingKeepsWorldPose) {
    Engine engine;
    auto* a = GameObject::Create("a");
    a->transform().SetEulerAngles({0, 90, 0});
    Vec3 f = a->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5);
    EXPECT_NEAR(f.z, 0.0f, 1e-5);
    a->transform().SetEulerAngles({26, 0, 0});
    EXPECT_LT(a->transform().forward().y, -0.4f) << "positive pitch looks down";
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 5), Vec3(0, 270, 0)}) {
        // The angles that come back may be a different triple for the same rotation, so the
        // rotations are compared and not the numbers.
        Vec3 back = EulerAngles(Euler(e));
        Quat q1 = Euler(e), q2 = Euler(back);
        EXPECT_LT(Angle(q1, q2), 0.01f);
    }

    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({5, 1, 0});
    parent->transform().SetEulerAngles({0, 45, 0});
    auto* child = GameObject::Create("child");
    child->transform().SetPosition({1, 2, 3});
    child->transform().SetEulerAngles({0, 10, 0});
    child->transform().SetParent(&parent->transform());
    EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-4);
    EXPECT_LT(Angle(child->transform().rotation(), Euler(0, 10, 0)), 0.01f);
    // The parent moves by 1 in x without turning, so the child's world x goes from 1 to 2.
    parent->transform().SetPosition({6, 1, 0});
    EXPECT_NEAR(child->transform().position().x, 2.0f, 1e-4) << "cached world pose follows the parent";
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 2.0f, 1e-4);
}

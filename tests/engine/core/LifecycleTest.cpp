/*
 * Checks when the engine calls component hooks, how fixed steps follow time, and how lookups and
 * references treat hidden or destroyed objects. Probe components report each hook through Note
 * into a list owned by the running fixture, and tests compare that list, order included, with what
 * they expect. Take empties the list as it returns it, so calling it between steps separates
 * set-up events from the ones under test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

// Points at the running fixture's list and is null between tests. Probes are made by the engine
// and have no other way to reach the fixture.
std::vector<std::string>* g_events = nullptr;

void Note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

// Records every hook as "id.Hook". The id is read at the time of the call, so a probe added to an
// active object has already logged its Awake as "p" before a test can rename it.
struct Probe : Component {
    std::string id = "p";
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void FixedUpdate() override { Note(id + ".FixedUpdate"); }
    void Update() override { Note(id + ".Update"); }
    void LateUpdate() override { Note(id + ".LateUpdate"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the fixture's members are destroyed, so anything a probe reports while the
    // engine is being torn down is dropped by Note.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> Take() {
        auto out = events;
        events.clear();
        return out;
    }
    std::vector<std::string> events;
    Engine engine;
};

using Events = std::vector<std::string>;

// One frame at 1/50 s runs exactly one fixed step.
constexpr float kFrame = 0.02f;

struct Scenario {
    const char* name;
    std::function<void(LifecycleTest&)> act;
    Events expected;
};

}  // namespace

TEST_F(LifecycleTest, ScenarioTable) {
    // run sets up and plays out one situation and returns the events to be compared; it may call
    // Take along the way to throw away events that are not part of the check.
    struct Case {
        const char* name;
        std::function<Events()> run;
        Events expected;
    };
    // Each case builds its own objects in a fresh scene.
    std::vector<Case> cases = {
        {"created active at run time: Awake and OnEnable at once, Start before first Update",
         [&] {
             auto* o = GameObject::Create("a");
             o->AddComponent<Probe>();
             // Taken before any step, so these events can only come from AddComponent itself.
             Events e = Take();
             engine.Step(kFrame);
             Events f = Take();
             e.insert(e.end(), f.begin(), f.end());
             return e;
         },
         {"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
        {"created inactive: nothing until shown; then Awake, OnEnable, Start",
         [&] {
             auto* o = GameObject::Create("a");
             o->SetActive(false);
             o->AddComponent<Probe>();
             engine.Step(kFrame);
             Events e = Take();
             EXPECT_TRUE(e.empty());
             o->SetActive(true);
             engine.Step(kFrame);
             return Take();
         },
         {"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
        {"parent hidden and shown: OnDisable, no updates while hidden, OnEnable again, no second Awake/Start",
         [&] {
             auto* parent = GameObject::Create("parent");
             auto* child = GameObject::Create("child", &parent->transform());
             child->AddComponent<Probe>();
             engine.Step(kFrame);
             // Drops the start-up events, so a second Awake or Start after the parent is shown
             // again would stand out.
             Take();
             parent->SetActive(false);
             engine.Step(kFrame);
             engine.Step(kFrame);
             parent->SetActive(true);
             // Three steps have run since the Take, but the expected list has one set of updates,
             // because the two hidden steps must add none.
             engine.Step(kFrame);
             return Take();
         },
         {"p.OnDisable", "p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
        {"component disabled: OnDisable, no updates; enabled: OnEnable",
         [&] {
             auto* o = GameObject::Create("a");
             auto* p = o->AddComponent<Probe>();
             engine.Step(kFrame);
             Take();
             p->SetEnabled(false);
             engine.Step(kFrame);
             p->SetEnabled(true);
             // No step follows SetEnabled(true), so OnEnable has to come from the call itself.
             return Take();
         },
         {"p.OnDisable", "p.OnEnable"}},
        {"disabled before the first frame: Awake but no Start until enabled",
         [&] {
             auto* o = GameObject::Create("a");
             auto* p = o->AddComponent<Probe>();
             // The object is active, so Awake and OnEnable have already run inside AddComponent;
             // that is why an OnDisable is expected although no frame has passed.
             p->SetEnabled(false);
             engine.Step(kFrame);
             Events e = Take();
             p->SetEnabled(true);
             engine.Step(kFrame);
             Events f = Take();
             e.insert(e.end(), f.begin(), f.end());
             return e;
         },
         {"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
          "p.LateUpdate"}},
        {"hidden child of a shown parent stays asleep",
         [&] {
             auto* parent = GameObject::Create("parent");
             auto* child = GameObject::Create("child", &parent->transform());
             // The child's own flag is off, so switching the parent off and on must not wake it.
             child->SetActive(false);
             child->AddComponent<Probe>();
             parent->SetActive(false);
             parent->SetActive(true);
             engine.Step(kFrame);
             return Take();
         },
         {}},
        {"destroyed: still updated in that frame, then OnDisable and OnDestroy at its end",
         [&] {
             auto* o = GameObject::Create("a");
             o->AddComponent<Probe>();
             engine.Step(kFrame);
             Take();
             Destroy(o);
             Events e = Take();
             // Destroy only marks the object; OnDisable and OnDestroy wait for the end of the next
             // step, after its updates.
             EXPECT_TRUE(e.empty());
             engine.Step(kFrame);
             return Take();
         },
         {"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}},
        {"never awake: destroyed without OnDestroy",
         [&] {
             auto* o = GameObject::Create("a");
             o->SetActive(false);
             o->AddComponent<Probe>();
             // The probe never had Awake, so neither OnDisable nor OnDestroy is owed to it.
             Destroy(o);
             engine.Step(kFrame);
             return Take();
         },
         {}},
    };
    for (auto& c : cases) {
        // Replaces the last case's objects with an empty scene. The Take after it discards
        // whatever events that raises, so they do not leak into this case's result.
        engine.BuildScene([] {});
        Take();
        Events got = c.run();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(LifecycleTest, SceneBuildWakesEverythingAfterTheWholeTreeExists) {
    Probe* second = nullptr;
    struct Reader : Component {
        Ref<Probe> other;
        std::string seen;
        // If Awake ran inside AddComponent, other would not be set yet and this would read "none".
        void Awake() override { seen = other ? other->id : "none"; }
    };
    Reader* reader = nullptr;
    engine.BuildScene([&] {
        auto* a = GameObject::Create("a");
        auto* p = a->AddComponent<Probe>();
        p->id = "first";
        reader = a->AddComponent<Reader>();
        auto* b = GameObject::Create("b");
        second = b->AddComponent<Probe>();
        second->id = "second";
        reader->other = second;  // set after AddComponent, as a builder does
        EXPECT_TRUE(Take().empty());
    });
    EXPECT_EQ(reader->seen, "second");
    // Objects wake in the order they were created, each Awake followed by its own OnEnable before
    // the next object's turn.
    EXPECT_EQ(Take(), (Events{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    engine.Step(kFrame);
    Events e = Take();
    ASSERT_GE(e.size(), 2u);
    // Both Starts come before any update, even the first object's FixedUpdate.
    EXPECT_EQ(e[0], "first.Start");
    EXPECT_EQ(e[1], "second.Start");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeWithABound) {
    struct Counter : Component {
        int fixed = 0, frames = 0;
        void FixedUpdate() override { ++fixed; }
        void Update() override { ++frames; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    engine.RunFor(1.0f, 1.0f / 60.0f);
    // Steps are 0.02 s, so one second holds 50 of them spread over 60 frames, and some frames run
    // none. The margin of one allows for rounding in the summed time.
    EXPECT_NEAR(c->fixed, 50, 1);
    EXPECT_NEAR(c->frames, 60, 1);
    Time::timeScale = 0.0f;
    int before = c->fixed;
    engine.RunFor(1.0f);
    EXPECT_EQ(c->fixed, before);
    Time::timeScale = 1.0f;
    // A long hitch does not run away: at most maxFixedStepsPerFrame steps.
    before = c->fixed;
    // Five seconds would be 250 steps of 0.02 s if nothing limited them.
    engine.Step(5.0f);
    EXPECT_LE(c->fixed - before, engine.maxFixedStepsPerFrame);
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsAndChildren) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform());
    auto* grand = GameObject::Create("Grand", &child->transform());
    grand->tag = "Player";
    grand->AddComponent<Probe>();
    EXPECT_EQ(root->transform().Find("Child/Grand"), &grand->transform());
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), grand->GetComponent<Probe>());
    EXPECT_EQ(GameObject::Find("Grand"), grand);
    EXPECT_EQ(GameObject::FindWithTag("Player"), grand);
    EXPECT_EQ(Scene::FindObjectOfType<Probe>(), grand->GetComponent<Probe>());
    // Hides Grand as well, though its own flag is untouched: what counts for these lookups is
    // whether every parent is shown too.
    child->SetActive(false);
    EXPECT_EQ(GameObject::Find("Grand"), nullptr);
    EXPECT_EQ(Scene::FindObjectOfType<Probe>(), nullptr);
    // Passing true includes hidden objects in the search.
    EXPECT_NE(Scene::FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(root->transform().Find("Child/Grand"), &grand->transform());  // hidden children count
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(LifecycleTest, RefReadsNullOnceDestroyed) {
    auto* o = GameObject::Create("a");
    Ref<GameObject> ref = o;
    // A reference to a component must go null along with the object that owns it, without being
    // cleared by hand.
    Ref<Probe> probe = o->AddComponent<Probe>();
    EXPECT_TRUE(ref);
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    engine.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(ref.get(), nullptr);
}

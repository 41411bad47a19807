/*
 * Checks what the engine does as time passes: delayed calls, routines, the time fields, jobs
 * handed to the main thread, and the seeded random numbers. Most tests start something on a Clock
 * component, move time on with engine.Step or RunFor, and then read the log or tick count it left.
 * An entry in the log proves that a wait ended, and its absence that it has not. Time::timeScale
 * is global, so setting it to zero pauses timers and scaled waits together.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace haulage;

namespace {

struct Clock : Component {
    std::vector<std::string> log;
    int ticks = 0;
    void Ping() { log.push_back("ping@" + std::to_string(Time::time)); }
    void Tick() { ++ticks; }
    Routine Scaled(float s) {
        co_await WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("realtime");
    }
    // Covers both ways of waiting one frame, co_await NextFrame and co_yield nullptr.
    Routine Steps() {
        log.push_back("step0");
        co_await NextFrame{};
        log.push_back("step1");
        co_yield nullptr;
        log.push_back("step2");
    }
    Routine Child() {
        co_await WaitForSeconds(0.5f);
        log.push_back("child");
    }
    // Awaiting another routine holds the parent back until the child has run to its end.
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
    bool flag = false;
    Routine Until() {
        // The condition reads the flag through this, so it sees a change made by the test after
        // the routine started.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
};

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class TimeTest : public ::testing::Test {
protected:
    // The engine is declared before the clock because members are initialised in order, and the
    // clock object is created with the engine already running.
    Engine engine;
    Clock* clock = GameObject::Create("clock")->AddComponent<Clock>();
};

}  // namespace

TEST_F(TimeTest, InvokeFiresOnceAfterScaledDelayAndStopsWhilePaused) {
    engine.Step(0.02f);
    clock->Invoke(&Clock::Ping, 1.0f);
    EXPECT_TRUE(clock->IsInvoking(&Clock::Ping));
    // Of the 1.0 s delay 0.9 s pass here, the 5 s of pause add nothing, and the last 0.2 s carry
    // it over the end.
    engine.RunFor(0.9f);
    EXPECT_TRUE(clock->log.empty());
    Time::timeScale = 0.0f;
    engine.RunFor(5.0f);
    EXPECT_TRUE(clock->log.empty()) << "scaled timers wait while paused";
    Time::timeScale = 1.0f;
    engine.RunFor(0.2f);
    ASSERT_EQ(clock->log.size(), 1u);
    // More time than the delay goes by, so a call that repeated would show up as a second entry.
    engine.RunFor(2.0f);
    EXPECT_EQ(clock->log.size(), 1u);
    EXPECT_FALSE(clock->IsInvoking(&Clock::Ping));
}

TEST_F(TimeTest, CancelInvokeByMethodAndAll) {
    clock->Invoke(&Clock::Ping, 0.5f);
    clock->InvokeRepeating(&Clock::Tick, 0.1f, 0.1f);
    clock->CancelInvoke(&Clock::Ping);
    engine.RunFor(1.05f);
    EXPECT_TRUE(clock->log.empty());
    // Ticks fall at 0.1, 0.2 and so on up to 1.0, which makes ten in 1.05 s. The slack of one
    // allows for a tick landing a frame to either side.
    EXPECT_NEAR(clock->ticks, 10, 1);
    clock->CancelInvoke();
    int t = clock->ticks;
    engine.RunFor(1.0f);
    EXPECT_EQ(clock->ticks, t);
}

TEST_F(TimeTest, InvokeKeepsRunningWhileTheObjectIsHidden) {
    clock->Invoke(&Clock::Ping, 0.5f);
    // Timers differ from routines here: hiding the object ends its routines but leaves a pending
    // Invoke running.
    clock->gameObject().SetActive(false);
    engine.RunFor(1.0f);
    EXPECT_EQ(clock->log.size(), 1u);
}

TEST_F(TimeTest, ScaledWaitStopsWhilePausedRealtimeWaitRuns) {
    clock->StartCoroutine(clock->Scaled(1.0f));
    clock->StartCoroutine(clock->Realtime(1.0f));
    Time::timeScale = 0.0f;
    engine.RunFor(1.5f);
    EXPECT_TRUE(Has(clock->log, "realtime"));
    EXPECT_FALSE(Has(clock->log, "scaled"));
    Time::timeScale = 1.0f;
    // The scaled wait gained nothing during the pause, so it still needs its full second.
    engine.RunFor(1.1f);
    EXPECT_TRUE(Has(clock->log, "scaled"));
}

// Frame times and delays are floats: 0.05 s is five frames of 0.01 s even though five
// float 0.01s add up a hair below the float 0.05. A wait must not slip by a whole frame.
TEST_F(TimeTest, WaitsAndTimersThatAreWholeFramesEndOnThatFrame) {
    for (float frame : {0.01f, 1.0f / 60.0f, 0.02f}) {
        SCOPED_TRACE(frame);
        // A fresh engine and clock for each frame length, so the log and the ticks start empty.
        Engine e;
        auto* c = GameObject::Create("clock")->AddComponent<Clock>();
        // A frame of 0.01 gives a factor of 1, so 0.15 s or 15 frames. For 1/60 the ratio 1.67
        // rounds to 2, so 0.3 s or 18 frames. For 0.02 it is 2 again, so 0.3 s or 15 frames.
        const float delay = 0.05f * std::round(frame / 0.01f) * 3.0f;  // 0.15, 0.25, 0.3: whole frames
        // Rounded rather than cut off, since the float quotient can land just under the whole
        // number.
        const int frames = static_cast<int>(std::lround(delay / frame));
        c->StartCoroutine(c->Realtime(delay));
        c->StartCoroutine(c->Scaled(delay));
        c->Invoke(&Clock::Tick, delay);
        // Stopping one frame short and then taking the last one pins the end from both sides:
        // neither early nor late.
        for (int i = 0; i < frames - 1; ++i) e.Step(frame);
        EXPECT_FALSE(Has(c->log, "realtime"));
        EXPECT_FALSE(Has(c->log, "scaled"));
        EXPECT_EQ(c->ticks, 0);
        e.Step(frame);
        EXPECT_TRUE(Has(c->log, "realtime")) << "after " << frames << " frames";
        EXPECT_TRUE(Has(c->log, "scaled"));
        EXPECT_EQ(c->ticks, 1);
    }
}

TEST_F(TimeTest, RoutineRunsToItsFirstWaitAtOnceThenOnceAFrame) {
    clock->StartCoroutine(clock->Steps());
    EXPECT_EQ(clock->log, (std::vector<std::string>{"step0"}));
    engine.Step();
    EXPECT_EQ(clock->log.back(), "step1");
    engine.Step();
    EXPECT_EQ(clock->log.back(), "step2");
}

TEST_F(TimeTest, NestedRoutineAndWaitUntil) {
    clock->StartCoroutine(clock->Parent());
    // The child waits 0.5 s, so 0.3 s is too short and the 0.7 s reached below is enough.
    engine.RunFor(0.3f);
    EXPECT_EQ(clock->log, (std::vector<std::string>{"parent-start"}));
    engine.RunFor(0.4f);
    EXPECT_EQ(clock->log, (std::vector<std::string>{"parent-start", "child", "parent-end"}));

    clock->StartCoroutine(clock->Until());
    engine.RunFor(0.5f);
    EXPECT_FALSE(Has(clock->log, "until"));
    clock->flag = true;
    engine.Step();
    EXPECT_TRUE(Has(clock->log, "until"));
}

TEST_F(TimeTest, RoutinesStopWhenHiddenOrStopped) {
    clock->StartCoroutine(clock->Scaled(0.5f));
    // Shown again before any time passes, so if the wait does not end, the hiding is the reason.
    clock->gameObject().SetActive(false);
    clock->gameObject().SetActive(true);
    engine.RunFor(1.0f);
    EXPECT_FALSE(Has(clock->log, "scaled")) << "hiding stops the routine for good";

    RoutineId id = clock->StartCoroutine(clock->Scaled(0.5f));
    clock->StopCoroutine(id);
    clock->StartCoroutine(clock->Realtime(0.5f));
    clock->StopAllCoroutines();
    engine.RunFor(1.0f);
    EXPECT_TRUE(clock->log.empty());

    clock->gameObject().SetActive(false);
    // An id of 0 stands for no routine started.
    EXPECT_EQ(clock->StartCoroutine(clock->Scaled(0.1f)), 0u) << "a hidden object starts no routine";
}

TEST_F(TimeTest, RoutineOfDestroyedOwnerNeverResumes) {
    clock->StartCoroutine(clock->Scaled(0.2f));
    // The clock pointer must not be used after this, so the test cannot read the log and relies on
    // the run itself.
    Destroy(&clock->gameObject());
    engine.RunFor(0.5f);  // would touch freed memory under the sanitizers if it resumed
    SUCCEED();
}

TEST_F(TimeTest, TimeFieldsFollowScale) {
    Time::timeScale = 0.5f;
    // At half scale each 0.02 s frame adds 0.01 s of scaled time, so one real second makes 0.5 s.
    engine.RunFor(1.0f, 0.02f);
    EXPECT_NEAR(Time::time, 0.5f, 1e-3);
    EXPECT_NEAR(Time::realtimeSinceStartup, 1.0f, 1e-3);
    EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-3);
    EXPECT_NEAR(Time::deltaTime, 0.01f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime, 0.02f, 1e-6);
}

TEST(MainThreadJobsTest, JobsFromManyThreadsRunOnTheMainThreadInOrder) {
    Engine engine;
    constexpr int kThreads = 8, kJobs = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int j = 0; j < kJobs; ++j)
                MainThread::Post([&, t, j] {
                    if (!MainThread::IsMainThread()) ++offMain;
                    seen[t].push_back(j);
                });
        });
    // Frames run while the threads are still posting.
    while (true) {
        engine.Step();
        bool all = true;
        for (auto& s : seen) all = all && s.size() == kJobs;
        if (all) break;
    }
    // A std::thread that is still joinable when destroyed ends the program.
    for (auto& th : threads) th.join();
    EXPECT_EQ(offMain.load(), 0);
    for (auto& s : seen)
        for (int j = 0; j < kJobs; ++j) ASSERT_EQ(s[j], j);
}

TEST(MainThreadJobsTest, AJobPostedByAJobWaitsForTheNextFrame) {
    Engine engine;
    int order = 0, inner = -1;
    // The value of inner tells the frame: -1 means not run yet, 0 would mean the first frame, 1
    // means the second.
    MainThread::Post([&] { MainThread::Post([&] { inner = order; }); });
    engine.Step();
    ++order;
    EXPECT_EQ(inner, -1);
    engine.Step();
    EXPECT_EQ(inner, 1);
}

TEST(RandomTest, SeedMakesItRepeatable) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 100));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 100), a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound, while the float range may return it.
        int v = Random::Range(3, 7);
        ASSERT_TRUE(v >= 3 && v < 7);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    // An empty integer range gives back its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// The services' own threads: jobs run in order, off the caller's thread, and WaitIdle
// returns only once what was posted before it has run.
#include <gtest/gtest.h>

#include "packages/ads/CallbackThread.h"

#include <atomic>
#include <chrono>
#include <vector>

using namespace haulage;

TEST(CallbackThreadTest, JobsRunInOrderOnOneOtherThread) {
    CallbackThread t("test");
    std::vector<int> order;  // written by the thread only, read after WaitIdle
    std::atomic<int> onCaller{0};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 200; ++i)
        t.Post([&, i] {
            if (std::this_thread::get_id() == caller) ++onCaller;
            EXPECT_TRUE(t.IsThisThread());
            order.push_back(i);
        });
    t.WaitIdle();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(onCaller.load(), 0);
    EXPECT_FALSE(t.IsThisThread());
}

TEST(CallbackThreadTest, WaitIdleWaitsForTheJobInFlight) {
    CallbackThread t("test");
    std::atomic<bool> done{false};
    t.Post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        done = true;
    });
    t.WaitIdle();
    EXPECT_TRUE(done.load());
}

TEST(CallbackThreadTest, DestructionRunsWhatWasPostedFirst) {
    std::atomic<int> ran{0};
    {
        CallbackThread t("test");
        for (int i = 0; i < 50; ++i) t.Post([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

TEST(CallbackThreadTest, WaitIdleFromItsOwnJobDoesNotHang) {
    CallbackThread t("test");
    std::atomic<bool> returned{false};
    t.Post([&] {
        t.WaitIdle();
        returned = true;
    });
    t.WaitIdle();
    EXPECT_TRUE(returned.load());
}

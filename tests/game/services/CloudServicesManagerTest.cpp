// Cloud start-up: the sign-in waits, the messaging subscription, the events it logs,
// and the one manager kept across scene loads.
#include "support/ServicesFixture.h"

#include "game/services/CloudServicesManager.h"
#include "packages/analytics/EventLog.h"
#include "packages/cloud/CloudMessaging.h"

#include <mutex>

using namespace haulage;
using haulage::test::ServicesTest;

namespace {

class CloudSignInTest : public ServicesTest {
protected:
    CloudServicesManager* MakeManager(const char* name = "CloudServicesManager") {
        return GameObject::Create(name)->AddComponent<CloudServicesManager>();
    }
    // Exactly one subscriber of each kind is asked for, so a double subscription fails this check
    // just as a missing one does.
    static bool Subscribed() {
        return CloudMessaging::TokenSubscribers() == 1 && CloudMessaging::MessageSubscribers() == 1;
    }
    // Signs in, then lets the library's answer reach the main thread.
    void SignIn() {
        // The dependency check comes at about 5 s and the subscription at about 7 s, so 7.2 s
        // passes both.
        engine.RunFor(7.2f);
        Settle();
    }
};

// Looks through the whole event log, and the kind must match too: an event of another kind with
// the same name does not count.
bool NamedEventLogged(const std::string& name) {
    for (const AnalyticsEvent& e : EventLog::Events())
        if (e.kind == "named" && e.name == name) return true;
    return false;
}

}  // namespace

TEST_F(CloudSignInTest, SubscriptionIsMadeAfterSevenSecondsWithOrWithoutServices) {
    for (bool services : {true, false}) {
        SCOPED_TRACE(services ? "device with the platform services" : "device without them");
        ServiceSettings::Reset();
        // A manager that finds an earlier one removes itself, so the static reference is cleared
        // before each round makes its own.
        CloudServicesManager::Instance = nullptr;
        engine.BuildScene([] {}, "Fresh");
        ServiceSettings::SetCloudServicesAvailable(services);
        CloudServicesManager* manager = MakeManager();

        // The checks fall at 4.9, 5.1, 6.8 and 7.1 s, which pins the dependency check to about the
        // fifth second and the subscription to about the seventh.
        engine.RunFor(4.9f);
        EXPECT_EQ(CloudApp::DependencyChecksAsked(), 0);
        engine.RunFor(0.2f);
        EXPECT_EQ(CloudApp::DependencyChecksAsked(), 1);
        engine.RunFor(1.7f);  // 6.8 s
        EXPECT_FALSE(Subscribed());
        engine.RunFor(0.3f);
        EXPECT_TRUE(Subscribed());
        Settle();

        // Without the platform services the subscription is still made, but neither the app nor
        // the shared instance is set, and custom events are dropped.
        EXPECT_EQ(manager->cloudApp, services ? CloudApp::DefaultInstance() : nullptr);
        EXPECT_EQ(CloudServicesManager::Instance.get(), services ? manager : nullptr);
        manager->LogCustomEvent("Garage_Opened");
        EXPECT_EQ(NamedEventLogged("Garage_Opened"), services);
        engine.RunFor(30.0f);
        Settle();
        EXPECT_EQ(CloudApp::DependencyChecksAsked(), 1) << "nothing is retried";
        // A manager can outlive a scene load, so the next round's BuildScene cannot be relied on
        // to clear it away.
        Destroy(&manager->gameObject());
        engine.Step();
    }
}

TEST_F(CloudSignInTest, SignInWaitsInGameTime) {
    MakeManager();
    engine.Step();
    // At time scale 0 the twenty seconds of frames add nothing to the wait; afterwards the full
    // 7.2 s is still needed.
    Time::timeScale = 0.0f;
    engine.RunFor(20.0f);
    EXPECT_EQ(CloudApp::DependencyChecksAsked(), 0);
    Time::timeScale = 1.0f;
    engine.RunFor(7.2f);
    EXPECT_EQ(CloudApp::DependencyChecksAsked(), 1);
    EXPECT_TRUE(Subscribed());
}

TEST_F(CloudSignInTest, CustomEventNeedsTheNetworkAndTheApp) {
    CloudServicesManager* manager = MakeManager();
    // An event sent before sign-in is dropped, not queued: it must still be absent from the log
    // after sign-in has finished.
    manager->LogCustomEvent("Too_Early");
    SignIn();
    ASSERT_NE(manager->cloudApp, nullptr);
    ServiceSettings::SetOffline(true);
    manager->LogCustomEvent("While_Offline");
    ServiceSettings::SetOffline(false);
    manager->LogCustomEvent("Online");
    EXPECT_FALSE(NamedEventLogged("Too_Early"));
    EXPECT_FALSE(NamedEventLogged("While_Offline"));
    EXPECT_TRUE(NamedEventLogged("Online"));
}

TEST_F(CloudSignInTest, KeptAcrossSceneLoadsAndASecondManagerRemovesItself) {
    // A Ref turns false once its object is destroyed, which lets the test ask whether each manager
    // is still there; a raw pointer could not tell.
    Ref<CloudServicesManager> first = MakeManager();
    SignIn();
    ASSERT_EQ(CloudServicesManager::Instance.get(), first.get());

    Ref<CloudServicesManager> second;
    engine.BuildScene([&] { second = MakeManager(); }, "Menu");
    EXPECT_TRUE(first) << "the first manager outlived the load";
    engine.Step();
    engine.Step();
    EXPECT_FALSE(second) << "the newcomer removed its own object";
    EXPECT_TRUE(first);
    // Eight seconds is longer than the newcomer's own sign-in would take, so if it had carried on,
    // a second dependency check would show here.
    engine.RunFor(8.0f);
    Settle();
    EXPECT_EQ(CloudApp::DependencyChecksAsked(), 1);
    EXPECT_TRUE(Subscribed()) << "one subscription, not two";
}

TEST_F(CloudSignInTest, TokenArrivalIsLoggedButNeverTheToken) {
    // Filled in on the library's thread and read on the test's, so the fields are used under the
    // mutex.
    struct Seen {
        std::mutex mutex;
        std::string token;
        bool onLibraryThread = false;
    } seen;
    // The test listens for itself to learn the real token, which it then searches for in the log.
    // This is a second token subscriber, so Subscribed() would be false in this test.
    int mine = CloudMessaging::SubscribeTokenReceived([&](const void*, const TokenReceivedEventArgs& a) {
        std::lock_guard lock(seen.mutex);
        seen.token = a.token;
        seen.onLibraryThread = CloudApp::IsLibraryThread();
    });
    CloudMessaging::Deliver(CloudMessage{"dispatch-office", "m1", {{"cargo", "pipes"}}});  // waits for a listener

    LogCapture log;
    MakeManager();
    SignIn();
    // Waits for the library's thread, so that the token and the message held back earlier have
    // both been handled before the log is read.
    CloudApp::WaitIdle();
    std::string token;
    {
        std::lock_guard lock(seen.mutex);
        token = seen.token;
        EXPECT_TRUE(seen.onLibraryThread);
    }
    // Proves that a token really came; a very short one could also turn up in the log by chance
    // and spoil the search below.
    ASSERT_GE(token.size(), 32u);
    EXPECT_TRUE(log.Contains("received a registration token"));
    EXPECT_FALSE(log.Contains(token));
    EXPECT_TRUE(log.Contains("Received a new message from: dispatch-office"));

    CloudMessaging::Deliver(CloudMessage{"fleet", "m2", {}});
    CloudApp::WaitIdle();
    EXPECT_TRUE(log.Contains("Received a new message from: fleet"));
    EXPECT_FALSE(log.Contains(token));
    // The callback refers to a local struct, so it must be removed before the test returns.
    CloudMessaging::Unsubscribe(mine);
}

TEST_F(CloudSignInTest, WithoutPlatformServicesNoTokenArrives) {
    ServiceSettings::SetCloudServicesAvailable(false);
    LogCapture log;
    MakeManager();
    SignIn();
    // The subscription is there, so the missing token is due to the absent services and not to
    // nobody listening.
    EXPECT_TRUE(Subscribed());
    EXPECT_FALSE(log.Contains("registration token"));
}

#include "game/services/CloudServicesManager.h"

#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"

namespace haulage {

Ref<CloudServicesManager> CloudServicesManager::Instance;

void CloudServicesManager::Start() {
    // Without the platform's services no manager ever becomes the instance: the running one
    // is what keeps a second from signing in and subscribing again.
    if ((Instance && Instance.get() != this) || (running && running.get() != this)) {
        Destroy(&gameObject());
        return;
    }
    running = this;
    DontDestroyOnLoad(&gameObject());
    StartCoroutine(SignInCloudServices());
}

void CloudServicesManager::OnDestroy() {
    // An id of 0 means not subscribed, so a manager destroyed before SetUpTokens ran has nothing
    // to undo.
    if (tokenSubscription_) CloudMessaging::Unsubscribe(tokenSubscription_);
    if (messageSubscription_) CloudMessaging::Unsubscribe(messageSubscription_);
    tokenSubscription_ = messageSubscription_ = 0;
}

Routine CloudServicesManager::SignInCloudServices() {
    co_await WaitForSeconds(5.0f);
    CheckForCloudDependencies();
    // The answer may take longer; the subscription does not wait for it.
    co_await WaitForSeconds(2.0f);
    SetUpTokens();
}

void CloudServicesManager::CheckForCloudDependencies() {
    CloudApp::CheckAndFixDependencies([self = Ref<CloudServicesManager>(this)](DependencyStatus status) mutable {
        // The library's thread: the manager is a scene object, so the answer is stored
        // on the main thread.
        MainThread::Post([self = std::move(self), status] {
            if (status != DependencyStatus::Available) {
                Log::Warn("cloud: services unavailable (status {}); signed out", static_cast<int>(status));
                return;
            }
            // The manager can be destroyed while the check is under way, so the reference is
            // tested before anything is stored through it.
            if (!self) return;
            self->cloudApp = CloudApp::DefaultInstance();
            Instance = self;
            Log::Info("cloud: services available");
        });
    });
}

void CloudServicesManager::SetUpTokens() {
    // The id guards make a repeated call harmless: a handler that is already subscribed is not
    // added a second time.
    if (!tokenSubscription_) tokenSubscription_ = CloudMessaging::SubscribeTokenReceived(&OnTokenReceived);
    if (!messageSubscription_) messageSubscription_ = CloudMessaging::SubscribeMessageReceived(&OnMessageReceived);
    Log::Info("cloud: listening for push messages");
}

void CloudServicesManager::OnTokenReceived(const void*, const TokenReceivedEventArgs&) {
    // The token identifies the device: it stays out of the log.
    Log::Info("cloud: received a registration token");
}

void CloudServicesManager::OnMessageReceived(const void*, const MessageReceivedEventArgs& e) {
    Log::Info("Received a new message from: {}", e.message.from);
}

void CloudServicesManager::LogCustomEvent(std::string name) {
    if (AdService::Instance().IsInternetAvailable() && cloudApp) AnalyticsService::LogNamedEvent(name);
}

}  // namespace haulage

#pragma once
// Starts the cloud services a few seconds after launch and listens for push messages.
// Lives across scene loads, from the splash on; a second manager (the splash loaded again)
// removes itself whenever one is already running, signed in or not, so that there is never
// more than one sign-in and one subscription.
#include "engine/core/Core.h"
#include "packages/cloud/CloudApp.h"
#include "packages/cloud/CloudMessaging.h"

#include <string>

namespace haulage {

class CloudServicesManager : public Component {
public:
    // The library's default app, once it reported its dependencies available.
    CloudApp* cloudApp = nullptr;
    // The manager whose dependency check succeeded.
    static Ref<CloudServicesManager> Instance;
    // The manager kept across scene loads, whatever its dependency check said.
    static inline Ref<CloudServicesManager> running;

    void Start() override;
    void OnDestroy() override;

    Routine SignInCloudServices();
    void CheckForCloudDependencies();
    void SetUpTokens();
    static void OnTokenReceived(const void* sender, const TokenReceivedEventArgs& token);
    static void OnMessageReceived(const void* sender, const MessageReceivedEventArgs& e);
    // Bound in the scene.
    void LogCustomEvent(std::string name);

private:
    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};

}  // namespace haulage

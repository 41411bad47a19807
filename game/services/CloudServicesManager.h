#pragma once
// Starts the cloud services a few seconds after launch and listens for push messages.
// Lives across scene loads; a second manager meeting a live signed-in one removes itself.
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

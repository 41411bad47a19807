#pragma once
// The outside services the menu talks to (analytics, rewarded adverts, the device), behind
// one narrow door so the menu code reads the same whichever back end answers.
#include <functional>
#include <string>
#include <string_view>

namespace haulage {

class MenuServices {
public:
    // Analytics: every menu event goes out twice, as a progression event and a named event.
    static void StartProgressionAnalytics();
    static void LogProgressionStart(std::string_view name);
    static void LogNamedEvent(std::string_view name);
    static void SendStartEvent(std::string_view progressionName, std::string_view namedEvent) {
        LogProgressionStart(progressionName);
        LogNamedEvent(namedEvent);
    }

    // Rewarded adverts. The reward callback may arrive on another thread.
    static bool IsInternetAvailable();
    static bool IsRewardedAdReady();
    static void ShowRewardedAd(std::function<void()> onRewarded);

    // Device.
    static void KeepScreenOn();
    static void Quit();
    // The app's page in the platform's store.
    static std::string StorePageAddress();
    // Opens an http or https address in the browser; anything else (or an empty address) is
    // refused with a log line. True when handed to the browser.
    static bool OpenURL(std::string_view url);
};

}  // namespace haulage

#pragma once
// What the game asks of the device: open a web page, quit, its package identifier,
// whether the network is reachable, and keeping the screen awake while playing.
#include <functional>
#include <string>
#include <string_view>

namespace haulage {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    // Opens an http or https address in the browser (through SDL, never a shell).
    // Anything else is refused with a log line; false then.
    static bool OpenURL(std::string_view url);
    // Why a URL would be refused (empty when it is acceptable).
    static std::string CheckURL(std::string_view url);
    // Replaces the browser hand-off (tests; null restores it).
    static void SetURLOpener(std::function<bool(const std::string&)> opener);

    // Asks the app to quit at the end of the frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // The store's identifier of the app (its page link is built from it).
    static inline std::string packageIdentifier = "com.haulage.truckgame";
    // A setting, not a probe: --offline and tests turn the network off.
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    static bool internetReachable() { return internetReachability != NetworkReachability::NotReachable; }
    static void SetOffline(bool offline);

    static void SetKeepScreenAwake(bool awake);
    static bool keepScreenAwake();
};

}  // namespace haulage

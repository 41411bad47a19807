#pragma once
// The device services the menu needs: keeping the screen on, quitting, the store page and
// opening web addresses, with the menu's rule that only http and https addresses open.
#include <string>
#include <string_view>

namespace haulage {

class MenuServices {
public:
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

#include "game/frontend/MenuServices.h"

#include "engine/core/Core.h"
#include "engine/platform/Device.h"

namespace haulage {

void MenuServices::KeepScreenOn() { Device::SetKeepScreenAwake(true); }

void MenuServices::Quit() { Device::Quit(); }

std::string MenuServices::StorePageAddress() {
    return "https://play.google.com/store/apps/details?id=" + Device::packageIdentifier;
}

bool MenuServices::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Info("open url: no address set, nothing opened");
        return false;
    }
    // The device opens http and https addresses only, through SDL and never a shell.
    return Device::OpenURL(url);
}

}  // namespace haulage

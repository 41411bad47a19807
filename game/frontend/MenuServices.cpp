#include "game/frontend/MenuServices.h"

#include "engine/core/Core.h"

#include <algorithm>
#include <cctype>

namespace haulage {

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Only plain web addresses reach the browser: a scheme of http or https, something after
// it, and no blanks or control characters that a URL handler could misread.
bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}
}  // namespace

void MenuServices::KeepScreenOn() { Log::Debug("device: keeping the screen on"); }

void MenuServices::Quit() {
    Log::Info("device: quit requested");
    if (Engine::Exists()) Engine::Current().quitRequested = true;
}

std::string MenuServices::StorePageAddress() { return "https://play.google.com/store/apps/details?id=com.haulage.game"; }

bool MenuServices::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Info("open url: no address set, nothing opened");
        return false;
    }
    if (!IsWebAddress(url)) {
        Log::Warn("open url: refused \"{}\": only http and https addresses open", url);
        return false;
    }
    Log::Info("open url: {}", url);
    return true;
}

}  // namespace haulage

/*
 * Decides whether an address may be opened, hands accepted ones on, and keeps the quit and
 * screen-awake flags for the whole process. OpenURL runs CheckURL first, so neither the
 * replacement opener nor SDL gets a refused address. Quit only raises flags, which GameLoop::Run
 * reads after pumping events. The awake flag can be set before video starts, because
 * Window::Create reads it too.
 */
#include "engine/platform/Device.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cctype>

namespace haulage {
namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}
bool g_quit = false;
bool g_awake = true;  // a game keeps the screen on while it runs

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

std::string Device::CheckURL(std::string_view url) {
    if (url.size() > 2048) return "longer than 2048 characters";
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return "no scheme";
    std::string scheme(url.substr(0, colon));
    // Lower-cases a copy, so HTTP in capitals passes too; the unsigned char cast matters because
    // tolower is undefined for negative values.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "scheme '" + scheme + "' is not http or https";
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Printable ASCII only: spaces, control and raw non-ASCII bytes must be %-encoded.
        if (u <= 0x20 || u >= 0x7f) return "contains a space, a control character or a non-ASCII byte";
        if (c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
            return std::string("contains '") + c + "'";
    }
    std::string_view rest = url.substr(colon + 3);
    // Without a path, query or fragment, end is npos and substr keeps the whole rest. A rest of
    // host:8080/x gives the authority host:8080, the host "host" and the port 8080.
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return "carries a user name";
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty()) return "no host";
    for (char c : host)
        if (!IsHostChar(c)) return "bad host";
    if (host.front() == '.' || host.front() == '-') return "bad host";
    std::size_t portAt = authority.find(':');
    if (portAt != std::string_view::npos) {
        std::string_view port = authority.substr(portAt + 1);
        // A colon needs one to five digits after it, so "host:" is refused.
        if (port.empty() || port.size() > 5) return "bad port";
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return "bad port";
    }
    return {};
}

bool Device::OpenURL(std::string_view url) {
    std::string why = CheckURL(url);
    if (!why.empty()) {
        Log::Warn("OpenURL refused: {} ({})", url, why);
        return false;
    }
    std::string u(url);
    // The replacement's answer is returned as it is, with no log line.
    if (Opener()) return Opener()(u);
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Warn("OpenURL {}: {}", u, SDL_GetError());
        return false;
    }
    Log::Info("OpenURL {}", u);
    return true;
}

void Device::SetURLOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

void Device::Quit() {
    // Set even when no Engine exists. It stays set, ending any later GameLoop::Run at once, until
    // ResetQuit clears it.
    g_quit = true;
    if (Engine::Exists()) Engine::Current().quitRequested = true;
    Log::Info("quit requested");
}

bool Device::quitRequested() { return g_quit; }

void Device::ResetQuit() { g_quit = false; }

void Device::SetOffline(bool offline) {
    internetReachability = offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Device::SetKeepScreenAwake(bool awake) {
    g_awake = awake;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

bool Device::keepScreenAwake() { return g_awake; }

}  // namespace haulage

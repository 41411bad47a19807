/*
 * Passes the settings of the outside services on to the libraries that hold them; only the
 * crash-test switch is stored here. UseDataFolder sets the default log paths, then lets LoadFile
 * apply services.json key by key. A later call overwrites an earlier one, so call order decides
 * which source wins. Shutdown drains the callback threads before closing the files, and Reset
 * builds on it.
 */
#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "packages/analytics/EventLog.h"
#include "packages/cloud/CloudApp.h"
#include "packages/cloud/CloudMessaging.h"
#include "packages/cloud/CrashReporter.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace haulage {

namespace fs = std::filesystem;

namespace {
bool forcedCrashTest = false;
}  // namespace

bool ServiceSettings::UseDataFolder(const fs::path& folder) {
    // The defaults go in first so that "eventsFile" and "crashLog" in the settings file can
    // replace them.
    SetEventsPath(folder / "events.jsonl");
    SetCrashLogPath(folder / "crashes.jsonl");
    fs::path file = folder / "services.json";
    std::error_code ec;
    // No settings file counts as success. With the error_code overload a failed lookup also reads
    // as absent instead of throwing.
    if (!fs::exists(file, ec)) return true;
    return LoadFile(file);
}

bool ServiceSettings::LoadFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("services: cannot read '{}'", file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
    // check below catches it along with a top-level array.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        Log::Error("services: '{}' is not a JSON object; the service settings stay as they were", file.string());
        return false;
    }
    bool ok = true;
    // Fails the overall result but lets the loop go on, so a bad value costs only its own key.
    auto bad = [&](const std::string& key, const char* want) {
        Log::Error("services: '{}': \"{}\" must be {}; ignored", file.string(), key, want);
        ok = false;
    };
    AdSettings& ads = AdNetwork::Settings();
    for (auto& [key, value] : j.items()) {
        if (key == "networkReachable" || key == "advertsAvailable" || key == "cloudServicesAvailable" ||
            key == "forcedCrashTest") {
            if (!value.is_boolean()) {
                bad(key, "true or false");
                continue;
            }
            bool b = value.get<bool>();
            if (key == "networkReachable") ads.networkReachable = b;
            else if (key == "advertsAvailable") ads.advertsAvailable = b;
            else if (key == "forcedCrashTest") forcedCrashTest = b;
            else CloudApp::SetPlatformServicesAvailable(b);
        } else if (key == "rewardedAdSeconds" || key == "interstitialAdSeconds") {
            // Both bounds are inclusive: 600 passes, while 600.5 is refused and the earlier
            // duration stays.
            if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 600.0) {
                bad(key, "a number of seconds from 0 to 600");
                continue;
            }
            (key == "rewardedAdSeconds" ? ads.rewardedSeconds : ads.interstitialSeconds) = value.get<float>();
        } else if (key == "eventsFile" || key == "crashLog") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                bad(key, "a file name");
                continue;
            }
            fs::path p = value.get<std::string>();
            // Resolved against the settings file's folder, not the working directory:
            // "logs/e.jsonl" in data/services.json becomes data/logs/e.jsonl.
            if (p.is_relative()) p = file.parent_path() / p;
            if (key == "eventsFile") SetEventsPath(p);
            else SetCrashLogPath(p);
        } else {
            // Only a warning: an unknown key leaves the result true.
            Log::Warn("services: '{}': unknown key \"{}\" ignored", file.string(), key);
        }
    }
    return ok;
}

void ServiceSettings::SetOffline(bool offline) { AdNetwork::Settings().networkReachable = !offline; }
void ServiceSettings::SetNoAds(bool noAds) { AdNetwork::Settings().advertsAvailable = !noAds; }
void ServiceSettings::SetCloudServicesAvailable(bool available) { CloudApp::SetPlatformServicesAvailable(available); }
void ServiceSettings::SetEventsPath(const fs::path& path) { EventLog::Open(path); }
void ServiceSettings::SetCrashLogPath(const fs::path& path) { CrashReporter::SetLogFile(path); }
void ServiceSettings::SetAdViewer(AdViewer viewer) { AdNetwork::Settings().viewer = viewer; }
void ServiceSettings::SetForcedCrashTest(bool on) { forcedCrashTest = on; }
bool ServiceSettings::ForcedCrashTest() { return forcedCrashTest; }

void ServiceSettings::Shutdown() {
    // Callbacks already queued finish before the logs close, so what they record can still reach
    // the files.
    AdNetwork::WaitIdle();
    CloudApp::WaitIdle();
    EventLog::Close();
    CrashReporter::Close();
}

void ServiceSettings::Reset() {
    // Comes first so that no queued callback runs after the state below is cleared.
    Shutdown();
    AdNetwork::Reset();
    forcedCrashTest = false;
    CloudApp::Reset();
    CloudMessaging::Reset();
    EventLog::ClearEvents();
    CrashReporter::ClearReports();
}

}  // namespace haulage

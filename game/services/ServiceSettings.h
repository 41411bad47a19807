#pragma once
// The settings of the outside services (adverts, analytics, cloud, crash reports), from
// a small file in the data folder and from the command line. Call on the main thread,
// before the first scene:
//
//   ServiceSettings::UseDataFolder(DefaultDataDir());  // reads services.json there, if any
//   if (o.offline) ServiceSettings::SetOffline(true);          // --offline
//   if (o.noAds) ServiceSettings::SetNoAds(true);              // --no-ads
//   if (o.events) ServiceSettings::SetEventsPath(*o.events);   // --events PATH
//   if (botRun) ServiceSettings::SetAdViewer(o.watchAds ? AdViewer::BotWatches : AdViewer::BotDeclines);
//   ...
//   ServiceSettings::Shutdown();  // at exit: files closed
//
// The command line wins over the file because it is applied after it.
//
// services.json (every key optional):
//   { "networkReachable": true, "advertsAvailable": true, "cloudServicesAvailable": true,
//     "rewardedAdSeconds": 5, "interstitialAdSeconds": 5,
//     "eventsFile": "events.jsonl", "crashLog": "crashes.jsonl", "forcedCrashTest": false }
// "forcedCrashTest" switches on the splash's crash-report exercise (a non-fatal report on
// its first frame and every 61 frames after): off unless asked for, so that players'
// crash logs hold their own crashes.
// Relative file names are taken inside the data folder.
#include "packages/ads/AdNetwork.h"

#include <filesystem>

namespace haulage {

class ServiceSettings {
public:
    // Points the service files into `folder` (events.jsonl, crashes.jsonl), then applies
    // folder/services.json if it exists. False when that
    // file is damaged: the error names the file and the key, and the other keys still apply.
    static bool UseDataFolder(const std::filesystem::path& folder);
    // Applies one settings file (paths in it are relative to its folder).
    static bool LoadFile(const std::filesystem::path& file);

    static void SetOffline(bool offline);
    static void SetNoAds(bool noAds);
    static void SetCloudServicesAvailable(bool available);
    static void SetEventsPath(const std::filesystem::path& path);
    static void SetCrashLogPath(const std::filesystem::path& path);
    static void SetAdViewer(AdViewer viewer);
    static void SetForcedCrashTest(bool on);
    static bool ForcedCrashTest();

    // Closes the files; settings stay.
    static void Shutdown();
    // Every service back to its defaults, no files (tests).
    static void Reset();
};

}  // namespace haulage

#pragma once
// The analytics service as the game sees it.
//
//   AnalyticsService::LogProgression(ProgressionStatus::Start, "Main Menu Started");
//   AnalyticsService::LogNamedEvent("Main_Menu_Started");
//   // or both at once, from the catalogue of the game's events:
//   AnalyticsService::Send(ProgressionStatus::Complete, GameEventNames::LevelCompleted(EventMode::City, 3));
#include "game/services/GameEventNames.h"
#include "packages/analytics/EventLog.h"

#include <string_view>

namespace haulage {

class AnalyticsService {
public:
    // At each menu start, before that start's first progression event.
    static void StartProgressionAnalytics();
    static void LogProgression(ProgressionStatus status, std::string_view name);
    static void LogNamedEvent(std::string_view name);
    // The progression event, then the named one.
    static void Send(ProgressionStatus status, const GameEventName& event);
};

}  // namespace haulage

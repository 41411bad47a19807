/*
 * Appends the game's events to EventLog as session, progression or named entries; named ones carry
 * no status, so Send writes one event twice, in two forms.
 */
#include "game/services/AnalyticsService.h"

namespace haulage {

void AnalyticsService::StartProgressionAnalytics() { EventLog::Append("session", ProgressionStatus::Start, ""); }

void AnalyticsService::LogProgression(ProgressionStatus status, std::string_view name) {
    EventLog::Append("progression", status, name);
}

void AnalyticsService::LogNamedEvent(std::string_view name) { EventLog::Append("named", std::nullopt, name); }

void AnalyticsService::Send(ProgressionStatus status, const GameEventName& event) {
    LogProgression(status, event.progression);
    LogNamedEvent(event.named);
}

}  // namespace haulage

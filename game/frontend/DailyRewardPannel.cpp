/*
 * Pays the daily coins when the calendar moves on and redraws the panel. Awake hooks OnDayChanged
 * to the calendar; that handler compares the stored claim date with Today, pays at most once per
 * date, then calls Refresh. Refresh reads the same stored date, so the button and the payout
 * follow one rule.
 */
#include "game/frontend/DailyRewardPannel.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/dailyreward/DailyReward.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace haulage {

std::string DailyRewardPannel::Today() {
    if (today) return today();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Ten characters of date and the terminator fit; the text must keep one format because dates
    // are compared as strings.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void DailyRewardPannel::Awake() {
    if (!calendar) return;
    calendar->onDayChanged = [self = Ref<DailyRewardPannel>(this)](int reached) {
        if (self) self->OnDayChanged(reached);
    };
}

void DailyRewardPannel::Refresh() {
    // Without a calendar the panel shows day 1, with no day ticked.
    const int d = calendar ? calendar->day() : 1;
    for (std::size_t i = 0; i < dayHighlights.size(); ++i)
        if (dayHighlights[i]) dayHighlights[i]->SetActive(static_cast<int>(i) + 1 == d);
    for (std::size_t i = 0; i < dayTicks.size(); ++i)
        if (dayTicks[i]) dayTicks[i]->SetActive(static_cast<int>(i) + 1 < d);
    if (claimButton) {
        // A claimed day says when the next one comes, rather than offering a press that does nothing.
        claimButton->interactable = ProfileStore::GetString(kClaimDateKey) != Today();
        if (Text* label = claimButton->GetComponentInChildren<Text>())
            label->text = claimButton->interactable ? "CLAIM" : "TOMORROW";
    }
}

void DailyRewardPannel::OnDayChanged(int reached) {
    // The calendar has moved on to `reached`: the day before it is the one just claimed.
    const int cycle = std::max(1, calendar ? calendar->daysInCycle : 7);
    // Steps back one day with wrap-around: in a cycle of 7, reached 3 gives 2, and reached 1 gives
    // 7.
    const int claimed = (reached + cycle - 2) % cycle + 1;
    if (ProfileStore::GetString(kClaimDateKey) != Today()) {
        ProfileStore::SetString(kClaimDateKey, Today());
        if (claimed <= static_cast<int>(dayCoins.size()) && MainMenuHandler::instance)
            MainMenuHandler::instance->AddCoins(dayCoins[static_cast<std::size_t>(claimed - 1)]);
    } else {
        Log::Info("daily reward: already claimed today");
    }
    // Runs after the date is stored, so the button turns to TOMORROW at once.
    Refresh();
}

}  // namespace haulage

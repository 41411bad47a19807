#pragma once
// The game's analytics events. Each is sent twice: as a progression event under its
// spaced name and as a named event under its underscored name
// (AnalyticsService::Send). n is the level number counted from 1.
#include <string>

namespace haulage {

enum class EventMode { City, Jungle, Snow, Dessert, Drift, Parking };

struct GameEventName {
    std::string progression;
    std::string named;
};

namespace GameEventNames {
GameEventName MainMenuStarted();
GameEventName CarSelection();
GameEventName ModeSelection();
GameEventName ModeSelected(EventMode mode);        // "City Mode Selected"
GameEventName LevelChosen(EventMode mode, int n);  // "City ModeLevel3", "City_Mode_Level_3_Selected"
GameEventName LevelStarted(EventMode mode, int n); // "City Mode Level3Started", "City_Mode_Level_3_Started"
GameEventName LevelCompleted(EventMode mode, int n);
GameEventName LevelFailed(EventMode mode, int n);
const char* ModeWord(EventMode mode);              // "City", ..., "Dessert", "Drift", "Parking"
}  // namespace GameEventNames

}  // namespace haulage

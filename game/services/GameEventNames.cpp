/*
 * Builds the pair of names under which an analytics event is sent, a spaced one and an underscored
 * one, from a mode word and a level number. Started, completed and failed events share the Level
 * helper, while LevelChosen has its own pattern.
 */
#include "game/services/GameEventNames.h"

namespace haulage::GameEventNames {

const char* ModeWord(EventMode mode) {
    switch (mode) {
        case EventMode::City: return "City";
        case EventMode::Jungle: return "Jungle";
        case EventMode::Snow: return "Snow";
        case EventMode::Dessert: return "Dessert";
        case EventMode::Drift: return "Drift";
        case EventMode::Parking: return "Parking";
    }
    // Reached only when mode holds a value outside the enumerators, for instance after a cast from
    // an integer.
    return "?";
}

namespace {
// With Snow, 3 and "Failed" this gives "Snow Mode Level3Failed" and "Snow_Mode_Level_3_Failed";
// the spaced form puts nothing around the number.
GameEventName Level(EventMode mode, int n, const char* outcome) {
    std::string m = ModeWord(mode), num = std::to_string(n);
    return {m + " Mode Level" + num + outcome, m + "_Mode_Level_" + num + "_" + outcome};
}
}  // namespace

GameEventName MainMenuStarted() { return {"Main Menu Started", "Main_Menu_Started"}; }
GameEventName CarSelection() { return {"Car Selection", "Car_Selection"}; }
GameEventName ModeSelection() { return {"Mode Selection", "Mode_Selection"}; }

GameEventName ModeSelected(EventMode mode) {
    std::string m = ModeWord(mode);
    return {m + " Mode Selected", m + "_Mode_Selected"};
}

GameEventName LevelChosen(EventMode mode, int n) {
    std::string m = ModeWord(mode), num = std::to_string(n);
    // The spaced name reads "ModeLevel" in one word, unlike the "Mode Level" that the helper above
    // produces, so the two patterns cannot be merged without changing event names.
    return {m + " ModeLevel" + num, m + "_Mode_Level_" + num + "_Selected"};
}

GameEventName LevelStarted(EventMode mode, int n) { return Level(mode, n, "Started"); }
GameEventName LevelCompleted(EventMode mode, int n) { return Level(mode, n, "Completed"); }
GameEventName LevelFailed(EventMode mode, int n) { return Level(mode, n, "Failed"); }

}  // namespace haulage::GameEventNames

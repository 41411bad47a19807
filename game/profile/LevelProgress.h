#pragma once
// Level progress and the mode chain: the one rule by which a won level unlocks the next,
// shared by the career and drift scenes and read by the menu's level list.
//
// Mode numbers of the play selection: 1 City, 2 Jungle, 3 Snow, 4 Dessert, 5 Offroad,
// 6 Drift. Level indices are 0-based; the player sees index + 1.
#include <string_view>

namespace haulage {

class LevelProgress {
public:
    static constexpr int levelsPerMode = 10;
    static constexpr int lastLevelIndex = levelsPerMode - 1;

    enum ModeNumber : int { City = 1, Jungle = 2, Snow = 3, Dessert = 4, Offroad = 5, Drift = 6 };

    // The level after index n: n + 1, or 0 after the tenth level.
    static int NextLevelIndex(int completedIndex);
    // What a progress key holds after `nextIndex` was unlocked: the key only moves when the
    // next index is at least what it holds, so it never falls (and stays at 9 once reached).
    static int StoredAfterUnlock(int stored, int nextIndex);
    // Applies StoredAfterUnlock to `key` in the profile (a write only when the rule allows).
    static void Unlock(std::string_view key, int nextIndex);

    // The progress key of a mode number: "CityLevels" ... "DessertLevels", "DriftLevels";
    // empty for Offroad and unknown numbers, which have none.
    static std::string_view KeyOfMode(int selectedMode);
    // The career mode after a mode's tenth level: City, Jungle, Snow, Dessert, City again.
    // Other numbers are returned unchanged.
    static int NextCareerMode(int selectedMode);

    struct Selection {
        int mode;
        int level;
        bool operator==(const Selection&) const = default;
    };
    // The play selection after winning `won`: the next level of the same mode, or after the
    // tenth level the first level of the next career mode (drift stays drift).
    static Selection NextSelection(Selection won);
    // Whether level `index` of a mode is open, given the mode's stored progress.
    static bool IsOpen(int index, int storedProgress) { return index <= storedProgress; }
};

}  // namespace haulage

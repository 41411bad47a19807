#include "game/profile/LevelProgress.h"

#include "engine/store/ProfileStore.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

int LevelProgress::NextLevelIndex(int completedIndex) {
    return completedIndex < lastLevelIndex ? completedIndex + 1 : 0;
}

int LevelProgress::StoredAfterUnlock(int stored, int nextIndex) {
    return nextIndex >= stored ? nextIndex : stored;
}

void LevelProgress::Unlock(std::string_view key, int nextIndex) {
    if (key.empty()) return;
    if (nextIndex >= ProfileStore::GetInt(key)) ProfileStore::SetInt(key, nextIndex);
}

std::string_view LevelProgress::KeyOfMode(int selectedMode) {
    switch (selectedMode) {
        case City: return ProfileKeys::CityLevels;
        case Jungle: return ProfileKeys::JungleLevels;
        case Snow: return ProfileKeys::SnowLevels;
        case Dessert: return ProfileKeys::DessertLevels;
        case Drift: return ProfileKeys::DriftLevels;
        default: return {};
    }
}

int LevelProgress::NextCareerMode(int selectedMode) {
    switch (selectedMode) {
        case City: return Jungle;
        case Jungle: return Snow;
        case Snow: return Dessert;
        case Dessert: return City;
        default: return selectedMode;
    }
}

LevelProgress::Selection LevelProgress::NextSelection(Selection won) {
    int next = NextLevelIndex(won.level);
    if (next != 0) return {won.mode, next};
    // After the tenth level the career moves on to the next mode; the drift races and any
    // other mode begin again at their own first level. The chain ignores the mode locks.
    return {NextCareerMode(won.mode), 0};
}

}  // namespace haulage

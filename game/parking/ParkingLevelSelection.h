#pragma once
// The list of parking courses that the menu's parking card opens: courses are open up to
// one past the number already won ("ParkingLevels"), and the truck is any owned one.
// A pressed open course starts it in the parking scene with the chosen truck.
#include "engine/core/Core.h"

#include <functional>
#include <string>
#include <vector>

namespace haulage {

class Button;

class ParkingLevelSelection : public Component {
public:
    std::vector<Ref<Button>> all_LevelBtns;     // course index i
    std::vector<Ref<GameObject>> allLevelsLock; // lock marker of course index i
    std::vector<Ref<Button>> all_TruckBtns;     // truck index t
    std::vector<Ref<GameObject>> allTrucksLock; // lock marker of truck t
    std::vector<Ref<GameObject>> allTrucksSelected;  // highlight of the chosen truck

    // Set in the scene: why course index `level` cannot be played, empty when it can.
    std::function<std::string(int level)> courseProblem;

    static constexpr int courseCount = 10;
    static constexpr int parkingSceneIndex = 4;
    static constexpr int menuSceneIndex = 1;

    // Whether course index `level` is open with `won` courses won.
    static bool IsOpen(int level, int won) { return level >= 0 && level < courseCount && level <= won; }
    static bool IsTruckOwned(int truck);

    void Start() override;
    void LevelBtns_AtStart();
    void LevelBtnPress(int level);
    void TruckBtnPress(int truck);
    void BackBtnPress();

private:
    void ShowChosenTruck();
};

}  // namespace haulage

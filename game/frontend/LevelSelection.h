#pragma once
// The level panel's list: ten level buttons of the chosen mode, the newest open one
// pre-selected, and the mode tabs of the career modes.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class ModeSelection;

class LevelSelection : public Component {
public:
    std::vector<Ref<GameObject>> all_LevelBtns;    // index = level; second child is the lock marker
    std::vector<Ref<GameObject>> all_HoverParent;  // selection markers, one per level
    std::vector<Ref<GameObject>> allModes_RedIcon;  // tabs: City, Jungle, Snow, Dessert
    std::vector<Ref<GameObject>> modeBigIcons;      // City, Jungle, Snow, Dessert, Drift
    Ref<GameObject> modeScroll, countryScroll;
    std::vector<Ref<GameObject>> allCountry_RedIcon;  // world, Brazil, India, Pakistan
    // The mode panel's locks, whose notice a locked tab shows.
    Ref<ModeSelection> modeSelection;

    void Start() override { LevelBtns_AtStart(); }

    void LevelBtns_AtStart();
    void LevelBtnPress(int index);
    // A career mode tab; a tab of a mode still locked ("SnowMode", "DessertMode") shows the
    // mode's lock notice instead.
    void ModeLevelBtnPress(int modeIndex);
    // City shows the country strip (and plays the chosen country's radio), other modes the tabs.
    void CheckCountryOrModeSide();
    // Country 0 world, 1 Brazil, 2 India, 3 Pakistan; other values do nothing.
    void CountryLevelBtnPress(int modeIndex);
};

}  // namespace haulage

// The first-start profile: written once per installation, the marker last, so that a first
// start cut short is redone whole at the next start.
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

#include <array>

namespace haulage {

namespace {
using K = ProfileKeys;

// Engine, suspension, brake, handling of each truck at first start.
constexpr std::array<std::array<int, 4>, K::truckCount> kStartUpgrades{{
    {1, 2, 1, 1},
    {2, 1, 1, 1},
    {1, 1, 2, 2},
    {2, 1, 1, 2},
    {2, 2, 1, 2},
}};
}  // namespace

void MainMenuHandler::IsGameStartedFirstTime() {
    // The key's presence decides, not its value: a stored 0 would also count as started.
    if (ProfileStore::HasKey(K::IsGameStartedFirstTime)) return;
    Log::Info("first start: writing the default profile");

    ProfileStore::SetInt(K::Coins, 1000);
    // Only truck 0 starts unlocked. The others get an explicit 0 rather than a missing key.
    for (int t = 0; t < K::truckCount; ++t) ProfileStore::SetInt(K::Indexed(K::UnlockTruck, t), t == 0 ? 1 : 0);
    ProfileStore::SetString(K::PlayerName, K::defaultPlayerName);
    ProfileStore::SetString(K::CompanyName, K::defaultCompanyName);

    ProfileStore::SetInt(K::CityMode, 1);
    ProfileStore::SetInt(K::JungleMode, 1);
    ProfileStore::SetInt(K::DriftMode, 1);
    // With 0 stored here, the Snow and Dessert buttons open their lock panels instead of the level
    // list.
    ProfileStore::SetInt(K::SnowMode, 0);
    ProfileStore::SetInt(K::DessertMode, 0);
    ProfileStore::SetInt(K::ParkingMode, 1);
    ProfileStore::SetInt(K::OffroadMode, 1);

    // Progress counts from 0. With 0 stored, LevelsLockingUnlocking marks the first level as
    // available and shows every lock from lock 0 on, which covers the second level.
    for (std::string_view key : {K::CityLevels, K::JungleLevels, K::DriftLevels, K::SnowLevels, K::DessertLevels,
                                 K::ParkingLevels, K::OffroadLevels})
        ProfileStore::SetInt(key, 0);

    UpgradeValuesAtStart();

    ProfileStore::SetInt(K::TotalKM, 0);
    ProfileStore::SetInt(K::TotalTrafficPoints, 0);
    // Achievements are numbered 1 to achievementCount inclusive, unlike trucks and look items,
    // which start at 0.
    for (int n = 1; n <= K::achievementCount; ++n) ProfileStore::SetInt(K::AchievementCompleted(n), 0);

    ProfileStore::SetInt(K::Music, 1);
    ProfileStore::SetInt(K::Sound, 1);
    ProfileStore::SetInt(K::Controls, 0);

    ProfileStore::SetInt(K::DriverAvatar, 0);
    ProfileStore::SetInt(K::CompanyLogo, 0);

    // Item 0 is also the one TruckCustomizationSaveData marks as owned in each look category, so
    // the starting choice and the starting ownership agree.
    for (std::string_view key : {K::SelectedTexture, K::SelectedRim, K::SelectedFront, K::SelectedProp, K::SelectedTop})
        ProfileStore::SetInt(key, 0);

    TruckCustomizationSaveData();

    // A new default belongs above this line. Installations that already hold the marker return at
    // the top and do not receive it, so code reading a newer key has to cope with its absence.
    ProfileStore::SetInt(K::IsGameStartedFirstTime, 1);
}

void MainMenuHandler::UpgradeValuesAtStart() {
    // Writes the levels outright, without looking at what is stored, so a call on a used profile
    // would reset bought upgrades. Truck 3, for example, gets engine 2, suspension 1, brake 1 and
    // handling 2. The column order of the table must match the four writes.
    for (int t = 0; t < K::truckCount; ++t) {
        const auto& levels = kStartUpgrades[t];
        ProfileStore::SetInt(K::Indexed(K::EngineLvl, t), levels[0]);
        ProfileStore::SetInt(K::Indexed(K::SuspensionLvl, t), levels[1]);
        ProfileStore::SetInt(K::Indexed(K::BrakeLvl, t), levels[2]);
        ProfileStore::SetInt(K::Indexed(K::HandlingLvl, t), levels[3]);
    }
}

void MainMenuHandler::TruckCustomizationSaveData() {
    // Every item unowned, then the first of each category owned.
    for (const auto& category : K::lookCategories) {
        // Also overwrites what is stored, so a call on a used profile would take back bought
        // items. Item 0 is written twice, first 0 and then 1, and the second write must stay last.
        for (int i = 0; i < category.itemCount; ++i) ProfileStore::SetInt(K::Indexed(category.lockPrefix, i), 0);
        ProfileStore::SetInt(K::Indexed(category.lockPrefix, 0), 1);
    }
}

}  // namespace haulage

#pragma once
// Every key of the saved profile, in one place. Indexed keys are a prefix followed by the
// index in decimal ("UnlockTruck" + 0 is "UnlockTruck0"): build them with Indexed().
#include <array>
#include <string>
#include <string_view>

namespace haulage {

struct ProfileKeys {
    // Written last by the first start: its presence means the defaults exist.
    static constexpr std::string_view IsGameStartedFirstTime = "IsGameStartedFirstTime";
    static constexpr std::string_view Coins = "Coins";

    // Trucks, index 0 to truckCount - 1.
    static constexpr int truckCount = 5;
    static constexpr std::string_view UnlockTruck = "UnlockTruck";
    static constexpr std::string_view EngineLvl = "EngineLvl";
    static constexpr std::string_view SuspensionLvl = "SuspensionLvl";
    static constexpr std::string_view BrakeLvl = "BrakeLvl";
    static constexpr std::string_view HandlingLvl = "HandlingLvl";

    // Driver and company.
    static constexpr std::string_view PlayerName = "PlayerName";
    static constexpr std::string_view CompanyName = "CompanyName";
    static constexpr std::string_view DriverAvatar = "DriverAvatar";
    static constexpr std::string_view CompanyLogo = "CompanyLogo";
    static constexpr std::string_view defaultPlayerName = "Player 01";
    static constexpr std::string_view defaultCompanyName = "Company 01";

    // Mode flags.
    static constexpr std::string_view CityMode = "CityMode";
    static constexpr std::string_view JungleMode = "JungleMode";
    static constexpr std::string_view DriftMode = "DriftMode";
    static constexpr std::string_view SnowMode = "SnowMode";
    static constexpr std::string_view DessertMode = "DessertMode";
    static constexpr std::string_view ParkingMode = "ParkingMode";
    static constexpr std::string_view OffroadMode = "OffroadMode";

    // Level progress: the index of the newest open level of a mode.
    static constexpr std::string_view CityLevels = "CityLevels";
    static constexpr std::string_view JungleLevels = "JungleLevels";
    static constexpr std::string_view DriftLevels = "DriftLevels";
    static constexpr std::string_view SnowLevels = "SnowLevels";
    static constexpr std::string_view DessertLevels = "DessertLevels";
    static constexpr std::string_view ParkingLevels = "ParkingLevels";
    static constexpr std::string_view OffroadLevels = "OffroadLevels";

    // Truck looks: the equipped item of each category and, per item, its ownership.
    static constexpr std::string_view SelectedTexture = "SelectedTexture";
    static constexpr std::string_view SelectedRim = "SelectedRim";
    static constexpr std::string_view SelectedFront = "SelectedFront";
    static constexpr std::string_view SelectedProp = "SelectedProp";
    static constexpr std::string_view SelectedTop = "SelectedTop";
    static constexpr std::string_view TextureLock = "TextureLock";
    static constexpr std::string_view RimLock = "RimLock";
    static constexpr std::string_view FrontLock = "FrontLock";
    static constexpr std::string_view PropLock = "PropLock";
    static constexpr std::string_view TopLock = "TopLock";
    struct LookCategory {
        std::string_view lockPrefix;
        int itemCount;
    };
    // In the order the first start writes them: paint, rims, fronts, props, tops.
    static constexpr std::array<LookCategory, 5> lookCategories{{
        {TextureLock, 6}, {RimLock, 10}, {FrontLock, 5}, {PropLock, 6}, {TopLock, 4}}};

    // Career statistics and achievements ("IsAch" + n + "Completed", n = 1 to 6).
    static constexpr std::string_view TotalKM = "TotalKM";
    static constexpr std::string_view TotalTrafficPoints = "TotalTrafficPoints";
    static constexpr int achievementCount = 6;

    // Settings.
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view Sound = "Sound";
    static constexpr std::string_view Controls = "Controls";

    // Drift keys: absent until the drift scene writes them.
    static constexpr std::string_view AudioActive = "AudioActive";
    static constexpr std::string_view MusicActive = "MusicActive";
    static constexpr std::string_view ControlMode = "ControlMode";
    static constexpr std::string_view Sensitivity = "Sensitivity";
    static constexpr std::string_view BestTime = "BestTime";
    static constexpr std::string_view LevelStar = "LevelStar";
    static constexpr std::string_view GameScore = "GameScore";
    static constexpr std::string_view CurrentLevelUnlocked = "CurrentLevelUnlocked";
    // Beside "BestTime" + scene and "LevelStar" + scene, which all ten drift tracks share:
    // each track's own best lap (float seconds) and best stars (int 0..3), + level index.
    static constexpr std::string_view DriftBestTime = "DriftBestTime";
    static constexpr std::string_view DriftLevelStar = "DriftLevelStar";

    // Written by the career scene's reset buttons; read by nothing.
    static constexpr std::string_view CityLevel = "CityLevel";
    static constexpr std::string_view JungleLevel = "JungleLevel";
    static constexpr std::string_view Mode = "Mode";

    static std::string Indexed(std::string_view prefix, int index) {
        std::string key(prefix);
        key += std::to_string(index);
        return key;
    }
    static std::string AchievementCompleted(int n) { return "IsAch" + std::to_string(n) + "Completed"; }
};

}  // namespace haulage

#pragma once
// The menu scene's controller: the chain of panels from the title to a level, the coin
// displays, the menu music and the small panels laid over the chain. Its static fields are
// the play selection: what the menu chose (mode, level, truck, radio, looks) and what a
// gameplay scene hands back; they live as long as the app and are never saved.
//
// One class, its operations split by concern:
//   MainMenuHandler.cpp            creation, start, every frame
//   MainMenuHandler_Profile.cpp    first-start profile
//   MainMenuHandler_Navigation.cpp panel chain, mode buttons, overlay panels, analytics
//   MainMenuHandler_Coins.cpp      coin displays, adding, deducting, coin offers
//   MainMenuHandler_Upgrades.cpp   performance bars and the upgrade panel
//   MainMenuHandler_Levels.cpp     level-list locks
//   MainMenuHandler_Account.cpp    driver and company start-up
#include "engine/core/Core.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Text;
class Image;
class Button;
class InputField;
class AudioSource;
class AudioClip;
class TruckCustomization;
class ModeSelection;
class LevelSelection;

class MainMenuHandler : public Component {
public:
    // --- Play selection (values at app launch) ------------------------------------------
    static inline Ref<MainMenuHandler> instance;
    static inline int selectedMode = 0;           // 1 City, 2 Jungle, 3 Snow, 4 Dessert, 5 Offroad, 6 Drift
    static inline int selectedLevel = 0;          // 0-based
    static inline int selectedGameplayTruck = 0;  // 0 to 4 from the garage; 5 inside career levels
    static inline bool isUpgrade = false;         // a gameplay scene asks to open on the upgrade panel
    static inline int selectedCountry = 0;        // radio: 0 world, 1 Brazil, 2 India, 3 Pakistan
    static inline int selectedTruckTexture = 0;
    static inline int selectedTruckRim = 0;
    static inline int selectedTruckFront = 0;
    static inline int selectedTruckProp = 0;
    static inline int selectedTruckTop = 0;
    static inline int selectedOffroadTexture = 0;  // Offroad terrain: 1 Jungle, 2 Snow, 3 Dessert
    // Puts every field above back to its value at app launch (a fresh process).
    static void ResetPlaySelection();

    // --- Scene references (set by the scene builder) ------------------------------------
    // The chain: one of these is shown at a time.
    Ref<GameObject> mainMenuPannel, garagePannel, modePannel, countryPannel, levelPannel;
    Ref<GameObject> loadingPannel;  // showing it starts the scene load
    Ref<GameObject> upgradePannel;
    // Laid over the chain.
    Ref<GameObject> settingPannel, achievementPannel, dailyRewardPannel, watchVideoPannel;
    std::vector<Ref<Text>> allCoinsText;              // every coin display
    std::vector<Ref<GameObject>> selectedMode_RedIcon;  // City, Jungle, Snow, Dessert tabs
    Ref<AudioSource> bgmMusic;
    std::shared_ptr<AudioClip> mainMusicClip;
    Ref<TruckCustomization> truckCustomizationScript;
    Ref<ModeSelection> modeSelectionScript;

    // Coin offers.
    Ref<GameObject> coinsAdRewardPannel;
    Ref<Text> coinsAdRewardText;
    Ref<AudioSource> upgradeSound;

    // Performance bars of the garage and the upgrade panel.
    int selectedTruckIndex = 0;
    std::vector<Ref<GameObject>> allTrucks;  // the garage's show trucks
    Ref<Image> engineSpecFiller, suspensionSpecFiller, brakeSpecFiller, handlingSpecFiller;
    float engineFinalValue = 0.0f, suspensionFinalValue = 0.0f, brakeFinalValue = 0.0f, handlingFinalValue = 0.0f;
    bool canSmoothLerp = false;
    static constexpr int maxUpgradeLevel = 5;
    static constexpr int upgradePricePerLevel = 500;  // the next level costs the current one times this
    Ref<Image> engineSliderFiller, suspensionSliderFiller, brakeSliderFiller, handlingSliderFiller;
    Ref<Text> engineLvlText, suspensionLvlText, brakeLvlText, handlingLvlText;
    Ref<Text> enginePrice, suspensionPrice, brakePrice, handlingPrice;
    Ref<Button> engineBtn, suspensionBtn, brakeBtn, handlingBtn;
    Ref<GameObject> engineMaxLvl, suspensionMaxLvl, brakeMaxLvl, handlingMaxLvl;
    Ref<AudioSource> upgradeUpLvlSound;
    std::vector<std::shared_ptr<AudioClip>> allUpgradingClips;  // engine, suspension, brake, handling
    // Tuning figures kept with the scene for the trucks' designers; nothing reads them.
    struct UpgradeDefaultValues {
        std::vector<float> speed, handling, suspension, brake;
    } upgradeDefValues;

    // Level list locks (the level panel).
    std::vector<Ref<GameObject>> allLevelsLock;    // entry i covers level index i + 1
    std::vector<Ref<GameObject>> allAvailable_Img;  // newest open level, one per level
    // Lock overlays of the mode cards and of the level panel's tabs.
    Ref<GameObject> jungleModeLock, jungleModeLevelLock, snowModeLevelLock, dessertModeLock, dessertModeLevelLock;

    // Country radio of the City levels: 0 world, 1 Brazil, 2 India, 3 Pakistan.
    std::vector<Ref<GameObject>> hover_Countries;
    std::vector<std::shared_ptr<AudioClip>> worldBGM, brazilBGM, indiaBGM, pakistanBGM;
    std::shared_ptr<AudioClip> radioBGM;

    // Driver and company.
    Ref<GameObject> createAccountPannel, playerProfilePannel, companyProfilePannel;
    Ref<InputField> driverInputField, companyInputField;
    static constexpr int nameCharacterLimit = 20;

    // --- Steps run by the engine ----------------------------------------------------------
    void Awake() override;   // creation
    void Start() override;   // menu start
    void Update() override;  // every frame

    // --- First-start profile -----------------------------------------------------------------
    void IsGameStartedFirstTime();
    void UpgradeValuesAtStart();
    void TruckCustomizationSaveData();

    // --- Buttons of the chain ----------------------------------------------------------------
    void MainMenuNextBtn();
    void MainMenuBackBtn();
    void GarageNextBtn();
    void GarageBackBtn();
    void ModeNextBtn();
    void ModeBackBtn();
    void ModeDescription();
    void CityModeBtnPress();
    void JungleModeBtnPress();
    void SnowModeBtnPress();
    void DessertModeBtnPress();
    void DriftModeBtnPress();
    void OffroadModeBtnPress(int selectedTexture);
    // The parking courses: the next course not yet won, in the parking scene.
    void ParkingModeBtnPress();
    static constexpr int parkingBuildIndex = 4;
    void CountryNextBtn();
    void CountryBackBtn();
    void LevelBackBtn();
    void LevelNextBtn();

    // --- Overlay panels ------------------------------------------------------------------------
    void SettingBtnPress();
    void SettingBtnBack();
    void WatchVideoBtnPress();
    void WatchVideoNoPress();
    void WatchVideoYesPress();
    void AchivementBtnPress();
    void AchivementBtnBack();
    void DailyRewardBtnPress();
    void AchievementBtnPressNew();
    void IncreaseDailyRewardDay();

    // --- Coins -----------------------------------------------------------------------------------
    void UpdateAllCoinsText(int coins);
    void AddCoins(int coinsToAdd);
    void DeductCoins(int coinsToDeduct);
    void CoinsReward_500();
    void CoinsPlusBtnPress();
    void coinsPlusBackBtn();
    void coinsWatchAdBtnPress();
    void GetRewardCoins();

    // --- Mode tabs and level locks ---------------------------------------------------------------
    void SelectedModeUIAtStart();
    void LevelsLockingUnlocking();
    void CheckModeLockUnlockAtStart();
    void OnCountrySelect(int index);

    // --- Performance bars and upgrade panel ------------------------------------------------------
    void SliderSmoothLerp();
    void ArrowPressCall();
    int CurrentActiveTruckIndex();
    void UpgradeBtnPress();
    void UpgradeBtnBack();
    void UpgradeValuesRespectiveTruck();
    void EngineUpgrade();
    void SuspensionUpgrade();
    void BrakeUpgrade();
    void HandlingUpgrade();
    void CheckForMaxLevel(int nowEngineLvl, int nowsuspensionLvl, int nowbrakeLvl, int nowhandlingLvl);
    // 1 when the coins were taken, 0 when the player has too few.
    int DeductCoinsUpgradePannel(int coinsToDeduct);
    void PriceIncrementerForUpgrades(Text* priceText, int currentLvl);
    void CheckSmoothLerpToFalse();

    // --- Driver and company ----------------------------------------------------------------------------
    void DriverAndCompanyName();
    void CompanyDataAtStart();
    // Stores both names as typed; an empty one, or one of blanks only, stores the default.
    void CreateAccountBtn();
    void PlayerProfileBtnpress();
    void CompanyProfileBtnPress();
    void OpenCompanyPannelBtn();

private:
    // One row of the upgrade panel; part 0 engine, 1 suspension, 2 brake, 3 handling.
    struct UpgradeRow {
        std::string_view key;
        Image* slider;
        Text* lvlText;
        Text* price;
        Button* btn;
        GameObject* maxLvl;
        float* finalValue;
    };
    UpgradeRow Row(int part);
    void UpgradePart(int part);
    void OpenLevelPannel(int mode, int offroadTexture = 0);
    void RewardCoinsStep();
    static void PostRewardStep(Ref<MainMenuHandler> menu);
};

}  // namespace haulage

/*
 * Sets up the menu scene and its play selection. Awake registers the instance and runs the
 * first-start step; Start sets the defaults, applies the stored coins and sound settings and opens
 * the upgrade panel if isUpgrade was set. Update moves the performance bars.
 */
#include "game/frontend/MainMenuHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MenuServices.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AnalyticsService.h"

namespace haulage {

// Clears instance too, so the next Awake can register itself.
void MainMenuHandler::ResetPlaySelection() {
    instance = nullptr;
    selectedMode = 0;
    selectedLevel = 0;
    selectedGameplayTruck = 0;
    isUpgrade = false;
    selectedCountry = 0;
    selectedTruckTexture = selectedTruckRim = selectedTruckFront = selectedTruckProp = selectedTruckTop = 0;
    selectedOffroadTexture = 0;
}

void MainMenuHandler::Awake() {
    if (!instance) instance = this;
    IsGameStartedFirstTime();
    // These replace the launch zeros: level index 1 and country 3, Pakistan.
    selectedLevel = 1;
    selectedCountry = 3;
}

void MainMenuHandler::Start() {
    selectedMode = 1;
    canSmoothLerp = false;
    selectedTruckTexture = selectedTruckRim = selectedTruckFront = selectedTruckProp = selectedTruckTop = 0;
    selectedOffroadTexture = 1;

    DriverAndCompanyName();
    CompanyDataAtStart();

    UpdateAllCoinsText(ProfileStore::GetInt(ProfileKeys::Coins));

    if (bgmMusic) bgmMusic->SetEnabled(ProfileStore::GetInt(ProfileKeys::Music) == 1);
    if (ProfileStore::GetInt(ProfileKeys::Sound) == 1) {
        AudioListener::volume = 1.0f;
    } else {
        // Sound off silences everything but the music, which follows "Music" alone.
        AudioListener::volume = 0.0f;
        if (bgmMusic) bgmMusic->ignoreListenerVolume = true;
    }

    MenuServices::KeepScreenOn();

    if (isUpgrade) {
        if (mainMenuPannel) mainMenuPannel->SetActive(false);
        if (garagePannel) garagePannel->SetActive(true);
        if (upgradePannel) upgradePannel->SetActive(true);
        UpgradeBtnPress();
        // Cleared once used, so a later menu start skips this branch unless a scene asks again.
        isUpgrade = false;
    }

    AnalyticsService::StartProgressionAnalytics();
    AnalyticsService::Send(ProgressionStatus::Start, GameEventNames::MainMenuStarted());
}

void MainMenuHandler::Update() { SliderSmoothLerp(); }

}  // namespace haulage

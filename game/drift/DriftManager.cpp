// Set-up, start, the frame (boost drain, progress) and the boost.
#include "game/drift/DriftManager.h"

#include "game/drift/AIVehicleDrift.h"
#include "game/drift/MyCameraRotation.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"
#include "game/services/AnalyticsService.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RaceProgressTracker.h"

#include <fmt/format.h>

namespace haulage {

namespace {
constexpr float kBoostPower = 100.0f;
constexpr float kBoostStiffness = 3.0f;
// Takes null, so scene references may stay unset.
void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// The first controller to wake keeps the instance pointer. Every level root is hidden before the
// chosen one is shown, so at most one stays visible; an index outside the list leaves them all
// hidden.
void DriftManager::Awake() {
    if (!instance) instance = this;
    SetShown(racingMapEnvironment.get(), true);
    currentDriftLevel = MainMenuHandler::selectedLevel;
    for (auto& l : driftLevels) SetShown(l.get(), false);
    if (currentDriftLevel >= 0 && currentDriftLevel < static_cast<int>(driftLevels.size()))
        SetShown(driftLevels[static_cast<std::size_t>(currentDriftLevel)].get(), true);
}

// Clears the pointer only if it is this object's own, so destroying a second controller leaves the
// live one registered.
void DriftManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DriftManager::Start() {
    camIndex = 0;
    // The first view is the one shown (the others woke with the scene and wait hidden).
    for (std::size_t i = 0; i < playerCamera.size(); ++i) SetShown(playerCamera[i].get(), i == 0);
    isNitroBoosterBtnPress = false;
    // A negative level becomes 0, since the unsigned cast would otherwise make it a huge index.
    // Each list below is checked against its own length, and one that is too short leaves its
    // setting as it was.
    const auto level = static_cast<std::size_t>(std::max(0, currentDriftLevel));
    if (RaceManager* r = race.get()) {
        if (level < pathContainerRace.size()) r->SetPathContainer(pathContainerRace[level].get());
        if (level < spawnContainerRace.size()) r->SetSpawnContainer(spawnContainerRace[level].get());
    }
    if (level < totalLevelSaveProgress.size()) totalLevelProgressValue = totalLevelSaveProgress[level];
    if (MainMenuHandler::selectedMode == LevelProgress::Drift)
        AnalyticsService::Send(ProgressionStatus::Start,
                               GameEventNames::LevelStarted(EventMode::Drift, MainMenuHandler::selectedLevel + 1));
}

// Null until RacersPlaced has handed over the truck, so callers must test the result.
VehicleControlDrift* DriftManager::PlayerVehicle() const {
    GameObject* p = currentPlayerTruck.get();
    return p ? p->GetComponent<VehicleControlDrift>() : nullptr;
}

void DriftManager::Update() {
    if (isNitroBoosterBtnPress) {
        if (Image* f = nitroFiller.get()) {
            // At the default 0.1 per second, a frame of 0.02 s takes 0.002 off the gauge.
            f->fillAmount -= Time::deltaTime * nitroFillerSpeed;
            if (f->fillAmount <= 0.0f) {
                f->fillAmount = 0.0f;
                // The button stays hidden until the next pick-up shows it again.
                SetShown(boosterBtn.get(), false);
                EndBoost();
            }
        }
    }
    if (RaceProgressTracker* t = playerProgressTracker.get()) {
        playerProgressValue = t->distance;
        // 450 of a length of 1200 gives 37.5, shown as 38%. An unset length gives 0 instead of a
        // division by zero, and the clamp holds a distance past the length at 100.
        float p = totalLevelProgressValue > 0.0f ? playerProgressValue / totalLevelProgressValue * 100.0f : 0.0f;
        p = Mathf::Clamp(p, 0.0f, 100.0f);
        if (Text* x = percText.get()) x->text = fmt::format("{}%", static_cast<int>(std::lround(p)));
    }
}

// --- Boost ---------------------------------------------------------------------------------

void DriftManager::NitroPickUp(int index) {
    isNitroBoosterBtnPress = false;
    SetShown(boosterBtn.get(), true);
    // A pick-up fills the gauge rather than adding to it: 0.3 becomes 1.0.
    if (Image* f = nitroFiller.get()) f->fillAmount = 1.0f;
    if (GameObject* p = currentPlayerTruck.get())
        if (auto* t = p->GetComponent<PlayerDriftTruck>()) t->ChangeTrailColor(index == 1 ? 1 : 2);
    if (AudioSource* s = pickSound.get()) s->Play();
}

// Value 1 starts the boost and any other value ends it.
void DriftManager::Booster(int value) {
    if (GameObject* p = GameObject::FindWithTag("Player")) vehicleControlDrift = p->GetComponent<VehicleControlDrift>();
    VehicleControlDrift* car = PlayerVehicle();
    if (value == 1) {
        if (car) {
            car->accelFwd = 1.0f;  // full throttle on the touch layout from now on
            car->StartBoost(kBoostPower, kBoostStiffness);  // the truck keeps its own values for the end
        }
        SetShown(fallParticle.get(), true);
        if (MyCameraRotation* cam = MyCameraRotation::instance) cam->isBoosterPress = true;
        isNitroBoosterBtnPress = true;
        return;
    }
    EndBoost();
}

// Reached from Booster and from Update when the gauge runs empty. Clearing the flag stops the
// drain, so whatever is left in the gauge waits for the next press.
void DriftManager::EndBoost() {
    if (VehicleControlDrift* car = PlayerVehicle()) car->EndBoost();  // back to its own power and grip
    SetShown(fallParticle.get(), false);
    if (MyCameraRotation* cam = MyCameraRotation::instance) cam->isBoosterPress = false;
    isNitroBoosterBtnPress = false;
}

}  // namespace haulage

/*
 * Runs one parking course from its set-up to its result. Start shows the chosen truck, lays out
 * the course and tunes the truck for it; afterwards the course ends either through knocks counted
 * down to zero or through reaching the bay. The flags lost_ and won_ make the first ending final.
 * Both endings switch off the follow camera, let Update glide the camera pivot, and open their
 * screen through a delayed Invoke. The stored progress moves when the win screen opens, not at the
 * moment of winning.
 */
#include "game/parking/ParkingManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AnalyticsService.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/VehicleRig.h"
#include "game/profile/ProfileValues.h"

#include <array>
#include <string>

namespace haulage {

namespace {

using M = MainMenuHandler;

// A reference that holds nothing is skipped, so a scene may leave out an object passed here.
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void DashboardOff() {
    if (RigDashboard* d = RigDashboard::Find()) d->SetDisplayType(static_cast<int>(DashboardDisplay::Off));
}

// The camera stops following; the glide takes it from here.
void StopFollowCamera(const Ref<GameObject>& rigCam) {
    if (GameObject* g = rigCam.get())
        if (RigCamera* cam = g->GetComponent<RigCamera>()) cam->SetEnabled(false);
}

}  // namespace

std::optional<ParkingManager::LevelSetup> ParkingManager::SetupFor(int level) {
    // Ground look per course; course 2 gets a stronger engine, course 6 all-wheel drive.
    static constexpr std::array<int, 10> ground{0, 3, 5, 0, 1, 2, 4, 6, 2, 0};
    // Without a set-up the caller keeps the ground index it already has and leaves the truck's
    // tuning alone.
    if (level < 0 || level >= static_cast<int>(ground.size())) return std::nullopt;
    LevelSetup s;
    s.groundTextureIndex = ground[static_cast<std::size_t>(level)];
    if (level == 1) s.engineTorque = 8000.0f;
    if (level == 5) s.allWheelDrive = true;
    return s;
}

void ParkingManager::Start() {
    if (!instance) instance = this;
    // Both counts are set here, over whatever values the scene gave the two fields.
    maxHitCount = 3;
    currentHit = 3;
    if (hitCounterText) hitCounterText->text = std::to_string(maxHitCount);
    AllParkingPlayerAtStart();
    AllParkingLevels();
    if (VehicleRig* rig = SelectedRig()) rig->StartEngine();
    canCamLerpAtEnd = false;
    // selectedLevel is a 0-based index, so one is added to report the course number.
    AnalyticsService::Send(ProgressionStatus::Start, GameEventNames::LevelStarted(EventMode::Parking, M::selectedLevel + 1));
}

// Only the controller that holds the reference clears it, so destroying a second one leaves the
// live one registered.
void ParkingManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ParkingManager::Update() {
    if (GameObject* tilt = pivot_Rig_Cam.get()) {
        // A pivot that was reset to level looks down on the truck again.
        if (tilt->transform().localRotation().x == 0.0f) tilt->transform().SetLocalRotation(Euler(cameraPitch, 0.0f, 0.0f));
    }
    if (canCamLerpAtEnd) {
        if (Transform* pivot = rig_MainCam_Pivot.get()) {
            // Each frame covers a share of the distance still left, so the glide starts fast and
            // slows down. At speed 1 a frame of 0.02 s moves the pivot 2 percent of the rest; the
            // clamp keeps a very long frame from overshooting the target.
            float f = Mathf::Clamp01(Time::deltaTime * camLerpSpeed);
            pivot->SetLocalPosition(Lerp(pivot->localPosition(), lastCamPosOffset, f));
        }
    }
}

GameObject* ParkingManager::SelectedTruck() const {
    // The truck recorded at start comes first. The current selection is looked up only while none
    // is recorded, and an index outside the list gives null, which callers must expect.
    if (GameObject* t = drivenTruck_.get()) return t;
    int i = M::selectedGameplayTruck;
    if (i < 0 || i >= static_cast<int>(allTruckPlayers.size())) return nullptr;
    return allTruckPlayers[static_cast<std::size_t>(i)].get();
}

VehicleRig* ParkingManager::SelectedRig() const {
    GameObject* t = SelectedTruck();
    return t ? t->GetComponent<VehicleRig>() : nullptr;
}

void ParkingManager::AllParkingPlayerAtStart() {
    // All trucks are hidden before the index is checked, so a bad selection leaves none shown and
    // drivenTruck_ empty.
    for (const Ref<GameObject>& t : allTruckPlayers) Show(t, false);
    int i = M::selectedGameplayTruck;
    if (i < 0 || i >= static_cast<int>(allTruckPlayers.size()) || !allTruckPlayers[static_cast<std::size_t>(i)]) {
        Log::Warn("parking: no truck {} in this scene", i);
        return;
    }
    drivenTruck_ = allTruckPlayers[static_cast<std::size_t>(i)];
    drivenTruck_->SetActive(true);
}

void ParkingManager::AllParkingLevels() {
    for (const Ref<GameObject>& l : allParkingLevels) Show(l, false);
    int level = M::selectedLevel;
    if (level >= 0 && level < static_cast<int>(allParkingLevels.size()))
        Show(allParkingLevels[static_cast<std::size_t>(level)], true);
    else
        Log::Warn("parking: no course for level index {}", level);
    if (std::optional<LevelSetup> s = SetupFor(level)) {
        selectedGroundTextureIndex = s->groundTextureIndex;
        if (VehicleRig* rig = SelectedRig()) {
            if (s->engineTorque > 0.0f) rig->maxEngineTorque = s->engineTorque;
            if (s->allWheelDrive) rig->driveType = DriveType::AllWheelDrive;
        }
    }
    // The look is applied only if the scene has it: course 8 (index 7) asks for look 6, which
    // needs at least seven textures. With fewer, the material keeps the texture it had.
    int g = selectedGroundTextureIndex;
    if (groundMat && g >= 0 && g < static_cast<int>(allGroundTexture.size()))
        groundMat->SetTexture("_MainTex", allGroundTexture[static_cast<std::size_t>(g)].get());
}

void ParkingManager::CarHitWithCollider() {
    // A won course is over: the frozen truck can no longer lose it.
    if (won_) return;
    // The count goes 3, 2, 1, 0 and stays at 0. The first two knocks return below after sound and
    // text; the third goes on to lose the course.
    if (currentHit > 0) --currentHit;
    if (hitParkingSound) hitParkingSound->Play();
    if (hitCounterText) hitCounterText->text = std::to_string(currentHit);
    if (currentHit > 0) return;
    // The course is lost once: further knocks while the truck rolls on change nothing.
    if (lost_) return;
    // Set at once although the screen comes 3 s later, so reaching the bay in between cannot win.
    lost_ = true;
    StopFollowCamera(rig_Cam);
    canCamLerpAtEnd = true;
    // A loss replaces the glide's target; a win uses the one already in the field.
    lastCamPosOffset = Vec3(0.0f, 5.0f, -5.0f);
    DashboardOff();
    Invoke(&ParkingManager::FailedPannelAppear, failScreenDelay);
}

// The mark is placed in the obstacle's own space, at an offset picked by its layer. Layers 14, 16
// and 17 also set the scale to 2, while the others keep the template's scale. Each call adds
// another mark.
void ParkingManager::HitLogoAppear(GameObject* target) {
    if (!target || !hit_logo_Template) return;
    GameObject* mark = Instantiate(*hit_logo_Template, &target->transform());
    Transform& t = mark->transform();
    switch (target->layer) {
        case 14: t.SetLocalPosition(Vec3(0.0f, 1.5f, 0.0f)); t.SetLocalScale(Vec3(2.0f)); break;
        case 15: t.SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f)); break;
        case 16: t.SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f)); t.SetLocalScale(Vec3(2.0f)); break;
        case 17: t.SetLocalPosition(Vec3(3.3f, 1.7f, 0.0f)); t.SetLocalScale(Vec3(2.0f)); break;
        default: t.SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f)); break;
    }
}

void ParkingManager::FailedPannelAppear() {
    Show(levelFailPannel, true);
    AnalyticsService::Send(ProgressionStatus::Fail, GameEventNames::LevelFailed(EventMode::Parking, M::selectedLevel + 1));
}

void ParkingManager::LevelCompleteParking() {
    // A lost course stays lost, even if the truck rolls into the bay afterwards.
    if (lost_ || won_) return;
    won_ = true;
    canCamLerpAtEnd = true;
    StopFollowCamera(rig_Cam);
    Show(fireworksParticles, true);
    // From here on selectedLevel equals the number of the course just won. Winning course 5 raises
    // index 4 to 5, which matches unlockPanelAfterLevel below and goes into the completion event
    // without adding one. The next and restart buttons of ParkingUIManager count on this raise,
    // restart by taking it back.
    ++M::selectedLevel;
    if (GameObject* truck = SelectedTruck())
        if (Rigidbody* rb = truck->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    DashboardOff();
    if (M::selectedLevel == unlockPanelAfterLevel)
        Invoke(&ParkingManager::ShowUnlockPlayerPannel, winScreenDelay);
    else
        Invoke(&ParkingManager::CompletePannelAppear, winScreenDelay);
    ProfileValues::Add(ProfileKeys::Coins, coinsPerWin);
    AnalyticsService::Send(ProgressionStatus::Complete, GameEventNames::LevelCompleted(EventMode::Parking, M::selectedLevel));
}

void ParkingManager::ShowUnlockPlayerPannel() { Show(playerUnlockPannel, true); }

// After the fifth course the win screen, and with it the stored progress, waits for this call.
void ParkingManager::OnClaimUnlockPlayer() {
    Show(playerUnlockPannel, false);
    CompletePannelAppear();
}

void ParkingManager::CompletePannelAppear() {
    Show(levelCompletePannel, true);
    // selectedLevel has already been raised, so it compares directly with the number of courses
    // won. With 4 stored, winning course 5 stores 5, while replaying course 2 compares 4 with 2
    // and writes nothing.
    int stored = ProfileStore::GetInt(ProfileKeys::ParkingLevels);
    // One win opens at most one further course.
    if (stored < M::selectedLevel) ProfileStore::SetInt(ProfileKeys::ParkingLevels, stored + 1);
}

}  // namespace haulage

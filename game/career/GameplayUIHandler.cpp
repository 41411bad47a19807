#include "game/career/GameplayUIHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/career/GameManager.h"
#include "game/career/PlayerTruck.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ControlChoice.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AdService.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/VehicleRig.h"
#include "game/profile/ProfileValues.h"

#include <string>

namespace haulage {

namespace {
constexpr float kEngineSoundsDelay = 1.0f;  // after the starter's sound
constexpr int kVideoReward = 2000;
constexpr float kVideoNoticeSeconds = 2.0f;

// An unassigned reference is skipped, so a HUD without some of its images still works.
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Looked up on each use and not kept, because the truck exists only after GameManager has created
// it. Callers must expect null.
GameObject* Truck() {
    GameManager* gm = GameManager::instance;
    return gm ? gm->currentTruck.get() : nullptr;
}

VehicleRig* TruckRig() {
    GameObject* t = Truck();
    return t ? t->GetComponent<VehicleRig>() : nullptr;
}
}  // namespace

void GameplayUIHandler::Awake() {
    if (!instance) instance = this;
}

void GameplayUIHandler::Start() {
    // The settings' sensitivity scales how far a tilt of the phone steers.
    if (rig_MobileBtns) rig_MobileBtns->tiltSensitivity *= ControlChoice::Sensitivity();
    ApplyControls(ControlChoice::Stored());
}

void GameplayUIHandler::Update() {
    if (Input::GetKeyDown("backspace")) ResetBtnPress();
}

// --- Engine ---------------------------------------------------------------------------------

void GameplayUIHandler::EngineStartBtnMain() {
    // Unlike the side button, this one also begins the level's play through EngineStartMainCall,
    // which turns on the controls and shows the first objective.
    Show(start_OffMainBtn, false);
    // The truck stands with its engine off until the level begins.
    if (VehicleRig* rig = TruckRig(); rig && !rig->engineRunning()) rig->StartEngine();
    if (GameManager* gm = GameManager::instance) gm->EngineStartMainCall();
    if (engineStartAS) engineStartAS->Play();
    CancelInvoke(&GameplayUIHandler::ShowEngineSounds);
    // The running sounds were switched off when the truck was created; this brings them in 1 s
    // after the starter.
    Invoke(&GameplayUIHandler::ShowEngineSounds, kEngineSoundsDelay);
}

void GameplayUIHandler::EngineOn_OffSide() {
    VehicleRig* rig = TruckRig();
    if (!rig) return;
    GameManager* gm = GameManager::instance;
    if (rig->engineRunning()) {
        rig->KillEngine();
        // A start just before must not bring the running sounds back after the stop.
        CancelInvoke(&GameplayUIHandler::ShowEngineSounds);
        if (gm && gm->cloneTruckAudioSource) gm->cloneTruckAudioSource->SetActive(false);
        // The image is shown while the engine is off and hidden once it has been started.
        Show(engineOnSideImg, true);
    } else {
        rig->StartEngine();
        if (engineStartAS) engineStartAS->Play();
        Show(engineOnSideImg, false);
        CancelInvoke(&GameplayUIHandler::ShowEngineSounds);
        Invoke(&GameplayUIHandler::ShowEngineSounds, kEngineSoundsDelay);
    }
}

void GameplayUIHandler::ShowEngineSounds() {
    // Tested again, since the manager or the truck's sounds may have gone during the delay.
    if (GameManager* gm = GameManager::instance; gm && gm->cloneTruckAudioSource)
        gm->cloneTruckAudioSource->SetActive(true);
}

// --- Lights and horn ------------------------------------------------------------------------

void GameplayUIHandler::Indicator(GameObject* own) {
    // At most one of left, right and hazard is lit; pressing the lit one turns it off.
    const bool wasLit = own && own->activeSelf();
    // wasLit has to be read before this loop, which switches off the pressed one as well. With
    // left lit, pressing right leaves only right on; pressing right again leaves all three off.
    for (GameObject* o : {leftIndYellow.get(), rightIndYellow.get(), hazardIndYellow.get()})
        if (o) o->SetActive(false);
    if (own && !wasLit) own->SetActive(true);
}

void GameplayUIHandler::LeftIndicatorBtn() { Indicator(leftIndYellow); }
void GameplayUIHandler::RightIndicatorBtn() { Indicator(rightIndYellow); }
void GameplayUIHandler::BothIndicatorBtn() { Indicator(hazardIndYellow); }

void GameplayUIHandler::Headlights() {
    GameObject* truck = Truck();
    auto* pt = truck ? truck->GetComponent<PlayerTruck>() : nullptr;
    if (!pt || !pt->headLigt_Mesh) return;
    // The mesh itself holds the state, so the HUD icon is set from it and cannot drift apart from
    // the lamps.
    const bool on = !pt->headLigt_Mesh->activeSelf();
    pt->headLigt_Mesh->SetActive(on);
    Show(headLightYellow, on);
}

// The horn is tied to the press: HornBtnUp stops the sound and hides the image again.
void GameplayUIHandler::HornBtnDown() {
    Show(hornYellowImg, true);
    if (hornAudioSource) hornAudioSource->Play();
}

void GameplayUIHandler::HornBtnUp() {
    Show(hornYellowImg, false);
    if (hornAudioSource) hornAudioSource->Stop();
}

// --- Controls kind ----------------------------------------------------------------------------

void GameplayUIHandler::ApplyControls(int choice) {
    const auto c = ControlChoice::Of(choice);
    if (rig_MobileBtns) rig_MobileBtns->SetControllerKind(ControlChoice::ControllerKindOf(c));
    // The icon shows the kind the toggle switches to: the wheel from the buttons, the
    // buttons from the wheel or tilt.
    Show(steerSmallImg, c == ControlChoice::Buttons);
    Show(arrowSmallImg, c != ControlChoice::Buttons);
}

void GameplayUIHandler::ChangeControls() {
    // The same choice the menu's settings make: buttons and the steering wheel take turns.
    const auto next = ControlChoice::Stored() == ControlChoice::Buttons ? ControlChoice::SteeringWheel
                                                                        : ControlChoice::Buttons;
    ControlChoice::Store(next);
    ApplyControls(next);
}

// --- Radio ------------------------------------------------------------------------------------

void GameplayUIHandler::BGMMusicGameplay() {
    // Replaces only the playlist. The position is kept, so the new list starts at the same index
    // where it is long enough.
    switch (MainMenuHandler::selectedCountry) {
        case 0: radioBGM = worldBGM; break;
        case 1: radioBGM = brazilBGM; break;
        case 2: radioBGM = indiaBGM; break;
        case 3: radioBGM = pakistanBGM; break;
        default: break;  // an unknown country keeps the playlist it has
    }
    PlayRadio();
}

void GameplayUIHandler::FMBtnPress() {
    if (radioBGM.empty()) return;
    // Wraps at the end: with three clips the index runs 0, 1, 2 and back to 0. The empty list has
    // been ruled out above.
    radioPlayingIndex = radioPlayingIndex + 1 < static_cast<int>(radioBGM.size()) ? radioPlayingIndex + 1 : 0;
    PlayRadio();
}

void GameplayUIHandler::PlayRadio() {
    if (!gamePlayAudioSource || radioBGM.empty()) return;
    // A shorter playlist than the last one starts again from its first entry.
    if (radioPlayingIndex < 0 || radioPlayingIndex >= static_cast<int>(radioBGM.size())) radioPlayingIndex = 0;
    gamePlayAudioSource->clip = radioBGM[radioPlayingIndex];
    gamePlayAudioSource->Play();
}

// --- Respawn, coin offer, hints ---------------------------------------------------------------

void GameplayUIHandler::ResetBtnPress() {
    if (GameManager* gm = GameManager::instance) gm->SpawnAtCheckpoint();
}

void GameplayUIHandler::WatchVideoBtnPress() { Show(watchVideoPannel, true); }
void GameplayUIHandler::WatchVideoNoPress() { Show(watchVideoPannel, false); }

void GameplayUIHandler::WatchVideoAdBtnPress() {
    AdService& ads = AdService::Instance();
    if (!ads.IsInternetAvailable()) {
        ShowVideoNotice("Connect to the Internet!");
    } else if (ads.IsRewardedAdReady()) {
        // The reward arrives on the advert network's thread: it only posts the reward step.
        // The coins are the player's even if the level was left meanwhile.
        ads.ShowRewardedAd([self = Ref<GameplayUIHandler>(this)] {
            MainThread::Post([self] {
                if (self)
                    self->CoinsReward_2000();
                else
                    ProfileStore::SetInt(ProfileKeys::Coins, ProfileStore::GetInt(ProfileKeys::Coins) + kVideoReward);
            });
        });
    } else {
        ShowVideoNotice("No AD Available");
    }
}

void GameplayUIHandler::ShowVideoNotice(std::string_view text) {
    if (videoAdNotifyText) videoAdNotifyText->text = std::string(text);
    StartCoroutine(ClearVideoNotice(++videoNotice_));
}

Routine GameplayUIHandler::ClearVideoNotice(int notice) {
    // The offer is opened from the pause panel, where game time stands still.
    co_await WaitForSecondsRealtime(kVideoNoticeSeconds);
    if (notice == videoNotice_ && videoAdNotifyText) videoAdNotifyText->text.clear();
}

void GameplayUIHandler::CoinsReward_2000() {
    ProfileValues::Add(ProfileKeys::Coins, kVideoReward);
    Show(btn2X, false);
    if (rewardText) rewardText->text = std::to_string(kVideoReward);
    Show(watchVideoPannel, false);
}

void GameplayUIHandler::RespawnUIEnable() { Show(respawnPannel, true); }
void GameplayUIHandler::RespawnUIDisable() { Show(respawnPannel, false); }
void GameplayUIHandler::Enable_360Img() { Show(img_360, true); }
void GameplayUIHandler::Disable_360Img() { Show(img_360, false); }

void GameplayUIHandler::OnFLPressUp() {
    if (GameManager* gm = GameManager::instance) gm->ForkLifter_YellowArrowDisable();
}

}  // namespace haulage

#pragma once
// The career HUD: engine start, engine on/off, indicators, headlights, horn, radio,
// controls toggle, respawn panel and coin offer. One per career scene.
//
// Keyboard: Backspace puts the truck back on the road, like the reset button. (S would
// clash with the WASD brake of the driving controls.)
#include "engine/core/Core.h"

#include <memory>
#include <string_view>
#include <vector>

namespace haulage {

class AudioClip;
class AudioSource;
class RigControls;
class Text;

class GameplayUIHandler : public Component {
public:
    static inline Ref<GameplayUIHandler> instance;

    // --- Scene references ------------------------------------------------------------------
    Ref<GameObject> start_OffMainBtn;  // the engine-start button shown at level start
    Ref<AudioSource> engineStartAS;
    Ref<GameObject> engineOnSideImg;  // shown on the side engine button while the engine is off
    Ref<GameObject> leftIndYellow, rightIndYellow, hazardIndYellow, headLightYellow, hornYellowImg;
    Ref<RigControls> rig_MobileBtns;  // the vehicle package's on-screen controls
    Ref<GameObject> steerSmallImg, arrowSmallImg;
    Ref<AudioSource> gamePlayAudioSource;  // the radio
    std::vector<std::shared_ptr<AudioClip>> worldBGM, brazilBGM, indiaBGM, pakistanBGM;
    Ref<AudioSource> hornAudioSource;
    Ref<GameObject> watchVideoPannel, btn2X;
    Ref<Text> rewardText;
    Ref<Text> videoAdNotifyText;  // why no advert could be shown; clears itself
    Ref<GameObject> img_360;
    Ref<AudioSource> parkSound, typingSound;
    Ref<GameObject> respawnPannel;

    // --- State ------------------------------------------------------------------------------
    std::vector<std::shared_ptr<AudioClip>> radioBGM;
    int radioPlayingIndex = 0;

    void Awake() override;
    void Start() override;  // the controls kind and sensitivity from the profile
    void Update() override;  // the reset key

    // --- Engine ------------------------------------------------------------------------------
    void EngineStartBtnMain();  // begins the level
    void EngineOn_OffSide();
    // --- Lights and horn -----------------------------------------------------------------------
    void LeftIndicatorBtn();
    void RightIndicatorBtn();
    void BothIndicatorBtn();
    void Headlights();
    void HornBtnDown();
    void HornBtnUp();
    // --- Controls kind and radio ---------------------------------------------------------------
    void ChangeControls();
    void BGMMusicGameplay();
    void FMBtnPress();
    // --- Respawn, coin offer, hints ------------------------------------------------------------
    void ResetBtnPress();
    void WatchVideoBtnPress();
    void WatchVideoNoPress();
    // The offer's "WATCH VIDEO": a rewarded advert whose reward pays CoinsReward_2000.
    void WatchVideoAdBtnPress();
    void CoinsReward_2000();
    void RespawnUIEnable();
    void RespawnUIDisable();
    void Enable_360Img();
    void Disable_360Img();
    // The forklift's raise button let go: its hint goes.
    void OnFLPressUp();

private:
    void ShowEngineSounds();
    void Indicator(GameObject* own);
    void ApplyControls(int choice);  // a ControlChoice
    void PlayRadio();
    void ShowVideoNotice(std::string_view text);
    Routine ClearVideoNotice(int notice);
    int videoNotice_ = 0;
};

}  // namespace haulage

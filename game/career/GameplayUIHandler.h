#pragma once
// The career HUD: engine start, engine on/off, indicators, headlights, horn, radio,
// controls toggle, respawn panel and coin offer. One per career scene.
//
// This header holds the HUD's whole data model; its operations live in
// GameplayUIHandler.cpp (creation and the respawn panel) and beside it as they are added.
#include "engine/core/Core.h"

#include <memory>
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
    Ref<GameObject> img_360;
    Ref<AudioSource> parkSound, typingSound;
    Ref<GameObject> respawnPannel;

    // --- State ------------------------------------------------------------------------------
    std::vector<std::shared_ptr<AudioClip>> radioBGM;
    int radioPlayingIndex = 0;

    void Awake() override;

    void RespawnUIEnable();
    void RespawnUIDisable();
};

}  // namespace haulage

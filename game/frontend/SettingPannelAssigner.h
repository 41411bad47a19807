#pragma once
// The menu's settings panel: four tabs (controls, privacy, audio, graphics). The audio tab
// switches music and sound ("Music", "Sound") and sets the music volume for this visit; the
// controls tab stores the driving controls and their sensitivity (ControlChoice: "Controls"
// 0 buttons, 1 steering wheel, 2 tilt, the same in every driving scene); the graphics tab
// only highlights a quality choice. A scene may also place the panel with only its
// two-choice control selector (steerHover, arrowHover) and none of the rest.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;
class Slider;

class SettingPannelAssigner : public Component {
public:
    Ref<GameObject> settingPannel;
    // One of each pair is visible: the "no" button while music (sound) is on, the "yes" one while off.
    Ref<GameObject> yesMusicBtn, noMusicBtn, yesSoundBtn, noSoundBtn;
    Ref<Slider> musicSlider;
    Ref<AudioSource> bgmMusic;
    Ref<GameObject> controlHilighter, privacyHilighter, audioHilighter, graphicHilighter;
    Ref<GameObject> controlPannel, privacyPannel, audioPannel, graphicPannel;
    Ref<GameObject> arrowsBright, steerBright, tiltBright;  // the three control choices
    Ref<GameObject> steerHover, arrowHover;                 // a two-choice control selector
    Ref<Slider> sensitivitySlider;                          // tilt and drift steering rate
    Ref<GameObject> lowHilighter, mediumHilighter, highHilighter;

    void Start() override { SettingValuesAtStart(); }

    void SettingValuesAtStart();
    void MusicBtnPress();
    void SoundBtnPress();
    void MusicSliderValueChange();
    void SoundSliderValueChange();
    // Stores the sensitivity slider's value.
    void SensitivitySliderValueChange();
    // 1 buttons, 2 steering wheel, 3 tilt (the stored choice plus one); other values hide
    // the three highlights and store nothing.
    void ControlChangePress(int index);
    void SteerControlBtn();
    void ArrowControlBtn();
    void ControlBtnPress();
    void PrivacyBtnPress();
    void AudioBtnPress();
    void GraphicsBtnPress();
    // 1 controls, 2 privacy, 3 audio, 4 graphics.
    void SettingBtns(int index);
    // 1 low, 2 medium, 3 high: the highlight only; the renderer's quality stays as it is.
    void GraphicsChangePress(int index);
    void SettingPannelClose();
};

}  // namespace haulage

#pragma once
// The menu's settings panel: four tabs (controls, privacy, audio, graphics). The audio tab
// switches music and sound ("Music", "Sound") and sets the music volume for this visit; the
// controls tab stores the driving controls ("Controls": 0 steering, 1 arrows, 2 tilt); the
// graphics tab only highlights a quality choice.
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
    Ref<GameObject> steerBright, arrowsBright, tiltBright;  // the three control choices
    Ref<GameObject> steerHover, arrowHover;                 // a two-choice control selector
    Ref<GameObject> lowHilighter, mediumHilighter, highHilighter;

    // Stored control choices.
    static constexpr int steeringControls = 0, arrowControls = 1, tiltControls = 2;

    void Start() override { SettingValuesAtStart(); }

    void SettingValuesAtStart();
    void MusicBtnPress();
    void SoundBtnPress();
    void MusicSliderValueChange();
    void SoundSliderValueChange();
    // 1 steering, 2 arrows, 3 tilt; other values hide the three highlights and store nothing.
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

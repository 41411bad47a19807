/*
 * Keeps the settings panel's buttons, the running audio and the stored profile in step. At start
 * the profile is read once and the widgets are set from it; from then on the music, sound,
 * sensitivity and control handlers store each change as it happens, so closing the panel only
 * hides it. The two audio switches take their current state from which button is visible, so the
 * start pass must have run before a press means anything. Tabs and graphics choices touch
 * visibility alone.
 */
#include "game/frontend/SettingPannelAssigner.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Slider.h"
#include "game/profile/ControlChoice.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
using K = ProfileKeys;
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
// A missing object counts as hidden, so a switch without its "yes" button always takes the
// turn-off branch.
bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

void SettingPannelAssigner::SettingValuesAtStart() {
    // Only a stored 1 means on; 0 or any other number shows the switch as off.
    const bool music = ProfileStore::GetInt(K::Music) == 1;
    Show(yesMusicBtn, !music);
    Show(noMusicBtn, music);
    if (bgmMusic) bgmMusic->SetEnabled(music);
    const bool sound = ProfileStore::GetInt(K::Sound) == 1;
    Show(yesSoundBtn, !sound);
    Show(noSoundBtn, sound);
    // Shows the stored choice and writes the same value back.
    // A value the game never writes shows no choice and is left as it is.
    const int stored = ProfileStore::GetInt(K::Controls);
    // Stored choices run 0 to 2 and button indices 1 to 3. A stored 1 becomes index 2, which
    // lights steerBright and stores 1 again; a stored 7 becomes index 0, which lights nothing and
    // stores nothing.
    const bool known = stored >= ControlChoice::Buttons && stored <= ControlChoice::Tilt;
    ControlChangePress(known ? stored + 1 : 0);
    // This selector has no tilt mark, so a stored tilt leaves both of its marks hidden.
    Show(steerHover, stored == ControlChoice::SteeringWheel);
    Show(arrowHover, stored == ControlChoice::Buttons);
    // The sensitivity likewise: a profile that never had one gets the stock rate.
    ControlChoice::StoreSensitivity(ControlChoice::Sensitivity());
    if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(ControlChoice::Sensitivity());
}

void SettingPannelAssigner::MusicBtnPress() {
    if (Shown(yesMusicBtn)) {  // music is off: turn it on
        Show(yesMusicBtn, false);
        Show(noMusicBtn, true);
        if (bgmMusic) bgmMusic->SetEnabled(true);
        ProfileStore::SetInt(K::Music, 1);
    } else {
        Show(noMusicBtn, false);
        Show(yesMusicBtn, true);
        if (bgmMusic) bgmMusic->SetEnabled(false);
        ProfileStore::SetInt(K::Music, 0);
    }
}

void SettingPannelAssigner::SoundBtnPress() {
    if (Shown(yesSoundBtn)) {  // sound is off: turn it on
        Show(yesSoundBtn, false);
        Show(noSoundBtn, true);
        AudioListener::volume = 1.0f;
        ProfileStore::SetInt(K::Sound, 1);
    } else {
        Show(yesSoundBtn, true);
        Show(noSoundBtn, false);
        AudioListener::volume = 0.0f;
        // Silencing the sound leaves the music to its own switch.
        if (bgmMusic) bgmMusic->ignoreListenerVolume = true;
        ProfileStore::SetInt(K::Sound, 0);
    }
}

void SettingPannelAssigner::MusicSliderValueChange() {
    // For this visit only: the next menu start plays at the scene's volume again.
    if (bgmMusic && musicSlider) bgmMusic->volume = musicSlider->value();
}

void SettingPannelAssigner::SoundSliderValueChange() {}

void SettingPannelAssigner::SensitivitySliderValueChange() {
    if (sensitivitySlider) ControlChoice::StoreSensitivity(sensitivitySlider->value());
}

void SettingPannelAssigner::ControlChangePress(int index) {
    // All three are cleared before the range check, so an index outside 1 to 3 ends with none lit.
    Show(arrowsBright, false);
    Show(steerBright, false);
    Show(tiltBright, false);
    if (index < 1 || index > 3) return;
    // The check above keeps this cast within the three choices: index 3 gives 2, tilt.
    const auto choice = static_cast<ControlChoice::Choice>(index - 1);
    Show(choice == ControlChoice::Buttons ? arrowsBright : choice == ControlChoice::SteeringWheel ? steerBright : tiltBright,
         true);
    ControlChoice::Store(choice);
}

void SettingPannelAssigner::SteerControlBtn() {
    Show(steerHover, true);
    Show(arrowHover, false);
    ControlChoice::Store(ControlChoice::SteeringWheel);
}

void SettingPannelAssigner::ArrowControlBtn() {
    Show(arrowHover, true);
    Show(steerHover, false);
    ControlChoice::Store(ControlChoice::Buttons);
}

void SettingPannelAssigner::ControlBtnPress() { SettingBtns(1); }
void SettingPannelAssigner::PrivacyBtnPress() { SettingBtns(2); }
void SettingPannelAssigner::AudioBtnPress() { SettingBtns(3); }
void SettingPannelAssigner::GraphicsBtnPress() { SettingBtns(4); }

void SettingPannelAssigner::SettingBtns(int index) {
    // Both tables must keep the same order, since one index picks the tab marker and its content:
    // 3 reads slot 2, audio, in each.
    const Ref<GameObject>* highlights[4] = {&controlHilighter, &privacyHilighter, &audioHilighter, &graphicHilighter};
    const Ref<GameObject>* contents[4] = {&controlPannel, &privacyPannel, &audioPannel, &graphicPannel};
    for (int i = 0; i < 4; ++i) {
        Show(*highlights[i], false);
        Show(*contents[i], false);
    }
    if (index < 1 || index > 4) return;
    Show(*highlights[index - 1], true);
    Show(*contents[index - 1], true);
}

void SettingPannelAssigner::GraphicsChangePress(int index) {
    // Unlike the tabs, a bad index here leaves the current highlight standing.
    if (index < 1 || index > 3) return;
    Show(lowHilighter, index == 1);
    Show(mediumHilighter, index == 2);
    Show(highHilighter, index == 3);
}

void SettingPannelAssigner::SettingPannelClose() { Show(settingPannel, false); }

}  // namespace haulage

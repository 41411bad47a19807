/*
 * Keeps each switch, its crossed-out mark and the audio in step. Start shows the state left by an
 * earlier visit, read from isMusicStopped and the global listener volume; the toggle handlers then
 * write those two. A state that is on needs no work in Start, so the scene's own look stays.
 */
#include "game/frontend/SettingPanel.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Toggle.h"

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
}  // namespace

void SettingPanel::Start() {
    // The music has its own switch, so the sound switch leaves it alone.
    if (MainMenuAudio) MainMenuAudio->ignoreListenerVolume = true;
    if (isMusicStopped) {
        if (MainMenuAudio) MainMenuAudio->mute = true;
        // Set without notifying, so the toggle's listeners do not run during set-up.
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(false);
        Show(musicCross, true);
    }
    if (AudioListener::volume == 0.0f) {
        if (soundToggle) soundToggle->SetIsOnWithoutNotify(false);
        Show(soundCross, true);
    }
}

void SettingPanel::onMusicToggle() {
    // A missing toggle counts as stopped, while the sound switch below likewise counts as off.
    const bool stopped = !(musicToggle && musicToggle->isOn());
    Show(musicCross, stopped);
    if (MainMenuAudio) MainMenuAudio->mute = stopped;
    isMusicStopped = stopped;
    if (buttonSound) buttonSound->Play();
}

void SettingPanel::onSoundToggle() {
    const bool on = soundToggle && soundToggle->isOn();
    Show(soundCross, !on);
    AudioListener::volume = on ? 1.0f : 0.0f;
    if (buttonSound) buttonSound->Play();
}

void SettingPanel::ShowSettings() {
    Show(settingPanelObj, true);
    if (buttonSound) buttonSound->Play();
}

void SettingPanel::HideSettings() {
    Show(settingPanelObj, false);
    if (buttonSound) buttonSound->Play();
}

}  // namespace haulage

/*
 * Copies SettingPanel's shared flag to the gameplay music at start and detaches that music from
 * the listener volume, which the sound switch sets to zero.
 */
#include "game/frontend/SettingsHandler.h"

#include "engine/audio/AudioSource.h"
#include "game/frontend/SettingPanel.h"

namespace haulage {

void SettingsHandler::Start() {
    HandleMusic();
    if (gamePlayMusic) gamePlayMusic->ignoreListenerVolume = true;
}

void SettingsHandler::HandleMusic() {
    if (gamePlayMusic) gamePlayMusic->mute = SettingPanel::isMusicStopped;
}

}  // namespace haulage

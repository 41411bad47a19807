#pragma once
// A simpler settings panel with a music and a sound switch. The music switch is not stored:
// it lasts for this run of the app (isMusicStopped) and reaches gameplay music through
// SettingsHandler.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;
class Toggle;

class SettingPanel : public Component {
public:
    Ref<Toggle> musicToggle, soundToggle;
    Ref<GameObject> musicCross, soundCross;  // crossed-out marks
    Ref<AudioSource> MainMenuAudio;
    Ref<AudioSource> buttonSound;
    Ref<GameObject> settingPanelObj;

    static inline bool isMusicStopped = false;  // false at every launch

    void Start() override;

    void onMusicToggle();
    void onSoundToggle();
    void ShowSettings();
    void HideSettings();
};

}  // namespace haulage

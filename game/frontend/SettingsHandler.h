#pragma once
// Applies the run-long music switch of SettingPanel to a gameplay scene's music.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;

class SettingsHandler : public Component {
public:
    Ref<AudioSource> gamePlayMusic;

    void Start() override;
    // Mutes the music exactly while the switch says it is stopped.
    void HandleMusic();
};

}  // namespace haulage

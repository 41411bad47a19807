#pragma once
// On the results panels: whenever shown, the win jingle, then 1 s later the bar sound.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;

class LevelCompleteSound : public Component {
public:
    Ref<AudioSource> gameWin, loadingBar;
    Ref<AudioSource> star, swish, countown;  // played by the panels' animations, not here

    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace haulage

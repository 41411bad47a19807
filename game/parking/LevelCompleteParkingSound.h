#pragma once
// The win screen's sounds: the jingle, the progress bar and the star, one after another.
// Opening the screen also hides the truck beneath it.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;

class LevelCompleteParkingSound : public Component {
public:
    Ref<AudioSource> gameWin, loadingBar, star;
    Ref<AudioSource> swish, countown;  // on the screen, not played

    static constexpr float loadingBarDelay = 0.5f;
    static constexpr float starDelay = 0.7f;

    void OnEnable() override;
    Routine PlaySounds();
};

}  // namespace haulage

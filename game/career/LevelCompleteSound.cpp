#include "game/career/LevelCompleteSound.h"

#include "engine/audio/AudioSource.h"

namespace haulage {

void LevelCompleteSound::OnEnable() { StartCoroutine(Play()); }

Routine LevelCompleteSound::Play() {
    // Shown together with its panel, the jingle's source may wake just after this one.
    if (gameWin && !gameWin->isActiveAndEnabled()) co_await NextFrame{};
    if (gameWin) gameWin->Play();
    co_await WaitForSeconds(1.0f);
    if (loadingBar) loadingBar->Play();
}

}  // namespace haulage

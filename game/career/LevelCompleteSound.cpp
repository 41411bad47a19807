#include "game/career/LevelCompleteSound.h"

#include "engine/audio/AudioSource.h"

namespace haulage {

void LevelCompleteSound::OnEnable() { StartCoroutine(Play()); }

Routine LevelCompleteSound::Play() {
    if (gameWin) gameWin->Play();
    co_await WaitForSeconds(1.0f);
    if (loadingBar) loadingBar->Play();
}

}  // namespace haulage

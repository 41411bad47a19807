/*
 * Hides the selected truck when the screen opens and plays three sounds by timed waits, whatever
 * the clips' lengths: gameWin at once, loadingBar at 0.5 s and star at 1.2 s.
 */
#include "game/parking/LevelCompleteParkingSound.h"

#include "engine/audio/AudioSource.h"
#include "game/parking/ParkingManager.h"

namespace haulage {

namespace {
void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
}  // namespace

void LevelCompleteParkingSound::OnEnable() {
    if (ParkingManager* manager = ParkingManager::instance.get())
        if (GameObject* truck = manager->SelectedTruck()) truck->SetActive(false);
    StartCoroutine(PlaySounds());
}

Routine LevelCompleteParkingSound::PlaySounds() {
    Play(gameWin);
    co_await WaitForSeconds(loadingBarDelay);
    Play(loadingBar);
    co_await WaitForSeconds(starDelay);
    Play(star);
}

}  // namespace haulage

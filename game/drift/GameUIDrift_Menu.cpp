// Pause, the sound switches and the scene changes (a fade, then a load in the background).
#include "engine/audio/AudioListener.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/GameUIDrift.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
constexpr float kFadeSeconds = 1.5f;
constexpr float kLoadingShownSeconds = 0.4f;
constexpr int kStartScene = 0;
}  // namespace

// Stops the race through the time scale. Update still reads the scaled frame time, so the
// count-down, penalty and drift cool-down stand still while it is 0. Ignored once a scene change
// is under way.
void GameUIDrift::PauseGame() {
    if (gameRest) return;
    gamePaused = true;
    AudioListener::pause = true;
    if (GameObject* g = panels.gamePuased.root.get()) g->SetActive(true);
    if (GameObject* g = panels.gameStart.root.get()) g->SetActive(false);
    if (GameObject* g = panels.gamePlay.root.get()) g->SetActive(false);
    Time::timeScale = 0.0f;
}

void GameUIDrift::ResumeGame() {
    if (gameRest) return;
    gamePaused = false;
    AudioListener::pause = false;
    // DisableAudio(true) only stores the choice, so the volume has to be read back from the
    // profile here.
    ListenerVolumeFromProfile();
    if (GameObject* g = panels.gamePuased.root.get()) g->SetActive(false);
    if (GameObject* g = panels.gameStart.root.get()) g->SetActive(true);
    if (GameObject* g = panels.gamePlay.root.get()) g->SetActive(true);
    Time::timeScale = 1.0f;
}

void GameUIDrift::RestartGame() {
    if (gameRest) return;
    // A restart from the pause screen finds the time scale at 0; the fade delay and the loading
    // bar need time to run again.
    Time::timeScale = 1.0f;
    if (Animator* a = panels.gameStart.FadeBackGround.get()) a->SetBool("FadeOut", true);
    LoadSceneAfter(gameObject().scene() ? gameObject().scene()->buildIndex() : kStartScene, kFadeSeconds);
    // Blocks further presses, which would start a second load. It is not reset here: the newly
    // loaded scene brings its own display with the flag false.
    gameRest = true;
}

void GameUIDrift::MainMenu() {
    if (gameRest) return;
    Time::timeScale = 1.0f;
    if (Animator* a = panels.gameStart.FadeBackGround.get()) a->SetBool("FadeOut", true);
    LoadSceneAfter(kStartScene, kFadeSeconds);
    gameRest = true;
}

// Despite the name, `on` true means sound on, and the profile stores the opposite: 0 for on, 1 for
// off. Switching off also silences the listener at once.
void GameUIDrift::DisableAudio(bool on) {
    if (on) {
        ProfileStore::SetInt(ProfileKeys::AudioActive, 0);  // the volume comes back at the resume
    } else {
        AudioListener::volume = 0.0f;
        ProfileStore::SetInt(ProfileKeys::AudioActive, 1);
    }
}

void GameUIDrift::DisableMusic(bool on) {
    if (AudioSource* m = sounds.music.get()) m->mute = !on;
    ProfileStore::SetInt(ProfileKeys::MusicActive, on ? 0 : 1);
}

void GameUIDrift::LoadSceneAfter(int buildIndex, float seconds) {
    currentLevelNumber = buildIndex;
    StartCoroutine(SceneLoad(buildIndex, seconds));
}

Routine GameUIDrift::SceneLoad(int buildIndex, float seconds) {
    co_await WaitForSeconds(seconds);
    if (GameObject* l = panels.gameStart.loading.get()) l->SetActive(true);
    // The loading picture shows on the start panel, which the pause hid.
    if (GameObject* g = panels.gameStart.root.get()) g->SetActive(true);
    co_await SceneLoadAsync(buildIndex);
}

Routine GameUIDrift::SceneLoadAsync(int buildIndex) {
    co_await WaitForSeconds(kLoadingShownSeconds);
    sceneLoadingOperation = SceneManager::LoadSceneAsync(buildIndex);
    std::shared_ptr<AsyncOperation> op = sceneLoadingOperation;
    // Holds the new scene back until LoadingBar releases it. While activation is held, progress
    // stops at 0.9, so the loop below has to accept that value as well as isDone.
    op->allowSceneActivation = false;
    while (!(op->isDone || op->progress >= 0.9f)) {
        menuLoadTime += Time::deltaTime;
        co_await NextFrame{};
    }
}

void GameUIDrift::LoadingBar(float dt) {
    AsyncOperation* op = sceneLoadingOperation.get();
    if (!op || op->isDone) return;
    Image* bar = panels.gameStart.loadingBar.get();
    float fill = bar ? bar->fillAmount : 1.0f;
    fill = Mathf::MoveTowards(fill, op->progress + 0.2f, dt * 0.5f);
    if (bar) bar->fillAmount = fill;
    if (fill > op->progress) op->allowSceneActivation = true;
}

}  // namespace haulage

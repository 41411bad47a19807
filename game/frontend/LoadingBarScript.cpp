#include "game/frontend/LoadingBarScript.h"

#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"

#include <string>

namespace haulage {

void LoadingBarScript::OnEnable() {
    if (loadingText) loadingText->text = "Loading...";
    const std::string& name =
        MainMenuHandler::selectedMode == LevelProgress::Drift ? LoadingSceneName2 : LoadingSceneName;
    StartCoroutine(LoadNewScene(name));
}

Routine LoadingBarScript::LoadNewScene(std::string sceneName) {
    operation = SceneManager::LoadSceneAsync(sceneName);
    std::shared_ptr<AsyncOperation> op = operation;
    // The switch waits until "100%" has been on screen for a frame.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // The platform reports at most 0.9 while building, so the text reaches 100% at the end.
        float progress = Mathf::Clamp01(op->progress / 0.9f);
        if (loadingText) loadingText->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
        if (progress >= 1.0f) op->allowSceneActivation = true;
        co_await NextFrame{};
    }
}

}  // namespace haulage

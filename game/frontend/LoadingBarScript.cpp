#include "game/frontend/LoadingBarScript.h"

#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuWidgets.h"
#include "game/profile/LevelProgress.h"

#include <string>

namespace haulage {

void LoadingBarScript::OnEnable() {
    MenuWidgets::SetText(loadingText, "Loading...");
    const std::string& name =
        MainMenuHandler::selectedMode == LevelProgress::Drift ? LoadingSceneName2 : LoadingSceneName;
    StartCoroutine(LoadNewScene(name));
}

Routine LoadingBarScript::LoadNewScene(std::string sceneName) {
    operation = SceneManager::LoadSceneAsync(sceneName);
    std::shared_ptr<AsyncOperation> op = operation;
    while (op && !op->isDone) {
        // The platform reports at most 0.9 while building, so the text reaches 100% at the end.
        float progress = Mathf::Clamp01(op->progress / 0.9f);
        MenuWidgets::SetText(loadingText, std::to_string(static_cast<int>(progress * 100.0f)) + "%");
        co_await NextFrame{};
    }
}

}  // namespace haulage

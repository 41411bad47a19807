#include "game/frontend/LoadingBarScript.h"

#include "engine/ui/ScreenNotice.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"

#include <fmt/format.h>

#include <string>

namespace haulage {

void LoadingBarScript::OnEnable() {
    if (loadingText) loadingText->text = "Loading...";
    if (std::string problem = levelProblem ? levelProblem() : std::string(); !problem.empty()) {
        StartCoroutine(GoBack("This level cannot be played: " + problem));
        return;
    }
    const std::string& name =
        MainMenuHandler::selectedMode == LevelProgress::Drift ? LoadingSceneName2 : LoadingSceneName;
    StartCoroutine(LoadNewScene(name));
}

Routine LoadingBarScript::LoadNewScene(std::string sceneName) {
    operation = SceneManager::LoadSceneAsync(sceneName);
    std::shared_ptr<AsyncOperation> op = operation;
    // The switch waits until "100%" has been on screen for a frame.
    op->allowSceneActivation = false;
    float lastProgress = op->progress;
    float still = 0.0f;  // real seconds since the progress last moved
    while (!op->isDone) {
        // The platform reports at most 0.9 while building, so the text reaches 100% at the end.
        float progress = Mathf::Clamp01(op->progress / 0.9f);
        if (loadingText) loadingText->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
        if (progress >= 1.0f) op->allowSceneActivation = true;
        co_await NextFrame{};
        if (op->progress != lastProgress) {
            lastProgress = op->progress;
            still = 0.0f;
        } else if ((still += Time::unscaledDeltaTime) >= giveUpSeconds && !op->isDone) {
            const bool known = SceneManager::BuildIndexOf(sceneName) >= 0;
            Log::Error("loading screen: no progress on '{}' for {:.0f} s ({}); going back", sceneName, still,
                       known ? "the load stopped" : "no scene of that name");
            StartCoroutine(GoBack(known ? fmt::format("Loading stopped: no progress for {:.0f} seconds.", giveUpSeconds)
                                        : "This mode cannot be played yet: it is not in this build."));
            co_return;
        }
    }
}

Routine LoadingBarScript::GoBack(std::string message) {
    if (loadingText) loadingText->text = message;
    ScreenNotice::Show(message, 8.0f);
    co_await NextFrame{};  // hiding the screen stops this routine: it is the last step
    gameObject().SetActive(false);
}

}  // namespace haulage

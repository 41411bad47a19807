#pragma once
// The loading screen: each time it shows, it loads the chosen level's scene in the background
// by name and shows the progress in per cent.
//
// It never leaves the player on it for good: a level whose data cannot be played is not loaded
// (the screen says why and goes back), and a load that makes no progress for `giveUpSeconds`
// of real time (a scene that is not in the build, a load that stopped) is given up the same way.
// Going back means hiding the screen, which uncovers the menu panel it was opened over.
#include "engine/core/Core.h"

#include <functional>
#include <memory>
#include <string>

namespace haulage {

class Text;

class LoadingBarScript : public Component {
public:
    std::string LoadingSceneName;   // the career scene
    std::string LoadingSceneName2;  // the drift scene
    Ref<Text> loadingText;
    // Set in the scene: why the play selection's level cannot be played, empty when it can.
    std::function<std::string()> levelProblem;
    float giveUpSeconds = 10.0f;

    void OnEnable() override;
    Routine LoadNewScene(std::string sceneName);

    // The load under way (for the progress display and tests); empty before the first.
    std::shared_ptr<AsyncOperation> operation;

private:
    Routine GoBack(std::string message);
};

}  // namespace haulage

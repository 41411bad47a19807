#pragma once
// The loading screen: each time it shows, it loads the chosen level's scene in the
// background by name and shows the progress in per cent.
#include "engine/core/Core.h"

#include <memory>
#include <string>

namespace haulage {

class Text;

class LoadingBarScript : public Component {
public:
    std::string LoadingSceneName;   // the career scene
    std::string LoadingSceneName2;  // the drift scene
    Ref<Text> loadingText;

    void OnEnable() override;
    Routine LoadNewScene(std::string sceneName);

    // The load under way (for the progress display and tests); empty before the first.
    std::shared_ptr<AsyncOperation> operation;
};

}  // namespace haulage

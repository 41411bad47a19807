#pragma once
// The splash: a bar that fills over ten seconds, then the menu.
#include "engine/core/Core.h"

namespace haulage {

class Image;
class Text;

class SplashScreen : public Component {
public:
    static constexpr float loadDelay = 10.0f;  // seconds before the menu loads
    static constexpr int menuBuildIndex = 1;

    float progressPercentage = 0.0f;  // 0..1
    Ref<Image> barFiller;
    Ref<Text> percentageText;

    void Start() override;
    void Update() override;
    void LoadMainMenu();
};

}  // namespace haulage

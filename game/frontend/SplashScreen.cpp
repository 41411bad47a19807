#include "game/frontend/SplashScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace haulage {

void SplashScreen::Start() {
    progressPercentage = 0.0f;
    // The load is timed on its own, not by the bar: the menu may come a frame either side of full.
    Invoke(&SplashScreen::LoadMainMenu, loadDelay);
}

void SplashScreen::Update() {
    if (progressPercentage >= 1.0f) return;
    progressPercentage += Time::deltaTime * 0.1f;
    if (barFiller) barFiller->fillAmount = progressPercentage;
    // Rounded, no decimals; the last step may pass 100 at a low frame rate.
    if (percentageText) percentageText->text = std::to_string(static_cast<long>(std::lround(progressPercentage * 100.0f))) + "%";
}

void SplashScreen::LoadMainMenu() { SceneManager::LoadScene(menuBuildIndex); }

}  // namespace haulage

// Weather zones: each zone the truck drives through toggles the mode's weather, rain
// (with its sound) in City and snow in Jungle. The effects sit on the follow camera's
// pivot.
#include "game/career/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/imagefx/RainEffect.h"
#include "packages/imagefx/SnowEffect.h"

namespace haulage {

void GameManager::WeatherChange() {
    if (!rig_PivotCamTransform) {
        Log::Warn("GameManager: no rig_PivotCamTransform for the weather effects");
        return;
    }
    GameObject& pivot = rig_PivotCamTransform->gameObject();
    auto* rain = pivot.GetComponent<RainEffect>();
    auto* snow = pivot.GetComponent<SnowEffect>();
    const bool weatherOn = (rain && rain->enabled()) || (snow && snow->enabled());
    // Only City (rain) and Jungle (snow) have weather; Snow and Dessert zones do nothing.
    const int mode = MainMenuHandler::selectedMode;
    if (mode == 2) {
        if (snow) snow->SetEnabled(!weatherOn);
    } else if (mode == 1) {
        if (rain) rain->SetEnabled(!weatherOn);
        if (rainSound) {
            if (weatherOn)
                rainSound->Stop();
            else
                rainSound->Play();
        }
    }
}

}  // namespace haulage

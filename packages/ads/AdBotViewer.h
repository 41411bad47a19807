#pragma once
// Sits in front of the advert overlay in bot runs and does what a player would: waits
// for the reward, or closes the advert as soon as it shows (AdSettings::viewer).
#include "engine/core/Core.h"

namespace haulage {

class AdOverlay;

class AdBotViewer : public Component {
public:
    Ref<AdOverlay> overlay;
    void Update() override;
};

}  // namespace haulage

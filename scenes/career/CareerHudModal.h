#pragma once
// A panel laid over the driving HUD (results, pause, the coin offer): while any such panel
// is shown, the driving HUD beneath is dimmed and takes no touches, so a tap beside the
// panel's buttons never reaches a pedal or the horn under it.
#include "engine/core/Core.h"

namespace haulage {

class CanvasGroup;

class CareerHudModal : public Component {
public:
    Ref<CanvasGroup> covered;   // the driving HUD's group
    float coveredAlpha = 0.35f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace haulage

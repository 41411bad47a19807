#pragma once
// Puts the settings' driving controls on a scene's on-screen controls: the stored choice
// (buttons, steering wheel or tilt) and the sensitivity of tilt steering, at start and
// again whenever they change (a selector on the scene's pause panel, say).
#include "engine/core/Core.h"

namespace haulage {

class RigControls;

class DrivingControlsSetting : public Component {
public:
    Ref<RigControls> controls;

    void Start() override;
    void Update() override;

private:
    void Apply();
    float stockTilt_ = 0.0f;
    int appliedChoice_ = -1;
    float appliedSensitivity_ = 0.0f;
};

}  // namespace haulage

#pragma once
// Test-track helpers for whoever drives it: a button that cycles the controls between
// keyboard/controller, the touch buttons and tilt, and the R key that puts the player's
// truck back on the grid.
#include "engine/core/Core.h"

namespace haulage {

class Text;

class DriftTestControls : public Component {
public:
    DriftTestControls() = default;
    DriftTestControls(const DriftTestControls&) = default;

    Ref<Text> label;  // names the controls in use

    // Keyboard -> touch buttons -> tilt -> keyboard.
    void CycleControls();
    // The player's truck back on the start line, at rest.
    void ResetTruck();

    void Start() override;
    void Update() override;

private:
    void ShowLayout();
};

}  // namespace haulage

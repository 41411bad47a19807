#pragma once
// Keeps at most one of its toggles on (the radio buttons of a settings panel).
#include "engine/core/Component.h"

#include <vector>

namespace haulage {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Every toggle of the group, shown or hidden.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    // `on` was just turned on: the others go off.
    void NotifyToggleOn(Toggle& on, bool notify = true);
};

}  // namespace haulage

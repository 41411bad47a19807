#include "game/profile/ControlChoice.h"

#include "engine/store/ProfileStore.h"
#include "game/profile/ProfileKeys.h"

#include <algorithm>
#include <cmath>

namespace haulage {

ControlChoice::Choice ControlChoice::Of(int stored) {
    switch (stored) {
        case SteeringWheel: return SteeringWheel;
        case Tilt: return Tilt;
        default: return Buttons;
    }
}

ControlChoice::Choice ControlChoice::Stored() { return Of(ProfileStore::GetInt(ProfileKeys::Controls)); }

void ControlChoice::Store(Choice choice) {
    ProfileStore::SetInt(ProfileKeys::Controls, choice);
    // The drift race has no steering wheel: it steers by tilt or by its buttons.
    ProfileStore::SetString(ProfileKeys::ControlMode, choice == Tilt ? driftTilt : driftButtons);
}

float ControlChoice::Sensitivity() {
    const float f = ProfileStore::GetFloat(ProfileKeys::Sensitivity);
    if (!std::isfinite(f) || f <= 0.0f) return defaultSensitivity;
    return std::clamp(f, minSensitivity, maxSensitivity);
}

void ControlChoice::StoreSensitivity(float factor) {
    if (!std::isfinite(factor)) factor = defaultSensitivity;
    ProfileStore::SetFloat(ProfileKeys::Sensitivity, std::clamp(factor, minSensitivity, maxSensitivity));
}

int ControlChoice::ControllerKindOf(Choice choice) {
    // The vehicle package numbers its kinds 0 touch buttons, 1 tilt, 2 steering wheel.
    switch (choice) {
        case SteeringWheel: return 2;
        case Tilt: return 1;
        default: return 0;
    }
}

}  // namespace haulage

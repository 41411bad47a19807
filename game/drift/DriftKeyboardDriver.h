#pragma once
// The player at a keyboard or a game controller: the engine's "Horizontal" and
// "Vertical" axes, "Jump" for the handbrake, either Shift key for the boost, and
// page up / page down for a manual gearbox.
#include "game/drift/DriftDriver.h"

namespace haulage {

class DriftKeyboardDriver final : public DriftDriver {
public:
    void StepInput(VehicleControlDrift& car) override;
    static DriftKeyboardDriver& Instance();
};

}  // namespace haulage

#pragma once
// The drift race set-up: how the player steers and which truck is the player's. The
// opponents' path and the camera wiring come with the race itself.
#include "engine/core/Core.h"
#include "game/drift/ControlModeDrift.h"

namespace haulage {

class VehicleControlDrift;

class AIControl : public Component {
public:
    AIControl() = default;
    AIControl(const AIControl&) = default;

    // The live set-up of the loaded race; null when none is loaded.
    static inline AIControl* manage = nullptr;
    // The player's truck: the on-screen controls drive it.
    static inline Ref<VehicleControlDrift> CurrentVehicle;

    ControlModeDrift controlMode = ControlModeDrift::Simple;
    Ref<Transform> firstAINode;
    Ref<Transform> startPoint;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace haulage

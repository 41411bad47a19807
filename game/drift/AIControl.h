#pragma once
// The drift race set-up: how the player steers, the level's first path node and start
// point, and which truck is the player's; it wires the player's truck to the race camera.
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

    // The player's truck was made: it follows the path from the first node, the controls
    // drive it and the race camera follows it.
    void PlayerCarAssigning(GameObject* playerCar);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace haulage

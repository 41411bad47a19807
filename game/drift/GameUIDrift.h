#pragma once
// The drift race display. For now it holds the race state that the trucks read and
// write (start and finish flags, the drift counter, the off-track flag) and the two
// on-screen control groups; the count-down, the scoring and the screens come with the
// race itself.
#include "engine/core/Core.h"

namespace haulage {

class GameUIDrift : public Component {
public:
    GameUIDrift() = default;
    GameUIDrift(const GameUIDrift&) = default;

    // The live display of the loaded race; null when none is loaded.
    static inline GameUIDrift* manage = nullptr;

    struct GamePlay {
        Ref<GameObject> root;
        Ref<GameObject> buttonsUI;  // on-screen steering buttons
        Ref<GameObject> accelUI;    // tilt steering controls
    };
    struct Panels {
        GamePlay gamePlay;
    };
    Panels panels;

    bool canDrift = false;   // drifts may be counted
    int driftAmount = 0;     // the player's drift counter
    bool gameStarted = false;
    bool gameFinished = false;
    bool carPenalty = false;       // the truck is on an off-track surface
    bool carWrongWay = false;
    bool carBrakeWarning = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace haulage

#pragma once
// An extra race camera aimed at one of the player's truck's camera targets: at start it takes
// target `targetIndex` of the truck's PlayerDriftTruck and makes it the target of the race
// camera on the same object.
#include "engine/core/Core.h"

namespace haulage {

class ExtraCam : public Component {
public:
    ExtraCam() = default;
    ExtraCam(const ExtraCam&) = default;

    int targetIndex = 0;
    Ref<Transform> targetTransform;

    void Start() override;
};

}  // namespace haulage

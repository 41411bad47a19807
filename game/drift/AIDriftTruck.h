#pragma once
// Completes an opponent truck: it starts on the level's first path node, and once the race
// has counted its finish it stops racing and cools down behind the field.
#include "engine/core/Core.h"

namespace haulage {

class AIDriftTruck : public Component {
public:
    AIDriftTruck() = default;
    AIDriftTruck(const AIDriftTruck&) = default;

    void Awake() override;
    // The race counted this truck's finish at the line.
    void CrossedFinishLine();
};

}  // namespace haulage

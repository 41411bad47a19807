#pragma once
// On a gameplay truck: shows the front, prop and top parts the player equipped in the
// garage (the play selection's choice). Paint and rims arrive through the shared materials.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class TruckGameplayCustomized : public Component {
public:
    // Indexed like the garage's fronts, props and tops.
    std::vector<Ref<GameObject>> truckFrontGameplay, truckPropsGameplay, truckTopsGameplay;

    void Start() override;
};

}  // namespace haulage

#pragma once
// The garage's paint shop: body paint, rims, fronts, props and tops.
#include "engine/core/Core.h"

namespace haulage {

class TruckCustomization : public Component {
public:
    // Puts the equipped paint and rims back on the truck before the player leaves the garage,
    // taking off whatever was only previewed.
    void SettingOriginalTextureAndRim();
};

}  // namespace haulage

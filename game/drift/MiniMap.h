#pragma once
// The drift minimap's camera: over the player's truck, 25 units above the map's plane,
// looking straight down and turned with the truck, so the map turns as the truck does.
#include "engine/core/Core.h"

namespace haulage {

class MiniMap : public Component {
public:
    MiniMap() = default;
    MiniMap(const MiniMap&) = default;

    Ref<Transform> mapPlane;
    Ref<Transform> miniMapCamera;

    void Update() override;
};

}  // namespace haulage

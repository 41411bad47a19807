#pragma once
// A racer's mark on the drift minimap: a child of the racer on the map's own layer that
// stays on the map's plane under it, turned with it.
#include "engine/core/Core.h"

namespace haulage {

class MiniMapMarker : public Component {
public:
    MiniMapMarker() = default;
    MiniMapMarker(const MiniMapMarker&) = default;

    float planeHeight = 0.0f;  // the map's plane: the mark floats a metre over it

    void LateUpdate() override;
};

}  // namespace haulage

#pragma once
// On each parking truck: the camera above it that looks down on it, shown beside the
// follow view while the truck is close to an obstacle.
#include "engine/core/Core.h"

namespace haulage {

class ParkingCar : public Component {
public:
    Ref<GameObject> topCam;
};

}  // namespace haulage

#pragma once
// The checkpoint rings of one City level, in driving order.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace haulage {

struct CityCheckPoints {
    std::vector<Ref<GameObject>> cityLevelCheckPoints;
};

}  // namespace haulage

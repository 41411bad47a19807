#pragma once
// The checkpoint rings of one Dessert level, in driving order.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace haulage {

struct DessertCheckPoints {
    std::vector<Ref<GameObject>> dessertLevelCheckPoints;
};

}  // namespace haulage

#pragma once
// The checkpoint rings of one Jungle level, in driving order.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace haulage {

struct OffroadCheckPoints {
    std::vector<Ref<GameObject>> offroadLevelCheckPoints;
};

}  // namespace haulage

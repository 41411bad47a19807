#pragma once
// The checkpoint rings of one Snow level, in driving order.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace haulage {

struct SnowCheckPoints {
    std::vector<Ref<GameObject>> snowLevelCheckPoints;
};

}  // namespace haulage

#pragma once
// On every trailer: where the coupling guide line from the truck ends.
#include "engine/core/Core.h"

namespace haulage {

class TrailerLRPoint : public Component {
public:
    Ref<GameObject> trailerLR;
};

}  // namespace haulage

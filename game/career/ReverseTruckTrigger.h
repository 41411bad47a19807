#pragma once
// A trigger under the reverse marker: the truck driving in starts the assisted reverse
// onto the trailer. The marker is hidden then, so it starts once.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class ReverseTruckTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

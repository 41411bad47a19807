#pragma once
// A volume that puts the truck back above its last checkpoint (off the road, in the
// water). It stays and fires on every entry.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class SpawnTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

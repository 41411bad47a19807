#pragma once
// A volume that fails the level when the truck drives in.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class LevelFailedTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

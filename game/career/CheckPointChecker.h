#pragma once
// The trigger volume inside a checkpoint ring (a child of the ring object). The truck or
// its trailer passing through hides the ring, moves the chain on to the next ring and
// pays the ring bonus.
#include "engine/core/Core.h"

namespace haulage {

class CheckPointChecker : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

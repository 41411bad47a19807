#pragma once
// A trigger volume of the crane's own point sequence: the crane touching it (a collider
// tagged "Player") moves the crane on to its next point.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class CranePointChecker : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

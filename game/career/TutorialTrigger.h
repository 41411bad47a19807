#pragma once
// A volume under the first level's tutorial: the truck driving in runs the next tutorial
// step, and the volume goes, so each one fires once.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class TutorialTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

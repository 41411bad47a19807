#pragma once
// On a trailer's "Trailer Attach Point": when the truck's coupling point (the collider
// tagged "TrailerAttachPoint") enters its trigger, the trailer is coupled, and the
// follow camera takes this trailer's distance and height.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class TrailerAttachCustom : public Component {
public:
    float tps_TrailerDistance = 18.0f;
    float tps_TrailerHeight = 6.0f;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

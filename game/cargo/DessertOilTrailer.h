#pragma once
// On the desert oil tanker: its coupling point, which a control or an animation of the
// level shows when the tanker may be coupled.
#include "engine/core/Core.h"

namespace haulage {

class DessertOilTrailer : public Component {
public:
    Ref<GameObject> trailerAttachPoint;

    void EnableAttachPoint();
};

}  // namespace haulage

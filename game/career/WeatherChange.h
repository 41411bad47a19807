#pragma once
// A weather zone's trigger, under the zone's marker: the truck driving in toggles the
// weather and hides the marker, so each zone acts once.
#include "engine/core/Core.h"

namespace haulage {

class Collider;

class WeatherChange : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

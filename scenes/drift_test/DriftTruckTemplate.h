#pragma once
// The drift truck: a 1200 kg body on four wheels, lights, engine sounds that follow the
// rpm, wheel dust, exhaust flames for gear changes and the boost. Built inactive, as a
// template to Instantiate; its wheels and their physics are made when a copy wakes.
#include "engine/core/Math.h"

#include <string>

namespace haulage {

class GameObject;

struct DriftTruckLook {
    Vec4 paint{0.95f, 0.55f, 0.08f, 1.0f};
    std::string name = "DriftTruck";
};

class DriftTruckTemplate {
public:
    // Geometry the track and the tests rely on.
    static constexpr float kBodyMass = 1200.0f;
    // The body's origin rides this high above flat ground when the truck stands still.
    static constexpr float kRideHeight = 1.0f;
    // Local height of the visual wheels as built: the top of the suspension travel.
    static constexpr float kWheelTop = -0.48f;
    static constexpr float kTrack = 1.8f;       // left to right wheel centres
    static constexpr float kWheelBase = 2.7f;   // front to rear axle

    // The template, inactive, in the scene being built. The surface rows read the
    // "street" tag as the track and "grass" as the off-track run-off.
    static GameObject* Build(const DriftTruckLook& look = {});
};

}  // namespace haulage

#pragma once
// A low-poly lorry assembled from parts, facing +Z with its wheels on y = 0: a chassis,
// a cab, a box body and four wheels, each its own child object so that wheels can
// turn and steer and parts can be hidden or repainted. Children are named "Chassis",
// "Cab", "Body", "Exhaust" and "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR".
#include "engine/core/Math.h"

#include <string>

namespace haulage {

class GameObject;
class Material;
class Transform;

struct TruckLook {
    Vec4 paint{0.80f, 0.12f, 0.08f, 1.0f};
    Vec4 body{0.92f, 0.92f, 0.90f, 1.0f};  // the box body
    bool boxBody = true;                    // false: a bare tractor unit
};

class TruckModel {
public:
    // Meshes and materials go to the current scene's assets.
    static GameObject* Build(const TruckLook& look = {}, Transform* parent = nullptr, const std::string& name = "Truck");
    static constexpr float kWheelRadius = 0.52f;
};

}  // namespace haulage

#pragma once
// Ready-made traffic for scenes: a small car, and a group of closed paths with cars spread
// along them. A group is one object: show or hide it to turn its traffic on or off.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace haulage {

class GameObject;
class Transform;
class TrafficCar;

class TrafficTemplates {
public:
    // A low-poly car with a kinematic body and a box collider, under `parent`.
    static TrafficCar* Car(const Vec4& paint, Transform* parent = nullptr, const std::string& name = "Traffic Car");
    // One object holding a TrafficPath per loop (its points as "Waypoint i" children) and
    // `carsPerLoop` cars spaced evenly along each.
    static GameObject* PathGroup(const std::string& name, const std::vector<std::vector<Vec3>>& loops,
                                 int carsPerLoop, float cruiseSpeed = 9.0f);
};

}  // namespace haulage

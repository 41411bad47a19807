#pragma once
// Builds a parking course's layout objects from its level data: obstacles tagged "Hurdle"
// on their layers (barrier 14, cone 15, wall 16, container 17, drum 0) with the trigger
// volumes around them, the marked bay with its "ParkComplete" trigger, and the bridge of
// the course that has one.
#include "engine/core/Math.h"
#include "scenes/parking/ParkingCourse.h"

#include <string>

namespace haulage {

class GameObject;
class Material;
class Mesh;
class Transform;

class ParkingCourseBuilder {
public:
    // Meshes and materials every course shares.
    struct Kit {
        Mesh* cube = nullptr;
        Mesh* cone = nullptr;
        Mesh* drum = nullptr;
        Mesh* ramp = nullptr;  // unit wedge, scaled per bridge
        Material* coneOrange = nullptr;
        Material* coneWhite = nullptr;
        Material* barrier = nullptr;
        Material* concrete = nullptr;
        Material* container[3] = {};
        Material* drumBlue = nullptr;
        Material* lineWhite = nullptr;
        Material* bayFill = nullptr;
        Material* steel = nullptr;
        Material* asphalt = nullptr;
    };
    static Kit MakeKit();

    // Tops of the solid shapes (a truck's frame rides 0.8 m up, so even cones reach it).
    static constexpr float coneHeight = 1.0f;
    static constexpr float drumHeight = 1.0f;
    static constexpr float barrierHeight = 1.1f;
    static constexpr float wallHeight = 1.5f;
    static constexpr float containerHeight = 2.6f;
    static constexpr float containerLength = 6.6f;  // along its local +X from its origin
    static constexpr float volumeHeight = 4.0f;
    // The bay wins once a truck's nose is this deep into its far end.
    static constexpr float bayTriggerDepth = 2.0f;

    static GameObject* Build(const ParkingCourse& course, Kit& kit, Transform* parent, const std::string& name);
    // The obstacle's own object (tagged "Hurdle", on its layer) with its look and collider.
    static GameObject* Obstacle(const ParkingObstacle& o, Kit& kit, Transform* parent, int index);
    // Footprint of an obstacle (size across x, along z, in its own frame) and its centre there.
    static Vec2 Footprint(const ParkingObstacle& o, Vec2* localCentre = nullptr);
    // Where the bay's win trigger sits (world), and its size.
    static Vec3 BayTriggerCentre(const ParkingBay& bay);
};

}  // namespace haulage

#pragma once
// One parking course as its level file describes it. Every course starts where the trucks
// stand: the origin, facing +Z. Positions are metres on the ground (x right, z forward),
// headings degrees clockwise from +Z, as everywhere in the game.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace haulage {

enum class ObstacleKind { Cone, Barrier, Wall, Container, Drum };

struct ParkingObstacle {
    ObstacleKind kind = ObstacleKind::Cone;
    Vec2 position{0.0f};  // walls: the middle of from..to
    float heading = 0.0f;
    float length = 0.0f;  // barriers and walls (along their heading)
    // Metres the top-camera volume reaches past the obstacle; 0: no volume.
    float cameraMargin = 2.0f;
};

struct ParkingBay {
    Vec2 position{0.0f};  // centre of the marked rectangle
    float heading = 0.0f; // the way a truck parked in it faces
    float width = 4.5f;
    float length = 11.0f;
    float elevation = 0.0f;  // height of the surface it is painted on
};

struct ParkingBridge {
    Vec2 position{0.0f};   // foot of the ramp, on the centre line
    float heading = 0.0f;  // up the ramp
    float width = 6.0f;
    float rampLength = 16.0f;
    float deckLength = 22.0f;
    float height = 1.8f;
    // The volume tagged "BridgeOffTrigger" that makes the bridge solid.
    Vec2 triggerPosition{0.0f};
    Vec2 triggerSize{6.0f, 2.0f};  // across, along (the trigger faces the bridge's heading)
};

struct ParkingCourse {
    int course = 0;  // 1 to 10
    std::string name;
    ParkingBay bay;
    std::vector<ParkingObstacle> obstacles;
    std::optional<ParkingBridge> bridge;
    // The line a careful driver takes from the start into the bay (bots follow it; the
    // level map draws it).
    std::vector<Vec2> route;
    // Walking pace of the careful driver (km/h) on straights and in bends.
    float cruiseSpeed = 12.0f;
    float bendSpeed = 6.0f;
};

const char* ObstacleKindName(ObstacleKind k);
// The layer of each kind (it decides where a hit mark goes).
int ObstacleLayer(ObstacleKind k);

}  // namespace haulage

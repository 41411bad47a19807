#pragma once
// The layout of one career level as the level files give it (assets/levels/career):
// its points and what completes each, its checkpoint rings, the route arrows and the
// level's volumes. Positions are world positions in metres; yaw in degrees (+90 turns
// forward, +Z, to the right, +X).
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace haulage {

// What completes a level point while it is the active one.
enum class PointReach {
    Start,     // point 0: the truck's start pose; start-up moves on from it
    Trigger,   // driving into the point's volume
    Coupling,  // coupling the trailer
    Tanker,    // the tanker full, or the filling-station panel done
    Cutscene,  // the end of a cutscene
    Crane,     // the crane's hook reaching the point's volume (turning, lowering, lifting)
    Forklift,  // a forklift pick-up or set-down
    Load,      // a load picked up from its trailer
};

struct CareerPose {
    Vec3 position{0.0f};
    float yaw = 0.0f;
};

struct CareerVolume {
    Vec3 position{0.0f};  // centre of the box's bottom face
    float yaw = 0.0f;
    Vec3 size{1.0f};
};

struct CareerPoint {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    PointReach reachedBy = PointReach::Trigger;
    // The volume of a Trigger or Crane point, or the work spot of a Forklift point (bottom
    // face centred on the point); zero where a point has none.
    Vec3 size{0.0f};
    std::string notifyText;
    bool willPannelCome = true;
    Vec3 marker{0.0f};  // where the map marker and compass show (points 1 on)
    // Point 0 only: poses of its children in order; pose 0 is the trailer's parking pose,
    // further ones the poses a level's script names (tanker filling, crane, forklift).
    std::vector<CareerPose> poses;
    // The driving line from the previous point to this one, (x, z) in order: where the
    // roads take a truck. Not used by play; the level's bot follows it and its map draws it.
    std::vector<Vec2> via;
    // The first level's tutorial triggers, in the order the truck meets them. A point with
    // any carries the tutorial; its marker is the pose the tutorial puts the truck at.
    std::vector<CareerVolume> tutorialTriggers;
    // A forklift point where a load waits to be picked up: "car" or "cage" (empty for
    // none); the load stands at the point's position, facing its yaw.
    std::string load;
};

struct CareerRing {
    Vec3 position{0.0f};  // on the road, under the hoop's centre
    float yaw = 0.0f;
    float radius = 6.0f;
};

struct CareerLevelData {
    std::string file;   // the file's name, for messages
    int mode = 1;       // play-selection number: 1 City, 2 Jungle, 3 Snow, 4 Dessert
    int levelIndex = 0; // 0..9 (the player's level number minus one)
    bool placeholder = false;  // a plain route standing in until the level is laid out
    std::vector<CareerPoint> points;
    std::vector<CareerRing> rings;  // in driving order
    std::vector<CareerPose> routeArrows;
    std::vector<CareerVolume> weatherZones, spawnVolumes, failureVolumes;
};

}  // namespace haulage

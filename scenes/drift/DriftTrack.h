#pragma once
// One drift track as its file gives it (assets/levels/drift/track_NN.json, written by
// tools/drift_tracks.py): a closed road with its widths, what lies beyond each edge, the
// racing line with its speed profile, the opponents' path nodes, the grid, the pick-ups,
// the start cut-scene's camera, the star times, the opponents, the lamps and the scenery.
//
// Positions are world positions in metres (+X right, +Y up, +Z forward); a yaw is in
// degrees, 0 facing +Z and +90 facing +X. "Left" and "right" are as seen by a driver going
// round the track the right way. The road's centre line starts on the finish line: centre
// point 0 lies on it, and the line runs on from there in driving order.
#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

// Where the track is: decides the scenery, the ground and the barriers' default looks.
enum class DriftPlace { Airfield, Harbour, City, Mountain };
// The time of day: sky, sun and fog; a night track is lit by its lamps.
enum class DriftLighting { Day, Dusk, Night };

// What lies beyond one edge of the road.
enum class DriftEdgeKind {
    Wall,   // a barrier right at the road's edge
    Grass,  // a run-off of grass (an off-track surface: penalty time), closed by a barrier
    Sand,   // the same in sand
    Drop,   // a ledge, then nothing: a truck that goes over falls into a drop trigger
};
// How a barrier looks (every style is solid).
enum class DriftWallStyle { Concrete, Tyres, Armco, Fence, Building, Containers, Rock };
enum class DriftSide { Left, Right };
// A white pick-up gives the white trail, a yellow one the yellow trail.
enum class DriftNitroKind { White, Yellow };
enum class DriftSceneryKind {
    Hangar, Tower, Plane, Tank, Crane, Containers, Warehouse, Ship, Building, Tree, Pine, Rock,
    Grandstand, Billboard, Marking,
};

struct DriftCentrePoint {
    Vec3 position{0.0f};     // on the road surface
    float left = 6.0f;       // metres from the centre line to the road's left edge
    float right = 6.0f;      // ... and to its right edge
    // The racing line: metres to the right of the centre line (negative: to the left),
    // and the speed it is driven at here (m/s, the friction-limited profile of the level
    // tool; the opponents' braking follows it).
    float lineOffset = 0.0f;
    float lineSpeed = 10.0f;
};

// One stretch of one side: from centre point `from` up to the next stretch's `from` of the
// same side (the last stretch runs on round the loop to the first one's).
struct DriftEdge {
    int from = 0;
    DriftEdgeKind kind = DriftEdgeKind::Wall;
    DriftWallStyle style = DriftWallStyle::Concrete;
    // Grass and sand: the run-off's width before its barrier. Drop: the ledge of road
    // surface before the edge (0: the fall starts at the road's edge).
    float runoff = 0.0f;
    // Drop only: how far below the road the ground (or the water) is.
    float depth = 0.0f;
};

// An opponents' path node. Each node faces the next one; opponents brake at braking
// nodes when they come in fast.
struct DriftNode {
    Vec3 position{0.0f};
    bool braking = false;
    float speed = 0.0f;  // the racing line's profile speed here, m/s
};

struct DriftPose {
    Vec3 position{0.0f};  // on the road surface
    float yaw = 0.0f;
};

struct DriftNitro {
    Vec3 position{0.0f};  // on the road surface, under the pick-up
    DriftNitroKind kind = DriftNitroKind::White;
};

// A street lamp: its post stands at `position` and its head hangs `height` metres up,
// reaching out towards `yaw`; it lights a pool of road `range` metres round.
struct DriftLamp {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    float height = 8.0f;
    Vec3 colour{1.0f, 0.85f, 0.6f};
    float range = 16.0f;
};

struct DriftScenery {
    DriftSceneryKind kind = DriftSceneryKind::Building;
    Vec3 position{0.0f};  // the middle of its footprint, on the ground
    float yaw = 0.0f;
    Vec3 size{10.0f};     // width (its x), height, depth (its z)
};

// The start cut-scene's camera: at `time` seconds it stands at `position` looking at
// `lookAt`; in between it glides from key to key.
struct DriftCameraKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    Vec3 lookAt{0.0f};
};

// A computer opponent: its name, its paint, and its pace (1 = the racing line's profile;
// below 1 slower).
struct DriftOpponent {
    std::string name;
    Vec3 paint{1.0f};
    float pace = 1.0f;
};

// Where a point lies along the road.
struct DriftTrackSpot {
    int segment = 0;        // centre point at the segment's start
    float t = 0.0f;         // 0..1 along the segment
    float arc = 0.0f;       // metres along the centre line from the finish line
    float lateral = 0.0f;   // metres to the right of the centre line
    float height = 0.0f;    // the road surface's height there
    float distance = 0.0f;  // horizontal distance from the centre line
};

struct DriftTrack {
    std::string file;        // the file's name, for messages
    int number = 1;          // 1..10 (the level index plus one)
    std::string name;        // "Airfield Loop"
    DriftPlace place = DriftPlace::Airfield;
    DriftLighting lighting = DriftLighting::Day;
    float groundHeight = 0.0f;           // the ground round the track
    std::optional<float> waterHeight;    // the sea or a river, where there is one

    std::vector<DriftCentrePoint> centre;  // closed loop; point 0 on the finish line
    std::vector<DriftEdge> leftEdges, rightEdges;  // each sorted by `from`, the first from 0
    std::vector<DriftPose> grid;           // the player's slot first, then the opponents'
    std::vector<DriftNode> nodes;          // in driving order; node 0 on the finish line
    int startPoint = 0;                    // the node a lap is counted at (the first node)
    std::vector<DriftNitro> nitros;
    std::vector<DriftCameraKey> cutscene;  // about 18 s, from time 0
    // The star times (seconds for the lap): under star3Time three stars, under star2Time
    // two, under star1Time one.
    float star3Time = 60.0f, star2Time = 70.0f, star1Time = 80.0f;
    float pathLength = 0.0f;               // the race's 100 %: the centre line's length
    std::vector<DriftOpponent> opponents;  // one per grid slot after the player's
    std::vector<DriftLamp> lamps;
    std::vector<DriftScenery> scenery;

    // --- Geometry of the loop (all horizontal unless said) -----------------------------
    int Count() const { return static_cast<int>(centre.size()); }
    int Next(int i) const { return Count() == 0 ? 0 : (i + 1) % Count(); }
    int Prev(int i) const { return Count() == 0 ? 0 : (i + Count() - 1) % Count(); }
    // The driving direction at centre point i (the mean of its two segments), unit, y 0.
    Vec3 Forward(int i) const;
    // The driver's right at centre point i, unit, y 0.
    Vec3 Right(int i) const;
    Vec3 LeftEdgePoint(int i) const;
    Vec3 RightEdgePoint(int i) const;
    Vec3 RacingLinePoint(int i) const;
    // Metres along the centre line from point 0 to point i, and the whole loop.
    std::vector<float> ArcLengths() const;
    float CentreLength() const;
    // The stretch of `side` that point i belongs to.
    const DriftEdge& EdgeAt(DriftSide side, int i) const;
    // The nearest place on the centre line to (x, z).
    DriftTrackSpot Locate(Vec2 xz) const;
    // The finish line: centre point 0 facing the driving direction.
    DriftPose FinishPose() const;
    // The yaw node i faces: towards node i + 1.
    float NodeYaw(int i) const;
    // The racing line's lap time at its profile speeds, seconds.
    float IdealLapTime() const;
};

const char* DriftPlaceName(DriftPlace p);
const char* DriftLightingName(DriftLighting l);
const char* DriftEdgeKindName(DriftEdgeKind k);
const char* DriftWallStyleName(DriftWallStyle s);
const char* DriftNitroKindName(DriftNitroKind k);
const char* DriftSceneryKindName(DriftSceneryKind k);
// The yaw of a horizontal direction (x, z): 0 for +Z, 90 for +X.
float DriftYawOf(Vec2 direction);
Vec2 DriftDirectionOf(float yaw);

// The ground tags the drift trucks' surface table knows: the road and its ledges, and the
// two off-track surfaces (penalty time). The race's trigger tags.
namespace drift_tags {
inline constexpr const char* kRoad = "street";
inline constexpr const char* kGrass = "grass";
inline constexpr const char* kSand = "sand";
inline constexpr const char* kDrop = "Drop";
inline constexpr const char* kFinishLine = "FinishLine";  // the racing kit's finish
inline constexpr const char* kFinish = "Finish";          // where opponents stop following the path
inline constexpr const char* kNitro = "NItros";
inline constexpr const char* kNitroYellow = "NitroYellow";  // the first child of a yellow pick-up
}  // namespace drift_tags

}  // namespace haulage

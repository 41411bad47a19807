#pragma once
// The drift test track: a closed asphalt loop and a square skid pad (tagged "street")
// in a field of grass (tagged "grass", an off-track surface for the trucks), one drift
// truck for the player and optionally opponents on a grid, a chase camera, the race
// state objects and the touch layout. For judging the trucks' feel by driving them
// (keyboard, controller or touch) and for the trucks' tests and benchmark.
#include "engine/core/Math.h"
#include "game/drift/ControlModeDrift.h"

#include <vector>

namespace haulage {

class VehicleControlDrift;

struct DriftTestOptions {
    int trucks = 1;  // the player's truck first, the rest opponents standing on the grid
    ControlModeDrift controlMode = ControlModeDrift::Simple;
    bool tiltLayout = false;  // Mobile mode: show the tilt controls instead of the buttons
    bool raceStarted = true;  // the race state's start flag (the race's count-down is not here)
    bool manualGearbox = false;
};

class DriftTestScene {
public:
    static constexpr int kBuildIndex = 10;
    static constexpr const char* kName = "DriftTest";

    // The loop: two straights along Z joined by half circles.
    static constexpr float kStraight = 120.0f;
    static constexpr float kRadius = 40.0f;
    static constexpr float kRoadWidth = 14.0f;
    static constexpr float kRoadLift = 0.03f;  // the tarmac stands this far above the grass

    // The skid pad: a flat square of tarmac ("street") off the loop, its top at kRoadLift.
    static constexpr float kSkidPadSize = 220.0f;
    static Vec3 SkidPadCentre() { return Vec3(-150.0f, kRoadLift, -300.0f); }

    static void Build(const DriftTestOptions& options = {});
    // Centre line of the loop, in driving order (anticlockwise seen from above).
    static std::vector<Vec3> CentreLine();
    // Where truck i of the grid stands, facing along the track (+Z on the start straight).
    static Vec3 GridPosition(int i);
    static Quat GridRotation();
    // The truck templates' copies, player first (after Build).
    static std::vector<VehicleControlDrift*> Trucks();
};

}  // namespace haulage

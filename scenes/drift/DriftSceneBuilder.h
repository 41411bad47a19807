#pragma once
// Build index 3: the drift race. One scene for the ten tracks under DriftManager: the live
// track built from its file (the other levels' roots stay empty and hidden), the player's
// truck and the track's opponents on the racing kit's grid, the path nodes the opponents
// follow, the start cut-scene, the race cameras (orbit, chase, two fixed views on the truck),
// the minimap, the race display with its touch controls and the pause, finish, win, loss and
// reward panels. A track whose file does not load makes only its own race unplayable: the
// player is told on screen and taken back to the menu.
//
// The builder is split by concern:
//   DriftSceneBuilder.cpp       the order of building, the race objects, trucks and cameras
//   DriftSceneBuilder_Hud.cpp   the canvases: start screen, race display, panels
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace haulage {

class DriftManager;
class GameObject;
class GameUIDrift;
class SceneLoader;
struct DriftTrack;

// What a built race holds besides the track.
struct DriftSceneOptions {
    // The player's truck in the race. Without it the opponents race alone (their tests).
    bool player = true;
    // How many of the track's opponents race (fewer: the first ones); -1 all.
    int opponents = -1;
};

struct DriftSceneBuilder {
    static constexpr int buildIndex = 3;
    static constexpr const char* sceneName = "Drift";
    static constexpr int levelCount = 10;

    // The registered builder: the chosen level (the play selection) in a few slices.
    static void Build(SceneLoader& loader);
    // The same in one go, into the scene being built, for level index `level` (tests, tools;
    // it selects that level). False when the track did not load: the scene then only tells
    // the player and goes back to the menu.
    static bool BuildLevel(int level, const DriftSceneOptions& options = {});
};

namespace drift_scene_detail {
// The layer of the racers' marks on the minimap: only the map's camera draws it.
inline constexpr int kMiniMapLayer = 12;
// The canvases, bound to the race's controller and display, and the minimap's camera
// (DriftSceneBuilder_Hud.cpp).
void BuildHud(DriftManager& manager, GameUIDrift& ui, const DriftTrack& track);
}  // namespace drift_scene_detail

}  // namespace haulage

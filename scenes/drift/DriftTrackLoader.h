#pragma once
// Reads and checks the drift track files, assets/levels/drift/track_01.json ..
// track_10.json (written by tools/drift_tracks.py). A file is checked whole before it is
// used: every problem is reported as "FILE: FIELD: what is wrong (value)", and a file with
// any problem is refused, which makes that one track unplayable and no other. Nothing
// throws; every number is range-checked and every list bounded.
//
// A file (metres, degrees; yaw 0 faces +Z, +90 faces +X):
//   { "track": 3, "name": "Harbour Quay", "place": "harbour", "lighting": "day",
//     "ground": 0, "water": -3.5,                 water: absent where there is none
//     "centre": [[x, y, z, left, right, lineOffset, lineSpeed], ...],
//                 the closed centre line in driving order, point 0 on the finish line;
//                 left/right: the road's half widths; the racing line's offset (+ right)
//                 and its profile speed in m/s
//     "left":  [{ "from": 0, "kind": "grass", "runoff": 12, "style": "tyres" },
//               { "from": 88, "kind": "drop", "runoff": 1, "depth": 4 }, ...],
//     "right": [{ "from": 0, "kind": "wall", "style": "concrete" }, ...],
//                 what lies beyond each edge, from a centre point on (the first from 0):
//                 wall | grass | sand | drop; styles concrete | tyres | armco | fence |
//                 building | containers | rock
//     "grid":  [{ "at": [x, y, z], "yaw": 90 }, ...],        the player's slot first
//     "nodes": [{ "at": [x, y, z], "brake": false, "speed": 24.5 }, ...],  node 0 on the line
//     "startPoint": 0,
//     "nitros": [{ "at": [x, y, z], "kind": "white" }, ...],   white | yellow
//     "cutscene": [{ "t": 0, "at": [x, y, z], "look": [x, y, z] }, ...],
//     "stars": { "three": 62.0, "two": 70.0, "one": 80.0 },
//     "pathLength": 1432.5,
//     "opponents": [{ "name": "Rex", "paint": [0.9, 0.1, 0.1], "pace": 0.95 }, ...],
//     "lamps": [{ "at": [x, y, z], "yaw": 90, "height": 8, "colour": [1, 0.85, 0.6], "range": 16 }],
//     "scenery": [{ "kind": "hangar", "at": [x, y, z], "yaw": 0, "size": [w, h, d] }],
//     "notes": "..." }
#include "scenes/drift/DriftTrack.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

// The world a track must fit in, and the bounds of its lists.
struct DriftTrackLimits {
    static constexpr int trackCount = 10;
    static constexpr std::size_t maxFileBytes = 4u << 20;
    static constexpr int maxDepth = 6;           // JSON nesting
    static constexpr float maxXZ = 2000.0f;      // |x|, |z|
    static constexpr float minY = -100.0f, maxY = 400.0f;
    static constexpr int minCentre = 16, maxCentre = 4000;
    static constexpr float minSpacing = 0.5f, maxSpacing = 20.0f;  // between centre points
    static constexpr float maxGrade = 0.2f;      // rise over run between centre points
    static constexpr float minHalfWidth = 3.0f, maxHalfWidth = 30.0f;
    static constexpr float maxRunoff = 80.0f, maxLedge = 10.0f;
    static constexpr float minDropDepth = 2.0f, maxDropDepth = 300.0f;
    static constexpr float lineMargin = 1.0f;    // the racing line keeps this far inside the edges
    static constexpr float maxSpeed = 100.0f;    // m/s
    // What the racing line's speed profile may ask of a drift truck's tyres: sideways in a
    // corner (they hold about 12 m/s^2; the rest is the slack of measuring a bend on a few
    // points) and in braking from one point to the next, on the flat. The opponents drive
    // to the profile: one that asks for more sends them into the barriers.
    static constexpr float maxCornerGrip = 15.0f, maxBraking = 12.0f;  // m/s^2
    static constexpr float maxNodeSpeedGap = 2.0f;  // m/s between a node's speed and the line's there
    static constexpr int minNodes = 8, maxNodes = 2000;
    // Node spacing: an opponent reaches a node within 5 m and is put back on the path when
    // more than 25 m from the next one, so no two nodes stand more than 25 - 5 m apart (and
    // a little less, for the truck's front).
    static constexpr float minNodeSpacing = 3.0f, maxNodeSpacing = 18.0f;
    static constexpr float maxNodeTurn = 40.0f;  // degrees between one node's heading and the next's
    static constexpr int minOpponents = 3, maxOpponents = 5;
    static constexpr float minPace = 0.5f, maxPace = 1.5f;
    static constexpr float strayLimit = 25.0f;   // from a grid truck's front to the first nodes
    static constexpr float truckHalfWidth = 1.0f, truckHalfLength = 2.3f;
    static constexpr float maxGridBehind = 40.0f;  // the grid stands within this far past the line
    static constexpr int maxNitros = 64, maxLamps = 1024, maxScenery = 4000;
    static constexpr int minCameraKeys = 2, maxCameraKeys = 64;
    static constexpr float minCutscene = 15.0f, maxCutscene = 21.0f;  // seconds (about 18)
    static constexpr float minStarTime = 10.0f, maxStarTime = 1200.0f;
    static constexpr int maxNameLength = 40;
    static constexpr int minLamps = 8;           // on a night track
};

class DriftTrackLoader {
public:
    // "track_03.json" for track 3.
    static std::string FileName(int number);
    // levels/drift of the game's assets (AssetLocator).
    static std::filesystem::path DefaultFolder();

    // Parses and checks one file's text; `fileName` names it in the messages and
    // `expectedNumber` (0: any) is the number its name gives. False when refused.
    static bool Parse(std::string_view text, std::string_view fileName, DriftTrack& out,
                      std::vector<std::string>& errors, int expectedNumber = 0);
    static bool LoadFile(const std::filesystem::path& file, DriftTrack& out, std::vector<std::string>& errors,
                         int expectedNumber = 0);
    // Track 1..10 from the assets; every message is logged and, when asked, handed back.
    static std::optional<DriftTrack> Load(int number, std::vector<std::string>* errors = nullptr);

    // The layout checks on parsed data (also run by Parse): a closed loop that does not
    // cross itself, the racing line inside the widths, the nodes in order round the loop at
    // a spacing the opponents can follow, the grid on the road just past the finish line
    // facing the way, pick-ups, lamps and scenery where they belong, star times in order,
    // the path length matching the centre line.
    static bool Check(const DriftTrack& track, std::vector<std::string>& errors);
};

}  // namespace haulage

#pragma once
// Reads and checks the career level files, one per level: city_01.json .. city_10.json,
// jungle_01.json .., snow_.., dessert_.. in assets/levels/career. Bad data is refused with
// messages that name the file and the field; nothing is guessed.
//
// A file (every key but "mode", "level" and "points" may be left out):
//   {
//     "mode": "city",            city | jungle | snow | dessert
//     "level": 3,                the player's level number, 1..10
//     "placeholder": false,      true: a plain route until the level is laid out
//     "points": [                in route order; at least point 0 and one goal
//       { "position": [x, y, z], "yaw": 0, "reachedBy": "start",
//         "poses": [ { "position": [x, y, z], "yaw": 90 } ] },
//       { "position": [x, y, z], "yaw": 0, "reachedBy": "trigger", "size": [w, h, d],
//         "notifyText": "Trailer Found", "willPannelCome": true, "marker": [x, y, z],
//         "via": [[x, z], [x, z]],     the driving line from the previous point (bot, map)
//         "tutorialTriggers": [ { "position": [x, y, z], "yaw": 0, "size": [w, h, d] } ] },
//                                      City level 1: the point carries the tutorial, these
//                                      volumes are its triggers, its marker the truck's pose
//       { "position": [x, y, z], "reachedBy": "coupling" },
//       { "position": [x, y, z], "reachedBy": "crane", "size": [w, h, d] },
//                                      the volume the crane's hook must reach
//       { "position": [x, y, z], "reachedBy": "forklift", "size": [w, h, d], "load": "car" }
//                                      its work spot (optional), and the load ("car" or
//                                      "cage") waiting there for the forklift, if any
//     ],
//     "rings": [ { "position": [x, y, z], "yaw": 0, "radius": 6 } ],
//     "routeArrows": [ { "position": [x, y, z], "yaw": 0 } ],
//     "weatherZones": [ { "position": [x, y, z], "yaw": 0, "size": [w, h, d] } ],
//     "spawnVolumes": [ ... as weatherZones ],
//     "failureVolumes": [ ... as weatherZones ]
//   }
// "reachedBy" says what completes the point while it is active: start (point 0 only),
// trigger (driving into its volume "size"), coupling, tanker, cutscene, crane (the crane's
// hook entering its volume), forklift (a pick-up or set-down), load. The check also asks
// that the crane and forklift levels' points are reached the way their script works them
// and that their loads wait where the forklift picks them up. Point 0's "poses" are its children: pose 0 the trailer's parking pose, further
// poses those the level's script names; the check asks for as many as the script uses at
// the points the level has.
#include "game/career/CareerLevelData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class CareerLevelLoader {
public:
    static constexpr int modeCount = 4;
    static constexpr int levelsPerMode = 10;

    // "city_01.json" for mode 1 (City), level index 0.
    static std::string FileName(int mode, int levelIndex);
    // "city", "jungle", "snow", "dessert"; empty for other numbers.
    static std::string_view ModeName(int mode);
    // "City", "Jungle", "Snow", "Dessert" as the player reads them; "Career" for other numbers.
    static std::string ModeTitle(int mode);
    // The career level folder, levels/career of the game's assets (AssetLocator).
    static std::filesystem::path DefaultFolder();

    // Parses one file's text; `fileName` names it in messages. False when refused.
    static bool Parse(std::string_view text, std::string_view fileName, CareerLevelData& out,
                      std::vector<std::string>& errors);
    static bool LoadFile(const std::filesystem::path& file, CareerLevelData& out, std::vector<std::string>& errors);
    // The forty levels, City 1..10, Jungle, Snow, Dessert: every level that loads goes into `out`
    // in that order; a file that is missing or refused leaves out its own level only. False (with
    // every message) when any level is left out.
    static bool LoadAll(const std::filesystem::path& folder, std::vector<CareerLevelData>& out,
                        std::vector<std::string>& errors);
    // Why level `levelIndex` of `mode` cannot be played (its file's first problem), or empty when
    // its file in the game's assets loads.
    static std::string ProblemOf(int mode, int levelIndex);
    // The checks of start-up's assumptions on parsed data and of every number against the
    // world's limits (CareerWorldLimits); also run by Parse.
    static bool Check(const CareerLevelData& level, std::vector<std::string>& errors);
    // How many poses point 0 must have for the level's script, given its point count.
    static int RequiredPoses(int mode, int levelIndex, int pointCount);
};

}  // namespace haulage

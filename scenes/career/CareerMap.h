#pragma once
// The level map: a top-down picture of one career level's data on its road network, for
// the people who lay levels out. Roads at their width (bridges outlined), water, places
// and their names, the points with their numbers and what completes them (trigger boxes,
// coupling, tanker, ...), the driving lines, rings, route arrows, the trailer and the
// other poses of point 0, the weather/spawn/failure volumes and a scale bar, cropped to
// the level with a margin. Drawn on the CPU (text through the font library), so it works
// headless and without a GL context.
//
//   haulage --map career:MODE:N --screenshot FILE   ->   CareerMap::Run
#include "engine/core/Math.h"
#include "game/career/CareerLevelData.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/common/MapCanvas.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

using CareerMapPicture = MapPicture;

class CareerMap {
public:
    // What things are drawn in (tests look for them).
    static MapColour RoadColour(std::string_view surface);
    static constexpr MapColour pointColour{220, 30, 40};
    static constexpr MapColour waterColour{70, 130, 200};
    static constexpr MapColour drivingLineColour{200, 40, 200};
    static constexpr MapColour ringColour{240, 180, 0};
    static constexpr MapColour offRoadColour{255, 110, 0};  // a driving line off every road

    // The picture of `level` on `roads`, `width` pixels wide.
    static CareerMapPicture Draw(const CareerLevelData& level, const CareerRoadNetwork& roads, int width = 1600);

    // "career:MODE:N" (MODE city|jungle|snow|dessert, N 1..10) -> mode 1..4 and level
    // index 0..9. False with one line saying what is wrong.
    static bool ParseArgument(std::string_view arg, int& mode, int& levelIndex, std::string& error);

    // The --map command: draws the level and writes FILE as PNG. Exit code 0 when written,
    // 2 for a bad argument or a missing FILE, 1 when the level cannot be read or the file
    // written; one line on `err` when not 0.
    static int Run(std::string_view arg, const std::optional<std::string>& file, std::ostream& err);
};

}  // namespace haulage

#pragma once
// The drift track map: a top-down picture of one track's data, for the people who lay the
// tracks out. The road at its widths over its run-offs (grass, sand), the barriers by
// style, the drops with the water or the fall beyond them, the racing line coloured by its
// profile speed, the path nodes (braking ones ringed red), the grid, the finish line, the
// nitro pick-ups, the lamps and their pools, the scenery's footprints, the start
// cut-scene's camera path, a coordinate grid and a scale bar.
//
//   haulage --map drift:N --screenshot FILE   ->   DriftTrackMap::Run
#include "scenes/common/MapCanvas.h"
#include "scenes/drift/DriftTrack.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace haulage {

class DriftTrackMap {
public:
    // What things are drawn in (tests look for them).
    static constexpr MapColour roadColour{88, 88, 94};
    static constexpr MapColour grassColour{122, 170, 92};
    static constexpr MapColour sandColour{222, 200, 140};
    static constexpr MapColour waterColour{70, 130, 200};
    static constexpr MapColour dropColour{200, 30, 30};
    static constexpr MapColour nodeColour{20, 20, 20};
    static constexpr MapColour brakeColour{230, 20, 20};
    static constexpr MapColour whiteNitroColour{250, 250, 250};
    static constexpr MapColour yellowNitroColour{250, 205, 20};
    static constexpr MapColour playerColour{30, 110, 230};
    static constexpr MapColour cameraColour{170, 40, 200};
    // The racing line's colour at a speed (m/s): red slow, through yellow, to green fast.
    static MapColour SpeedColour(float speed, float slowest, float fastest);

    static MapPicture Draw(const DriftTrack& track, int width = 1600);

    // "drift:N" (N 1..10) -> N. False with one line saying what is wrong.
    static bool ParseArgument(std::string_view arg, int& number, std::string& error);

    // The --map command for drift tracks: loads and checks the track, draws it and writes
    // FILE as PNG. Exit code 0 when written, 2 for a bad argument or a missing FILE, 1 when
    // the track cannot be loaded or the file written; the reason on `err` when not 0.
    static int Run(std::string_view arg, const std::optional<std::string>& file, std::ostream& err);
};

}  // namespace haulage

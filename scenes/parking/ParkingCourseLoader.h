#pragma once
// Reads the parking courses from assets/levels/parking/courseNN.json. A file is checked
// whole before it is used: every problem is reported as "FILE: FIELD: what is wrong" and
// a course with any problem is not loaded (the scene shows an empty course instead).
//
// Format (metres, degrees clockwise from +Z; the start is the origin facing +Z):
//   { "course": 3, "name": "Cone Alley",
//     "bay": { "at": [x, z], "heading": 0, "width": 4.5, "length": 11, "elevation": 0 },
//     "obstacles": [
//       { "kind": "cone", "at": [x, z] },
//       { "kind": "cone", "from": [x, z], "to": [x, z], "count": 6 },   // a row
//       { "kind": "barrier", "at": [x, z], "heading": 90, "length": 3 },
//       { "kind": "wall", "from": [x, z], "to": [x, z] },
//       { "kind": "container", "at": [x, z], "heading": 0 },
//       { "kind": "drum", "at": [x, z], "camera": false } ],             // or a margin in m
//     "bridge": { "at": [x, z], "heading": 0, "width": 6, "rampLength": 16, "deckLength": 22,
//                 "height": 1.8, "trigger": { "at": [x, z], "size": [across, along] } },
//     "route": [[0, 0], [0, 20], ...], "cruiseSpeed": 12, "bendSpeed": 6 }
#include "scenes/parking/ParkingCourse.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class ParkingCourseLoader {
public:
    static constexpr int courseCount = 10;
    // Half the side of the ground: everything of a course stays inside it.
    static constexpr float groundHalfSize = 150.0f;
    // The bounds of a course's lists and file (a row of cones counts as its cones).
    static constexpr std::size_t maxObstacles = 400;
    static constexpr std::size_t maxRoutePoints = 1000;
    static constexpr std::size_t maxFileBytes = 1 << 20;

    static std::filesystem::path Directory();
    static std::string FileName(int course);  // "course01.json"

    // Course 1 to 10 from the assets; errors are logged and, when asked, handed back.
    static std::optional<ParkingCourse> Load(int course, std::vector<std::string>* errors = nullptr);
    static std::optional<ParkingCourse> LoadFile(const std::filesystem::path& path,
                                                 std::vector<std::string>* errors = nullptr);
    // `fileName` names the file in the messages; `expectedCourse` 0 accepts any number.
    static std::optional<ParkingCourse> Parse(std::string_view json, const std::string& fileName, int expectedCourse,
                                              std::vector<std::string>* errors = nullptr);
};

}  // namespace haulage

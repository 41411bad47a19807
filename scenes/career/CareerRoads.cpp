/*
 * Turns a road JSON file into a CareerRoadNetwork and answers distance and containment questions
 * about it on the (x, z) plane. Load hands one CareerJsonReader to the small readers, so their
 * messages gather in the caller's error list, and it passes the network on only if that list has
 * not grown. The queries scan the stored vectors on each call without an index, and they measure
 * roads and water through DistanceToPolyline.
 */
#include "scenes/career/CareerRoads.h"

#include "engine/core/Log.h"
#include "game/career/CareerJsonReader.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/CareerWorldLimits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace haulage {

namespace {

using json = nlohmann::json;

using Reader = CareerJsonReader;
using Limits = CareerWorldLimits;
constexpr Reader::Bounds kYaw{-Limits::largestYaw, Limits::largestYaw};

// A polyline of [x, z] pairs inside the ground `half` (half its size each way).
bool ReadPoints(Reader& r, const json& o, const std::string& at, Vec2 half, std::vector<Vec2>& out) {
    const json* list = r.List(o, at, "points", Limits::roadPoints, true, false);
    if (!list) return false;
    // Two points make the shortest usable line. DistanceToPolyline also relies on a list that is
    // not empty.
    if (list->size() < 2) {
        r.Error(at + ".points", "needs a list of at least two [x, z] pairs");
        return false;
    }
    // The second number is a z, so it is held to half.y: a ground of 800 by 600 allows x from -400
    // to 400 and z from -300 to 300. After a bad pair, out still holds the points before it, and
    // Load drops that road or water.
    for (std::size_t k = 0; k < list->size(); ++k) {
        auto q = r.NumbersOf((*list)[k], fmt::format("{}.points[{}]", at, k), 2,
                             {{-half.x, half.x}, {-half.y, half.y}}, "a pair of numbers [x, z] on the ground");
        if (!q) return false;
        out.emplace_back(static_cast<float>((*q)[0]), static_cast<float>((*q)[1]));
    }
    return true;
}

// True means only that position and size are usable. Trouble with the other keys shows up in the
// reader's messages, which Load checks at the end.
bool ReadPlace(Reader& r, const json& o, const std::string& at, Vec2 half, CareerPlace& p) {
    r.Keys(o, at, {"name", "kind", "position", "yaw", "size"});
    p.name = r.String(o, at, "name", Limits::text);
    p.kind = r.String(o, at, "kind", Limits::text);
    p.yaw = r.Number(o, at, "yaw", 0.0f, kYaw);
    // Both keys must be known to exist before o[...] below, because operator[] on a const json
    // object may not be used with a missing key.
    if (!o.contains("position") || !o.contains("size")) {
        r.Error(at, "needs \"position\" [x, z] and \"size\" [w, d]");
        return false;
    }
    auto pos = r.NumbersOf(o["position"], at + ".position", 2, {{-half.x, half.x}, {-half.y, half.y}},
                           "a pair of numbers [x, z] on the ground");
    auto size = r.NumbersOf(o["size"], at + ".size", 2, {{0.01, Limits::largestSize}}, "two positive sizes");
    // Both pairs have been read by now, so a single load can report a bad position and a bad size
    // together.
    if (!pos || !size) return false;
    p.position = Vec2(static_cast<float>((*pos)[0]), static_cast<float>((*pos)[1]));
    p.size = Vec2(static_cast<float>((*size)[0]), static_cast<float>((*size)[1]));
    return true;
}

// Turns the offset from the centre into the lot's own axes and compares it with the half sizes.
// With yaw 90 and size (10, 4), an offset of (0, 4) gives lx = -4 and lz = 0, which is inside,
// while (4, 0) gives lz = 4, beyond the 2 allowed.
bool InRect(Vec2 p, const CareerPlace& r, float margin) {
    const float a = glm::radians(r.yaw);
    const Vec2 d = p - r.position;
    // Local axes of a yaw about +Y in this engine's frame: x' = (cos, -sin), z' = (sin, cos).
    const float lx = d.x * std::cos(a) - d.y * std::sin(a);
    const float lz = d.x * std::sin(a) + d.y * std::cos(a);
    return std::abs(lx) <= r.size.x * 0.5f + margin && std::abs(lz) <= r.size.y * 0.5f + margin;
}

}  // namespace

// Takes the smallest distance to the line's segments. The line needs at least one point, and a
// single point is measured directly.
float DistanceToPolyline(Vec2 p, const std::vector<Vec2>& line, bool closed) {
    float best = 1e30f;
    const std::size_t n = line.size();
    if (n == 1) return glm::length(p - line[0]);
    // A closed line has one more segment, which the modulo below leads back to the start: four
    // points give segments 0-1, 1-2, 2-3 and 3-0.
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const Vec2 a = line[i], b = line[(i + 1) % n];
        const Vec2 d = b - a;
        const float len2 = glm::dot(d, d);
        // t is how far along the segment the nearest point lies, clamped to its ends. For a = (0,
        // 0), b = (10, 0) and p = (13, 4), t is 1.3 cut to 1 and the distance is 5. Two equal
        // points in a row would divide by zero, so t stays 0 there.
        const float t = len2 > 0.0f ? Mathf::Clamp01(glm::dot(p - a, d) / len2) : 0.0f;
        best = std::min(best, glm::length(p - (a + d * t)));
    }
    return best;
}

// Any mode other than 1 gets the off-road file.
std::string CareerRoadNetwork::FileName(int mode) { return mode == 1 ? "roads_city.json" : "roads_offroad.json"; }

bool CareerRoadNetwork::Load(const std::filesystem::path& file, CareerRoadNetwork& out,
                             std::vector<std::string>& errors) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: (file): cannot be read ({})", name, file.string()));
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The caller's list may already hold messages, so success is judged by growth from here, not
    // by the list being empty.
    const std::size_t before = errors.size();
    Reader r(name, errors);
    r.Begin();
    json root;
    if (!r.Parse(text, Limits::fileBytes, root)) return false;
    if (!root.is_object()) {
        r.Error("(file)", "must be a JSON object");
        return false;
    }
    r.Keys(root, "", {"environment", "size", "roads", "places", "features", "water"});
    // Filled aside, so out keeps its old contents when the load fails.
    CareerRoadNetwork net;
    net.environment = r.String(root, "", "environment", 40);
    if (!root.contains("size")) {
        r.Error("size", "needs [width, depth]");
        return false;
    }
    auto size = r.NumbersOf(root["size"], "size", 2, {{1.0, Limits::largestGround}}, "[width, depth] of the ground");
    if (!size) return false;
    net.size = Vec2(static_cast<float>((*size)[0]), static_cast<float>((*size)[1]));
    // The ground size has to be known before any list is read, since it bounds the coordinates
    // below. That is why a bad size ends the load at once, while faults in the lists are
    // collected.
    const Vec2 half = net.size * 0.5f;
    if (const json* roads = r.List(root, "", "roads", Limits::roads, false, true)) {
        for (std::size_t i = 0; i < roads->size(); ++i) {
            const json& o = (*roads)[i];
            if (!o.is_object()) continue;
            const std::string at = fmt::format("roads[{}]", i);
            r.Keys(o, at, {"name", "width", "surface", "closed", "bridge", "points"});
            CareerRoad road;
            road.name = r.String(o, at, "name", Limits::text);
            // A road has no usable default width: the 0 passed below lies under the lower bound of
            // 0.5, so a missing key is reported here.
            if (!o.contains("width")) r.Error(at + ".width", "must be above 0, got nothing");
            road.width = r.Number(o, at, "width", 0.0f, {0.5, Limits::widestRoad});
            road.surface = o.contains("surface") ? r.String(o, at, "surface", 40) : std::string("asphalt");
            road.closed = r.Bool(o, at, "closed", false);
            road.bridge = r.Bool(o, at, "bridge", false);
            // A road with bad points is left out but reading goes on, so that later entries are
            // checked too.
            if (ReadPoints(r, o, at, half, road.points)) net.roads.push_back(std::move(road));
        }
    }
    // Both lists have the same form; the key decides which vector takes the entry.
    for (const char* key : {"places", "features"}) {
        if (const json* list = r.List(root, "", key, Limits::places, false, true))
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (!(*list)[i].is_object()) continue;
                CareerPlace p;
                if (ReadPlace(r, (*list)[i], fmt::format("{}[{}]", key, i), half, p))
                    (std::string_view(key) == "places" ? net.places : net.features).push_back(std::move(p));
            }
    }
    if (const json* water = r.List(root, "", "water", Limits::waters, false, true)) {
        for (std::size_t i = 0; i < water->size(); ++i) {
            const json& o = (*water)[i];
            if (!o.is_object()) continue;
            const std::string at = fmt::format("water[{}]", i);
            r.Keys(o, at, {"name", "width", "points"});
            CareerWater w;
            w.name = r.String(o, at, "name", Limits::text);
            // Unlike a road, water may leave out its width and is then 10 wide.
            w.width = r.Number(o, at, "width", 10.0f, {0.5, Limits::widestWater});
            if (ReadPoints(r, o, at, half, w.points)) net.water.push_back(std::move(w));
        }
    }
    // Reported only when nothing else went wrong, since roads may be missing just because their
    // own entries failed.
    if (net.roads.empty() && r.ok()) r.Error("roads", "none");
    if (errors.size() != before) return false;
    out = std::move(net);
    return true;
}

// Reads the file again on each call, so keep the result rather than asking repeatedly.
CareerRoadNetwork CareerRoadNetwork::ForMode(int mode) {
    CareerRoadNetwork net;
    std::vector<std::string> errors;
    if (!Load(CareerLevelLoader::DefaultFolder() / FileName(mode), net, errors))
        for (const std::string& e : errors) Log::Error("career roads: {}", e);
    return net;
}

// Half the width is taken off the distance to the centre line: on a road 10 wide, 3 m from the
// centre gives -2 and 8 m gives 3. Without roads the result is 1e30.
float CareerRoadNetwork::DistanceOffRoad(Vec2 p) const {
    float best = 1e30f;
    for (const CareerRoad& r : roads) best = std::min(best, DistanceToPolyline(p, r.points, r.closed) - r.width * 0.5f);
    return best;
}

// Looks at places only; features do not count as lots.
bool CareerRoadNetwork::InPlace(Vec2 p, float margin) const {
    for (const CareerPlace& r : places)
        if (InRect(p, r, margin)) return true;
    return false;
}

// The first water that holds p settles the answer. Its edge counts as water, and so does the edge
// of a bridge as bridge.
bool CareerRoadNetwork::OnWater(Vec2 p) const {
    for (const CareerWater& w : water)
        if (DistanceToPolyline(p, w.points) <= w.width * 0.5f) {
            for (const CareerRoad& r : roads)
                if (r.bridge && DistanceToPolyline(p, r.points) <= r.width * 0.5f) return false;
            return true;
        }
    return false;
}

// Names are compared exactly, places before features, and the first match wins. The pointer leads
// into this network's vectors, so it lasts only as long as they stay unchanged; null means no such
// name.
const CareerPlace* CareerRoadNetwork::FindPlace(std::string_view n) const {
    for (const CareerPlace& p : places)
        if (p.name == n) return &p;
    for (const CareerPlace& p : features)
        if (p.name == n) return &p;
    return nullptr;
}

}  // namespace haulage

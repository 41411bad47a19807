/*
 * Reads a road network from JSON and answers distance and containment questions about it on the
 * ground plane, where a Vec2 holds world x and z. Load parses the file into a fresh network
 * through the helpers ReadPoints and ReadPlace, which add one line per problem to a shared error
 * list, and hands the network over only when nothing was added. ForMode wraps Load with the file
 * chosen by mode and logs the errors. The queries then scan the loaded lists linearly, with
 * DistanceToPolyline as the common measure for roads and water.
 */
#include "scenes/career/CareerRoads.h"

#include "engine/core/Log.h"
#include "game/career/CareerLevelLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace haulage {

namespace {

using json = nlohmann::json;

// Stops at the first bad pair, so `out` may already hold the earlier points when this returns
// false; Load then drops the whole road or water entry. `at` is the JSON path used in messages,
// such as roads[2].
bool ReadPoints(const json& o, const std::string& at, std::vector<Vec2>& out, std::vector<std::string>& errors,
                const std::string& file) {
    auto it = o.find("points");
    if (it == o.end() || !it->is_array() || it->size() < 2) {
        errors.push_back(fmt::format("{}: {}.points: needs a list of at least two [x, z] pairs", file, at));
        return false;
    }
    for (std::size_t k = 0; k < it->size(); ++k) {
        const json& q = (*it)[k];
        if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number()) {
            errors.push_back(fmt::format("{}: {}.points[{}]: must be a pair of numbers [x, z]", file, at, k));
            return false;
        }
        out.emplace_back(q[0].get<float>(), q[1].get<float>());
    }
    return true;
}

// Only the shape of the two pairs is checked here. A non-number inside them makes get<float>
// throw, which the catch in Load turns into an error line.
bool ReadPlace(const json& o, const std::string& at, CareerPlace& p, std::vector<std::string>& errors,
               const std::string& file) {
    p.name = o.value("name", "");
    p.kind = o.value("kind", "");
    p.yaw = o.value("yaw", 0.0f);
    auto pos = o.find("position");
    auto size = o.find("size");
    if (pos == o.end() || !pos->is_array() || pos->size() != 2 || size == o.end() || !size->is_array() ||
        size->size() != 2) {
        errors.push_back(fmt::format("{}: {}: needs \"position\" [x, z] and \"size\" [w, d]", file, at));
        return false;
    }
    p.position = Vec2((*pos)[0].get<float>(), (*pos)[1].get<float>());
    p.size = Vec2((*size)[0].get<float>(), (*size)[1].get<float>());
    if (p.size.x <= 0.0f || p.size.y <= 0.0f) {
        errors.push_back(fmt::format("{}: {}.size: must be two positive sizes", file, at));
        return false;
    }
    return true;
}

// Turns the offset from the centre into the rectangle's own axes and compares it with the half
// sizes, each grown by `margin`. With size 20 x 10 and yaw 90, an offset of (0, 8) gives lx = -8
// and lz = 0, which is inside; (8, 0) gives lz = 8, beyond 5, so outside.
bool InRect(Vec2 p, const CareerPlace& r, float margin) {
    const float a = glm::radians(r.yaw);
    const Vec2 d = p - r.position;
    // Local axes of a yaw about +Y in this engine's frame: x' = (cos, -sin), z' = (sin, cos).
    const float lx = d.x * std::cos(a) - d.y * std::sin(a);
    const float lz = d.x * std::sin(a) + d.y * std::cos(a);
    return std::abs(lx) <= r.size.x * 0.5f + margin && std::abs(lz) <= r.size.y * 0.5f + margin;
}

}  // namespace

// Takes the smallest distance to any segment; a closed line gets one more segment from the last
// point back to the first. `line` must not be empty.
float DistanceToPolyline(Vec2 p, const std::vector<Vec2>& line, bool closed) {
    float best = 1e30f;
    const std::size_t n = line.size();
    if (n == 1) return glm::length(p - line[0]);
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const Vec2 a = line[i], b = line[(i + 1) % n];
        const Vec2 d = b - a;
        const float len2 = glm::dot(d, d);
        // Clamping t keeps the nearest point on the segment. For p (3, 4) and a segment (0, 0) to
        // (10, 0), t = 30 / 100 = 0.3, the nearest point is (3, 0) and the distance 4. Repeated
        // points have zero length, so t = 0 avoids a division by zero.
        const float t = len2 > 0.0f ? Mathf::Clamp01(glm::dot(p - a, d) / len2) : 0.0f;
        best = std::min(best, glm::length(p - (a + d * t)));
    }
    return best;
}

std::string CareerRoadNetwork::FileName(int mode) { return mode == 1 ? "roads_city.json" : "roads_offroad.json"; }

// On failure `out` keeps its old contents and `errors` has gained at least one line. Bad entries
// don't stop the reading, so one run can report several; a value of the wrong JSON type throws and
// ends it.
bool CareerRoadNetwork::Load(const std::filesystem::path& file, CareerRoadNetwork& out,
                             std::vector<std::string>& errors) {
    const std::string name = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(fmt::format("{}: (file): cannot be read ({})", name, file.string()));
        return false;
    }
    json root;
    try {
        root = json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    } catch (const json::exception& e) {
        errors.push_back(fmt::format("{}: (file): not valid JSON: {}", name, e.what()));
        return false;
    }
    // The caller's list may already hold errors, so success is judged by whether it grew.
    const std::size_t before = errors.size();
    CareerRoadNetwork net;
    try {
        net.environment = root.value("environment", "");
        if (auto s = root.find("size"); s != root.end() && s->is_array() && s->size() == 2)
            net.size = Vec2((*s)[0].get<float>(), (*s)[1].get<float>());
        else
            errors.push_back(fmt::format("{}: size: needs [width, depth]", name));
        const json& roads = root.value("roads", json::array());
        for (std::size_t i = 0; i < roads.size(); ++i) {
            const std::string at = fmt::format("roads[{}]", i);
            CareerRoad r;
            r.name = roads[i].value("name", "");
            r.width = roads[i].value("width", 0.0f);
            r.surface = roads[i].value("surface", "asphalt");
            r.closed = roads[i].value("closed", false);
            r.bridge = roads[i].value("bridge", false);
            if (r.width <= 0.0f) errors.push_back(fmt::format("{}: {}.width: must be above 0", name, at));
            if (ReadPoints(roads[i], at, r.points, errors, name)) net.roads.push_back(std::move(r));
        }
        for (const char* key : {"places", "features"}) {
            const json& list = root.value(key, json::array());
            for (std::size_t i = 0; i < list.size(); ++i) {
                CareerPlace p;
                if (ReadPlace(list[i], fmt::format("{}[{}]", key, i), p, errors, name))
                    (std::string_view(key) == "places" ? net.places : net.features).push_back(std::move(p));
            }
        }
        const json& water = root.value("water", json::array());
        for (std::size_t i = 0; i < water.size(); ++i) {
            CareerWater w;
            w.name = water[i].value("name", "");
            w.width = water[i].value("width", 10.0f);
            if (ReadPoints(water[i], fmt::format("water[{}]", i), w.points, errors, name))
                net.water.push_back(std::move(w));
        }
    } catch (const json::exception& e) {
        errors.push_back(fmt::format("{}: (file): wrong kind of value: {}", name, e.what()));
    }
    if (net.roads.empty()) errors.push_back(fmt::format("{}: roads: none", name));
    if (errors.size() != before) return false;
    out = std::move(net);
    return true;
}

// A failed load still returns a network, the default-constructed one, since Load leaves `net`
// alone.
CareerRoadNetwork CareerRoadNetwork::ForMode(int mode) {
    CareerRoadNetwork net;
    std::vector<std::string> errors;
    if (!Load(CareerLevelLoader::DefaultFolder() / FileName(mode), net, errors))
        for (const std::string& e : errors) Log::Error("career roads: {}", e);
    return net;
}

// Measured from the road's edge: on a road 8 wide, a point 6 from the centre line gives 2, and one
// 1 from it gives -3. Negative means on the road; without roads the result is 1e30.
float CareerRoadNetwork::DistanceOffRoad(Vec2 p) const {
    float best = 1e30f;
    for (const CareerRoad& r : roads) best = std::min(best, DistanceToPolyline(p, r.points, r.closed) - r.width * 0.5f);
    return best;
}

bool CareerRoadNetwork::InPlace(Vec2 p, float margin) const {
    for (const CareerPlace& r : places)
        if (InRect(p, r, margin)) return true;
    return false;
}

bool CareerRoadNetwork::OnWater(Vec2 p) const {
    for (const CareerWater& w : water)
        if (DistanceToPolyline(p, w.points) <= w.width * 0.5f) {
            // A bridge over the water counts as dry ground across its full width.
            for (const CareerRoad& r : roads)
                if (r.bridge && DistanceToPolyline(p, r.points) <= r.width * 0.5f) return false;
            return true;
        }
    return false;
}

// Places win over features of the same name, and the first match wins within a list. The pointer
// refers into this network's vectors, so it must not outlive them or a change to them.
const CareerPlace* CareerRoadNetwork::FindPlace(std::string_view n) const {
    for (const CareerPlace& p : places)
        if (p.name == n) return &p;
    for (const CareerPlace& p : features)
        if (p.name == n) return &p;
    return nullptr;
}

}  // namespace haulage

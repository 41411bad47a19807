#include "game/career/CareerLevelLoader.h"

#include "engine/platform/AssetLocator.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace haulage {

using nlohmann::json;

namespace {

// The poses the script takes from point 0's children, at the point where it takes them.
struct PoseUse {
    int mode;  // 1 City; 0 every off-road mode
    int levelIndex;
    int point;
    int pose;
    const char* what;
};
constexpr PoseUse kPoseUses[] = {
    {1, 0, 1, 0, "the trailer's parking pose"},  {1, 1, 1, 0, "the trailer's parking pose"},
    {1, 1, 3, 1, "the tanker filling pose"},     {1, 2, 1, 0, "the trailer's parking pose"},
    {1, 3, 1, 0, "the forklift's start pose"},   {1, 5, 1, 0, "the crane's start pose"},
    {1, 5, 1, 1, "the transporter's pose"},      {1, 6, 1, 0, "the trailer's pose"},
    {1, 7, 1, 0, "the trailer's pose"},          {1, 8, 1, 0, "the trailer's pose"},
    {1, 8, 3, 1, "the forklift's start pose"},   {1, 8, 10, 2, "the crane's start pose"},
    {1, 8, 10, 3, "the trailer's pose for the crane"}, {1, 9, 1, 0, "the trailer's pose"},
    {0, -1, 1, 0, "the trailer's parking pose"},  // every off-road level
};

// Points the script moves on from by something other than driving into them.
struct ReachUse {
    int mode;
    int levelIndex;
    int point;
    PointReach reach;
};
constexpr ReachUse kReachUses[] = {
    {1, 1, 3, PointReach::Tanker},    // the tanker fills at its station
    {1, 7, 3, PointReach::Tanker},    // the filling-station panel
    {0, 0, 3, PointReach::Cutscene},  // the off-road first level's final cutscene
};

constexpr std::pair<const char*, PointReach> kReachNames[] = {
    {"start", PointReach::Start},       {"trigger", PointReach::Trigger}, {"coupling", PointReach::Coupling},
    {"tanker", PointReach::Tanker},     {"cutscene", PointReach::Cutscene}, {"crane", PointReach::Crane},
    {"forklift", PointReach::Forklift}, {"load", PointReach::Load},
};

const char* ReachName(PointReach r) {
    for (auto& [name, value] : kReachNames)
        if (value == r) return name;
    return "?";
}

bool AppliesTo(int useMode, int useLevel, int mode, int levelIndex) {
    const bool modeOk = useMode == 0 ? mode != 1 : useMode == mode;
    return modeOk && (useLevel < 0 || useLevel == levelIndex);
}

// Reads fields of one JSON object, collecting messages "file: field: problem".
class Reader {
public:
    Reader(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    void Error(const std::string& field, const std::string& problem) {
        errors_.push_back(fmt::format("{}: {}: {}", file_, field, problem));
    }
    bool ok() const { return errorCount_ == errors_.size(); }
    void Begin() { errorCount_ = errors_.size(); }

    // Every key of `o` must be one of `known`.
    void Keys(const json& o, const std::string& at, std::initializer_list<std::string_view> known) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool found = false;
            for (auto k : known) found = found || it.key() == k;
            if (!found) Error(Join(at, it.key()), "unknown key");
        }
    }
    std::optional<Vec3> Vector(const json& o, const std::string& at, const char* key, bool required,
                               bool positive = false) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(Join(at, key), "missing (three numbers)");
            return std::nullopt;
        }
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Error(Join(at, key), fmt::format("must be three numbers, got {}", it->dump()));
            return std::nullopt;
        }
        Vec3 v((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Error(Join(at, key), fmt::format("must be finite, got {}", it->dump()));
            return std::nullopt;
        }
        if (positive && (v.x <= 0.0f || v.y <= 0.0f || v.z <= 0.0f)) {
            Error(Join(at, key), fmt::format("must be three positive sizes, got {}", it->dump()));
            return std::nullopt;
        }
        return v;
    }
    float Number(const json& o, const std::string& at, const char* key, float fallback, bool positive = false) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<float>())) {
            Error(Join(at, key), fmt::format("must be a number, got {}", it->dump()));
            return fallback;
        }
        float v = it->get<float>();
        if (positive && v <= 0.0f) {
            Error(Join(at, key), fmt::format("must be above 0, got {}", it->dump()));
            return fallback;
        }
        return v;
    }
    bool Bool(const json& o, const std::string& at, const char* key, bool fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_boolean()) {
            Error(Join(at, key), fmt::format("must be true or false, got {}", it->dump()));
            return fallback;
        }
        return it->get<bool>();
    }
    std::string String(const json& o, const std::string& at, const char* key) {
        auto it = o.find(key);
        if (it == o.end()) return {};
        if (!it->is_string()) {
            Error(Join(at, key), fmt::format("must be a string, got {}", it->dump()));
            return {};
        }
        return it->get<std::string>();
    }
    // The array under `key` (empty when absent); each entry must be an object.
    const json* Objects(const json& o, const char* key, bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(key, "missing (a list)");
            return nullptr;
        }
        if (!it->is_array()) {
            Error(key, fmt::format("must be a list, got {}", it->dump()));
            return nullptr;
        }
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!(*it)[i].is_object()) Error(fmt::format("{}[{}]", key, i), "must be an object");
        return &*it;
    }
    static std::string Join(const std::string& at, std::string_view key) {
        return at.empty() ? std::string(key) : at + "." + std::string(key);
    }

private:
    std::string_view file_;
    std::vector<std::string>& errors_;
    std::size_t errorCount_ = 0;
};

CareerPose ReadPose(Reader& r, const json& o, const std::string& at) {
    r.Keys(o, at, {"position", "yaw"});
    CareerPose p;
    if (auto v = r.Vector(o, at, "position", true)) p.position = *v;
    p.yaw = r.Number(o, at, "yaw", 0.0f);
    return p;
}

CareerVolume ReadVolume(Reader& r, const json& o, const std::string& at) {
    r.Keys(o, at, {"position", "yaw", "size"});
    CareerVolume v;
    if (auto p = r.Vector(o, at, "position", true)) v.position = *p;
    v.yaw = r.Number(o, at, "yaw", 0.0f);
    if (auto s = r.Vector(o, at, "size", true, true)) v.size = *s;
    return v;
}

template <class T, class F>
std::vector<T> ReadList(Reader& r, const json& root, const char* key, F readOne) {
    std::vector<T> out;
    if (const json* list = r.Objects(root, key, false))
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].is_object()) out.push_back(readOne(r, (*list)[i], fmt::format("{}[{}]", key, i)));
    return out;
}

std::string ReadAll(const std::filesystem::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    return ok ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

std::string_view CareerLevelLoader::ModeName(int mode) {
    switch (mode) {
        case 1: return "city";
        case 2: return "jungle";
        case 3: return "snow";
        case 4: return "dessert";
        default: return {};
    }
}

namespace {
constexpr std::string_view kFolder = "levels/career";
}  // namespace

std::string CareerLevelLoader::FileName(int mode, int levelIndex) {
    return fmt::format("{}_{:02d}.json", ModeName(mode), levelIndex + 1);
}

std::filesystem::path CareerLevelLoader::DefaultFolder() { return AssetLocator::Resolve(kFolder); }

int CareerLevelLoader::RequiredPoses(int mode, int levelIndex, int pointCount) {
    int need = 0;
    for (const PoseUse& u : kPoseUses)
        if (AppliesTo(u.mode, u.levelIndex, mode, levelIndex) && u.point < pointCount) need = std::max(need, u.pose + 1);
    return need;
}

bool CareerLevelLoader::Parse(std::string_view text, std::string_view fileName, CareerLevelData& out,
                              std::vector<std::string>& errors) {
    Reader r(fileName, errors);
    r.Begin();
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        r.Error("(file)", fmt::format("not valid JSON: {}", e.what()));
        return false;
    }
    if (!root.is_object()) {
        r.Error("(file)", "must be a JSON object");
        return false;
    }
    r.Keys(root, "", {"mode", "level", "placeholder", "points", "rings", "routeArrows", "weatherZones",
                      "spawnVolumes", "failureVolumes", "notes"});

    CareerLevelData level;
    level.file = std::string(fileName);
    const std::string mode = r.String(root, "", "mode");
    level.mode = 0;
    for (int m = 1; m <= modeCount; ++m)
        if (mode == ModeName(m)) level.mode = m;
    if (level.mode == 0) r.Error("mode", fmt::format("must be city, jungle, snow or dessert, got \"{}\"", mode));
    auto lv = root.find("level");
    if (lv == root.end() || !lv->is_number_integer() || lv->get<int>() < 1 || lv->get<int>() > levelsPerMode)
        r.Error("level", fmt::format("must be a level number 1..10, got {}", lv == root.end() ? "nothing" : lv->dump()));
    else
        level.levelIndex = lv->get<int>() - 1;
    level.placeholder = r.Bool(root, "", "placeholder", false);

    if (const json* points = r.Objects(root, "points", true)) {
        for (std::size_t i = 0; i < points->size(); ++i) {
            const json& o = (*points)[i];
            if (!o.is_object()) continue;
            const std::string at = fmt::format("points[{}]", i);
            r.Keys(o, at, {"position", "yaw", "reachedBy", "size", "notifyText", "willPannelCome", "marker", "poses",
                           "via", "tutorialTriggers", "note"});
            CareerPoint p;
            if (auto v = r.Vector(o, at, "position", true)) p.position = *v;
            p.yaw = r.Number(o, at, "yaw", 0.0f);
            const std::string reach = r.String(o, at, "reachedBy");
            if (reach.empty()) {
                if (i == 0)
                    p.reachedBy = PointReach::Start;
                else
                    r.Error(at + ".reachedBy", "missing (what completes the point)");
            } else {
                bool known = false;
                for (auto& [name, value] : kReachNames)
                    if (reach == name) p.reachedBy = value, known = true;
                if (!known)
                    r.Error(at + ".reachedBy",
                            fmt::format("unknown \"{}\" (start, trigger, coupling, tanker, cutscene, crane, forklift, load)",
                                        reach));
            }
            if (o.contains("size") || p.reachedBy == PointReach::Trigger) {
                if (p.reachedBy != PointReach::Trigger)
                    r.Error(at + ".size", fmt::format("only a trigger point has a volume, this one is reached by {}",
                                                      ReachName(p.reachedBy)));
                else if (auto s = r.Vector(o, at, "size", true, true))
                    p.size = *s;
            }
            p.notifyText = r.String(o, at, "notifyText");
            p.willPannelCome = r.Bool(o, at, "willPannelCome", !p.notifyText.empty());
            p.marker = p.position;
            if (o.contains("marker")) {
                if (i == 0)
                    r.Error(at + ".marker", "point 0 has no map marker (its children are its poses)");
                else if (auto m = r.Vector(o, at, "marker", true))
                    p.marker = *m;
            }
            if (o.contains("poses")) {
                if (i != 0) {
                    r.Error(at + ".poses", "only point 0 has poses");
                } else if (!o["poses"].is_array()) {
                    r.Error(at + ".poses", "must be a list");
                } else {
                    const json& poses = o["poses"];
                    for (std::size_t k = 0; k < poses.size(); ++k) {
                        if (!poses[k].is_object())
                            r.Error(fmt::format("{}.poses[{}]", at, k), "must be an object");
                        else
                            p.poses.push_back(ReadPose(r, poses[k], fmt::format("{}.poses[{}]", at, k)));
                    }
                }
            }
            if (o.contains("via")) {
                const json& via = o["via"];
                if (i == 0 || !via.is_array()) {
                    r.Error(at + ".via", i == 0 ? "point 0 is the start; a driving line leads to later points"
                                                : "must be a list of [x, z] pairs");
                } else {
                    for (std::size_t k = 0; k < via.size(); ++k) {
                        const json& q = via[k];
                        if (!q.is_array() || q.size() != 2 || !q[0].is_number() || !q[1].is_number() ||
                            !std::isfinite(q[0].get<double>()) || !std::isfinite(q[1].get<double>()))
                            r.Error(fmt::format("{}.via[{}]", at, k), "must be a pair of numbers [x, z]");
                        else
                            p.via.emplace_back(q[0].get<float>(), q[1].get<float>());
                    }
                }
            }
            if (o.contains("tutorialTriggers")) {
                const json& list = o["tutorialTriggers"];
                if (i == 0 || !list.is_array()) {
                    r.Error(at + ".tutorialTriggers", i == 0 ? "point 0 is hidden at start-up; the tutorial rides on a later point"
                                                             : "must be a list of volumes");
                } else {
                    for (std::size_t k = 0; k < list.size(); ++k) {
                        const std::string tat = fmt::format("{}.tutorialTriggers[{}]", at, k);
                        if (!list[k].is_object())
                            r.Error(tat, "must be an object");
                        else
                            p.tutorialTriggers.push_back(ReadVolume(r, list[k], tat));
                    }
                }
            }
            level.points.push_back(std::move(p));
        }
    }
    level.rings = ReadList<CareerRing>(r, root, "rings", [](Reader& rd, const json& o, const std::string& at) {
        rd.Keys(o, at, {"position", "yaw", "radius"});
        CareerRing ring;
        if (auto v = rd.Vector(o, at, "position", true)) ring.position = *v;
        ring.yaw = rd.Number(o, at, "yaw", 0.0f);
        ring.radius = rd.Number(o, at, "radius", 6.0f, true);
        return ring;
    });
    level.routeArrows = ReadList<CareerPose>(r, root, "routeArrows", ReadPose);
    level.weatherZones = ReadList<CareerVolume>(r, root, "weatherZones", ReadVolume);
    level.spawnVolumes = ReadList<CareerVolume>(r, root, "spawnVolumes", ReadVolume);
    level.failureVolumes = ReadList<CareerVolume>(r, root, "failureVolumes", ReadVolume);

    if (!r.ok()) return false;
    if (!Check(level, errors)) return false;
    out = std::move(level);
    return true;
}

bool CareerLevelLoader::Check(const CareerLevelData& level, std::vector<std::string>& errors) {
    Reader r(level.file, errors);
    r.Begin();
    const int count = static_cast<int>(level.points.size());
    if (count < 2) r.Error("points", fmt::format("a level needs point 0 and at least one goal, found {} point(s)", count));
    for (int i = 0; i < count; ++i) {
        const CareerPoint& p = level.points[i];
        const std::string at = fmt::format("points[{}].reachedBy", i);
        if (i == 0 && p.reachedBy != PointReach::Start)
            r.Error(at, fmt::format("point 0 is the truck's start, not reached by {}", ReachName(p.reachedBy)));
        if (i > 0 && p.reachedBy == PointReach::Start) r.Error(at, "only point 0 is the start");
    }
    if (count > 0) {
        const int need = RequiredPoses(level.mode, level.levelIndex, count);
        const int have = static_cast<int>(level.points[0].poses.size());
        if (have < need) {
            std::string uses;
            for (const PoseUse& u : kPoseUses)
                if (AppliesTo(u.mode, u.levelIndex, level.mode, level.levelIndex) && u.point < count && u.pose >= have)
                    uses += fmt::format("{}pose {} ({}, at point {})", uses.empty() ? "" : "; ", u.pose, u.what, u.point);
            r.Error("points[0].poses", fmt::format("the level's script needs {} pose(s), found {}: {}", need, have, uses));
        }
    }
    for (const ReachUse& u : kReachUses)
        if (AppliesTo(u.mode, u.levelIndex, level.mode, level.levelIndex) && u.point < count &&
            level.points[u.point].reachedBy != u.reach)
            r.Error(fmt::format("points[{}].reachedBy", u.point),
                    fmt::format("the level's script completes this point by {}, not {}", ReachName(u.reach),
                                ReachName(level.points[u.point].reachedBy)));
    return r.ok();
}

bool CareerLevelLoader::LoadFile(const std::filesystem::path& file, CareerLevelData& out,
                                 std::vector<std::string>& errors) {
    bool readable = false;
    std::string text = ReadAll(file, readable);
    if (!readable) {
        errors.push_back(fmt::format("{}: (file): cannot be read ({})", file.filename().string(), file.string()));
        return false;
    }
    return Parse(text, file.filename().string(), out, errors);
}

bool CareerLevelLoader::LoadAll(const std::filesystem::path& folder, std::vector<CareerLevelData>& out,
                                std::vector<std::string>& errors) {
    std::vector<CareerLevelData> levels;
    const std::size_t before = errors.size();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(folder == DefaultFolder() && !AssetLocator::Find(kFolder) ? AssetLocator::NotFound(kFolder)
                                                                                   : folder.string() + ": no such folder");
        Log::Error("career levels: {}", errors.back());
        return false;
    }
    for (int mode = 1; mode <= modeCount; ++mode) {
        for (int index = 0; index < levelsPerMode; ++index) {
            const std::string name = FileName(mode, index);
            CareerLevelData level;
            if (!LoadFile(folder / name, level, errors)) continue;
            if (level.mode != mode || level.levelIndex != index)
                errors.push_back(fmt::format("{}: mode, level: the file holds {} level {}, its name says {} level {}",
                                             name, ModeName(level.mode), level.levelIndex + 1, ModeName(mode), index + 1));
            levels.push_back(std::move(level));
        }
    }
    for (std::size_t i = before; i < errors.size(); ++i) Log::Error("career levels: {}", errors[i]);
    if (errors.size() != before) return false;
    out = std::move(levels);
    return true;
}

}  // namespace haulage

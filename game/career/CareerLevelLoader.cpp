/*
 * Reads career level files into CareerLevelData and refuses those that do not fit what the level's
 * script expects. LoadAll walks the modes and level numbers, LoadFile reads one file, Parse turns
 * its fields into a level, and Check compares the result with the tables of poses, completions and
 * loads and with the world's limits. Messages from all steps gather in one caller-owned list, and
 * a step fails when it has added to that list. Parse hands over a level only after both stages
 * pass; ProblemOf takes the same path for a single level and returns its first message.
 */
#include "game/career/CareerLevelLoader.h"

#include "engine/platform/AssetLocator.h"

#include "engine/core/Log.h"
#include "game/career/CareerJsonReader.h"
#include "game/career/CareerWorldLimits.h"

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
    // Counted from 0; a negative value stands for every level of the mode.
    int levelIndex;
    // A level with too few points never gets to this one, so the row is then ignored.
    int point;
    // Index among point 0's poses, so using pose 3 means that four must be present.
    int pose;
    const char* what;
};
// Example: {1, 8, 10, 3} says that City level index 8 takes pose 3 on its point 10. A new use of a
// pose in a script needs a row here, or a file without that pose would pass Check.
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
    // Mode and level index match as in PoseUse: 0 covers every mode except 1.
    int mode;
    int levelIndex;
    int point;
    PointReach reach;
};
// A point without a row may be completed in whatever way its file says. The row {0, 0, 3} holds
// for level index 0 of each off-road mode.
constexpr ReachUse kReachUses[] = {
    {1, 1, 3, PointReach::Tanker},    // the tanker fills at its station
    {1, 7, 3, PointReach::Tanker},    // the filling-station panel
    {0, 0, 3, PointReach::Cutscene},  // the off-road first level's final cutscene
    // The forklift's pick-ups and set-downs: the car transporter filled, the prison cages.
    {1, 3, 1, PointReach::Forklift}, {1, 3, 2, PointReach::Forklift}, {1, 3, 3, PointReach::Forklift},
    {1, 3, 4, PointReach::Forklift}, {1, 3, 5, PointReach::Forklift}, {1, 3, 6, PointReach::Forklift},
    {1, 8, 3, PointReach::Forklift}, {1, 8, 4, PointReach::Forklift}, {1, 8, 5, PointReach::Forklift},
    {1, 8, 6, PointReach::Forklift},
    // Where the frozen crane's hook must go: turned, lowered or lifted onto the point.
    {1, 5, 2, PointReach::Crane},  {1, 5, 3, PointReach::Crane},  {1, 5, 4, PointReach::Crane},
    {1, 5, 6, PointReach::Crane},  {1, 5, 8, PointReach::Crane},  {1, 5, 9, PointReach::Crane},
    {1, 5, 10, PointReach::Crane}, {1, 5, 12, PointReach::Crane},
    {1, 8, 11, PointReach::Crane}, {1, 8, 12, PointReach::Crane}, {1, 8, 13, PointReach::Crane},
    {1, 8, 15, PointReach::Crane}, {1, 8, 16, PointReach::Crane}, {1, 8, 18, PointReach::Crane},
    {1, 8, 19, PointReach::Crane}, {1, 8, 20, PointReach::Crane}, {1, 8, 22, PointReach::Crane},
    {1, 8, 23, PointReach::Crane},
};

// Loads that a level's forklift picks up where they wait ("load" on its points).
struct LoadUse {
    int levelIndex;  // City
    const char* load;
    // The exact number, not a minimum: a load too many is refused like one too few.
    int count;
    const char* what;
};
constexpr LoadUse kLoadUses[] = {
    {3, "car", 3, "the cars the forklift loads onto the transporter"},
    {8, "cage", 2, "the prison cages the forklift loads"},
};

// Used in both directions: Parse looks up the value for a name, ReachName the name for a value. A
// new PointReach needs a row here, and the list of names in Parse's message needs it too.
constexpr std::pair<const char*, PointReach> kReachNames[] = {
    {"start", PointReach::Start},       {"trigger", PointReach::Trigger}, {"coupling", PointReach::Coupling},
    {"tanker", PointReach::Tanker},     {"cutscene", PointReach::Cutscene}, {"crane", PointReach::Crane},
    {"forklift", PointReach::Forklift}, {"load", PointReach::Load},
};

// The question mark is for a value with no row, so that a message can still be built.
const char* ReachName(PointReach r) {
    for (auto& [name, value] : kReachNames)
        if (value == r) return name;
    return "?";
}

// Shared by the pose and completion tables. A row with mode 0 and level -1 matches mode 3, level
// index 7, but nothing in mode 1.
bool AppliesTo(int useMode, int useLevel, int mode, int levelIndex) {
    const bool modeOk = useMode == 0 ? mode != 1 : useMode == mode;
    return modeOk && (useLevel < 0 || useLevel == levelIndex);
}

using Reader = CareerJsonReader;
using Limits = CareerWorldLimits;
// Serves both x and z, and the (x, z) pairs of driving lines.
constexpr Reader::Bounds kAcross{-Limits::horizontal, Limits::horizontal};
constexpr Reader::Bounds kHeight{Limits::lowest, Limits::highest};
// The lower bound keeps out zero and negative sizes; CheckWorldLimits repeats the 0.01, so change
// both together.
constexpr Reader::Bounds kSize{0.01, Limits::largestSize};
constexpr Reader::Bounds kYaw{-Limits::largestYaw, Limits::largestYaw};

// A position [x, y, z] in the world.
std::optional<Vec3> Position(Reader& r, const json& o, const std::string& at, const char* key, bool required) {
    // The bounds stand in the order x, y, z. An empty result needs no message from the caller,
    // since the reader has reported any problem already.
    auto v = r.Numbers(o, at, key, 3, {kAcross, kHeight, kAcross}, required, "three numbers");
    if (!v) return std::nullopt;
    return Vec3(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), static_cast<float>((*v)[2]));
}

// A box's size [w, h, d].
std::optional<Vec3> Size(Reader& r, const json& o, const std::string& at, const char* key, bool required) {
    // One pair of bounds is enough, because the last pair repeats for the remaining numbers.
    auto v = r.Numbers(o, at, key, 3, {kSize}, required, "three positive sizes");
    if (!v) return std::nullopt;
    return Vec3(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), static_cast<float>((*v)[2]));
}

// A refused position leaves the default in place and reading goes on, so one pass collects as many
// messages as it can; Parse then drops the whole level.
CareerPose ReadPose(Reader& r, const json& o, const std::string& at) {
    r.Keys(o, at, {"position", "yaw"});
    CareerPose p;
    if (auto v = Position(r, o, at, "position", true)) p.position = *v;
    p.yaw = r.Number(o, at, "yaw", 0.0f, kYaw);
    return p;
}

// Position and size are required, while a missing yaw simply means 0.
CareerVolume ReadVolume(Reader& r, const json& o, const std::string& at) {
    r.Keys(o, at, {"position", "yaw", "size"});
    CareerVolume v;
    if (auto p = Position(r, o, at, "position", true)) v.position = *p;
    v.yaw = r.Number(o, at, "yaw", 0.0f, kYaw);
    if (auto s = Size(r, o, at, "size", true)) v.size = *s;
    return v;
}

// For the optional lists at the top of a file: an absent key gives an empty list. Entries that are
// not objects were reported by List and are skipped here, and the index in messages remains the
// one in the file.
template <class T, class F>
std::vector<T> ReadList(Reader& r, const json& root, const char* key, std::size_t maxItems, F readOne) {
    std::vector<T> out;
    if (const json* list = r.List(root, "", key, maxItems, false, true))
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].is_object()) out.push_back(readOne(r, (*list)[i], fmt::format("{}[{}]", key, i)));
    return out;
}

// The flag tells only whether the file could be opened. An empty file therefore counts as readable
// and is refused later, when it fails to parse as JSON.
std::string ReadAll(const std::filesystem::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    return ok ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

std::string Shown(const Vec3& v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

// Every number against the world's limits: the data may come from a file or be made in code, and
// whatever the scene builds from it (cells of a grid, sampled driving lines) must stay bounded.
void CheckWorldLimits(const CareerLevelData& level, Reader& r) {
    // NaN and infinities are refused outright, so the range comparison only has to deal with
    // finite numbers.
    auto within = [](float v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    auto place = [&](const Vec3& p, const std::string& field) {
        // One message covers the whole position, however many of its coordinates are out of range.
        if (!within(p.x, -Limits::horizontal, Limits::horizontal) || !within(p.z, -Limits::horizontal, Limits::horizontal) ||
            !within(p.y, Limits::lowest, Limits::highest))
            r.Error(field, fmt::format("lies outside the world (x and z within {} m of the origin, y from {} to {} m): {}",
                                       Limits::horizontal, Limits::lowest, Limits::highest, Shown(p)));
    };
    // Stops at the first bad side, so a box with three bad sides still gives a single message.
    auto size = [&](const Vec3& s, const std::string& field) {
        for (float v : {s.x, s.y, s.z})
            if (!within(v, 0.01, Limits::largestSize)) {
                r.Error(field, fmt::format("must be three sizes from 0.01 to {} m: {}", Limits::largestSize, Shown(s)));
                return;
            }
    };
    auto yaw = [&](float y, const std::string& field) {
        if (!within(y, -Limits::largestYaw, Limits::largestYaw))
            r.Error(field, fmt::format("must be an angle from {} to {} degrees: {}", -Limits::largestYaw, Limits::largestYaw, y));
    };
    // The result tells the caller whether to walk the list: one that is too long gets one message
    // instead of one for each of its entries.
    auto count = [&](std::size_t n, std::size_t most, const std::string& field) {
        if (n > most) r.Error(field, fmt::format("must hold at most {} entries, got {}", most, n));
        return n <= most;
    };
    auto volumes = [&](const std::vector<CareerVolume>& list, const std::string& field, std::size_t most) {
        if (!count(list.size(), most, field)) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = fmt::format("{}[{}]", field, i);
            place(list[i].position, at + ".position");
            yaw(list[i].yaw, at + ".yaw");
            size(list[i].size, at + ".size");
        }
    };
    // Too many points ends the check here, leaving rings and volumes unexamined; the message just
    // added is enough to refuse the level.
    if (!count(level.points.size(), Limits::points, "points")) return;
    // Summed over all points, because the limit applies to the level's driving lines together.
    double drivingLines = 0.0;
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        const std::string at = fmt::format("points[{}]", i);
        place(p.position, at + ".position");
        place(p.marker, at + ".marker");
        yaw(p.yaw, at + ".yaw");
        // Only points that get a box are checked. A forklift point with zero size has no work
        // spot, which is allowed.
        if (p.reachedBy == PointReach::Trigger || p.reachedBy == PointReach::Crane ||
            (p.reachedBy == PointReach::Forklift && p.size != Vec3(0.0f)))
            size(p.size, at + ".size");
        if (count(p.poses.size(), Limits::poses, at + ".poses"))
            for (std::size_t k = 0; k < p.poses.size(); ++k) {
                place(p.poses[k].position, fmt::format("{}.poses[{}].position", at, k));
                yaw(p.poses[k].yaw, fmt::format("{}.poses[{}].yaw", at, k));
            }
        if (count(p.via.size(), Limits::viaPerPoint, at + ".via"))
            for (std::size_t k = 0; k < p.via.size(); ++k) {
                // A driving line is stored as (x, z), so the pair's y is the world's z; the height
                // is filled in as 0 because the line has none.
                place(Vec3(p.via[k].x, 0.0f, p.via[k].y), fmt::format("{}.via[{}]", at, k));
                // Adds the straight pieces between neighbours: (0, 0), (3, 4), (3, 10) count 5 + 6
                // = 11 m. The gap between one point's line and the next point's is not counted.
                if (k > 0) drivingLines += glm::length(p.via[k] - p.via[k - 1]);
            }
        volumes(p.tutorialTriggers, at + ".tutorialTriggers", Limits::tutorialTriggers);
        if (p.notifyText.size() > Limits::text)
            r.Error(at + ".notifyText", fmt::format("must be at most {} characters long, got {}", Limits::text, p.notifyText.size()));
    }
    // Written as "not at most" rather than "greater than" because a NaN sum, which bad coordinates
    // can produce, fails every comparison and must be refused too.
    if (!(drivingLines <= Limits::longestDrivingLines))
        r.Error("points[].via", fmt::format("the driving lines must be at most {} m long together, got {:.0f} m",
                                            Limits::longestDrivingLines, drivingLines));
    if (count(level.rings.size(), Limits::rings, "rings"))
        for (std::size_t i = 0; i < level.rings.size(); ++i) {
            const std::string at = fmt::format("rings[{}]", i);
            place(level.rings[i].position, at + ".position");
            yaw(level.rings[i].yaw, at + ".yaw");
            // The same bounds as in Parse, repeated for levels that were not read from a file.
            if (!within(level.rings[i].radius, 0.5, Limits::largestRing))
                r.Error(at + ".radius", fmt::format("must be between 0.5 and {}, got {}", Limits::largestRing, level.rings[i].radius));
        }
    if (count(level.routeArrows.size(), Limits::routeArrows, "routeArrows"))
        for (std::size_t i = 0; i < level.routeArrows.size(); ++i) {
            place(level.routeArrows[i].position, fmt::format("routeArrows[{}].position", i));
            yaw(level.routeArrows[i].yaw, fmt::format("routeArrows[{}].yaw", i));
        }
    volumes(level.weatherZones, "weatherZones", Limits::volumes);
    volumes(level.spawnVolumes, "spawnVolumes", Limits::volumes);
    volumes(level.failureVolumes, "failureVolumes", Limits::volumes);
}

}  // namespace

// These names are the values of "mode" in the files and the start of the file names. An empty
// result means there is no such mode, and ModeTitle and ProblemOf rely on that.
std::string_view CareerLevelLoader::ModeName(int mode) {
    switch (mode) {
        case 1: return "city";
        case 2: return "jungle";
        case 3: return "snow";
        case 4: return "dessert";
        default: return {};
    }
}

std::string CareerLevelLoader::ModeTitle(int mode) {
    std::string name(ModeName(mode));
    // Must come before the first letter is touched, since an unknown mode has no letters.
    if (name.empty()) return "Career";
    // Works because mode names start with a lower-case ASCII letter: "city" becomes "City".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

namespace {
constexpr std::string_view kFolder = "levels/career";
}  // namespace

// File names count levels from 1 with two digits: mode 1, index 0 gives "city_01.json" and index 9
// gives "city_10.json". The mode must be a known one, or the name would start with the underscore.
std::string CareerLevelLoader::FileName(int mode, int levelIndex) {
    return fmt::format("{}_{:02d}.json", ModeName(mode), levelIndex + 1);
}

std::filesystem::path CareerLevelLoader::DefaultFolder() { return AssetLocator::Resolve(kFolder); }

// The highest pose used decides, as poses are taken by index. City level index 8 with 4 points
// uses poses 0 and 1 and needs 2; with 11 points it also reaches pose 3 and needs 4. The count
// includes point 0.
int CareerLevelLoader::RequiredPoses(int mode, int levelIndex, int pointCount) {
    int need = 0;
    for (const PoseUse& u : kPoseUses)
        if (AppliesTo(u.mode, u.levelIndex, mode, levelIndex) && u.point < pointCount) need = std::max(need, u.pose + 1);
    return need;
}

// Works in two stages: first every field is read and checked alone, then Check looks at the level
// as a whole. On failure the caller's level is left untouched.
bool CareerLevelLoader::Parse(std::string_view text, std::string_view fileName, CareerLevelData& out,
                              std::vector<std::string>& errors) {
    Reader r(fileName, errors);
    // The list may already hold messages from other files; this marks its present length so that
    // ok() judges only what is added from here on.
    r.Begin();
    json root;
    if (!r.Parse(text, Limits::fileBytes, root)) return false;
    if (!root.is_object()) {
        r.Error("(file)", "must be a JSON object");
        return false;
    }
    // Unknown keys are reported, otherwise a misspelled optional key would quietly leave its
    // default in force. "notes" is accepted but not read.
    r.Keys(root, "", {"mode", "level", "placeholder", "points", "rings", "routeArrows", "weatherZones",
                      "spawnVolumes", "failureVolumes", "notes"});

    CareerLevelData level;
    level.file = std::string(fileName);
    const std::string mode = r.String(root, "", "mode", 40);
    // Zero marks a mode not found yet, replacing the struct's default of 1, which would pass for
    // City.
    level.mode = 0;
    for (int m = 1; m <= modeCount; ++m)
        if (mode == ModeName(m)) level.mode = m;
    if (level.mode == 0) r.Error("mode", fmt::format("must be city, jungle, snow or dessert, got \"{}\"", mode));
    auto lv = root.find("level");
    // The order matters: presence before type, type before value. The comparison is made on a
    // double because a huge integer narrowed to int first could wrap into the valid range.
    if (lv == root.end() || !lv->is_number_integer() || lv->get<double>() < 1 || lv->get<double>() > levelsPerMode)
        r.Error("level", fmt::format("must be a level number 1..10, got {}", lv == root.end() ? "nothing" : Reader::Brief(*lv)));
    else
        level.levelIndex = lv->get<int>() - 1;
    level.placeholder = r.Bool(root, "", "placeholder", false);

    if (const json* points = r.List(root, "", "points", Limits::points, true, true)) {
        for (std::size_t i = 0; i < points->size(); ++i) {
            const json& o = (*points)[i];
            // List has reported this entry. Skipping it shifts the later points down in the level,
            // but such a level is dropped below, and messages use the file's index.
            if (!o.is_object()) continue;
            const std::string at = fmt::format("points[{}]", i);
            r.Keys(o, at, {"position", "yaw", "reachedBy", "size", "notifyText", "willPannelCome", "marker", "poses",
                           "via", "tutorialTriggers", "load", "note"});
            CareerPoint p;
            if (auto v = Position(r, o, at, "position", true)) p.position = *v;
            p.yaw = r.Number(o, at, "yaw", 0.0f, kYaw);
            const std::string reach = r.String(o, at, "reachedBy", 40);
            // Only point 0 may leave this out, since it can be nothing but the start.
            if (reach.empty()) {
                if (i == 0)
                    p.reachedBy = PointReach::Start;
                else
                    r.Error(at + ".reachedBy", "missing (what completes the point)");
            } else {
                // With an unknown or missing name the point keeps the default, Trigger, so the
                // size test below treats it as a point that needs a volume.
                bool known = false;
                for (auto& [name, value] : kReachNames)
                    if (reach == name) p.reachedBy = value, known = true;
                if (!known)
                    r.Error(at + ".reachedBy",
                            fmt::format("unknown \"{}\" (start, trigger, coupling, tanker, cutscene, crane, forklift, load)",
                                        reach));
            }
            // Driving in and the crane's hook need a volume; a forklift point may mark its
            // work spot with one.
            const bool needsVolume = p.reachedBy == PointReach::Trigger || p.reachedBy == PointReach::Crane;
            // Size is read as required in both cases: either the key is there, or the point cannot
            // work without it and its absence must be reported.
            if (o.contains("size") || needsVolume) {
                if (!needsVolume && p.reachedBy != PointReach::Forklift)
                    r.Error(at + ".size",
                            fmt::format("only trigger, crane and forklift points have a volume, this one is reached by {}",
                                        ReachName(p.reachedBy)));
                else if (auto sz = Size(r, o, at, "size", true))
                    p.size = *sz;
            }
            if (o.contains("load")) {
                p.load = r.String(o, at, "load", 40);
                // The names accepted here are the ones kLoadUses counts in Check.
                if (p.reachedBy != PointReach::Forklift)
                    r.Error(at + ".load", "only a forklift point has a load waiting at it");
                else if (p.load != "car" && p.load != "cage")
                    r.Error(at + ".load", fmt::format("must be car or cage, got \"{}\"", p.load));
            }
            p.notifyText = r.String(o, at, "notifyText", Limits::text);
            // Without the key the panel follows the text: a point with a notifyText gets true, one
            // without gets false, whatever the struct's default.
            p.willPannelCome = r.Bool(o, at, "willPannelCome", !p.notifyText.empty());
            // Set before the key is looked at, so a point without a marker of its own shows it at
            // the point itself.
            p.marker = p.position;
            if (o.contains("marker")) {
                if (i == 0)
                    r.Error(at + ".marker", "point 0 has no map marker (its children are its poses)");
                else if (auto m = Position(r, o, at, "marker", true))
                    p.marker = *m;
            }
            if (o.contains("poses")) {
                if (i != 0) {
                    r.Error(at + ".poses", "only point 0 has poses");
                } else if (const json* poses = r.List(o, at, "poses", Limits::poses, true, true)) {
                    // File order is kept because the scripts pick poses by index.
                    for (std::size_t k = 0; k < poses->size(); ++k)
                        if ((*poses)[k].is_object())
                            p.poses.push_back(ReadPose(r, (*poses)[k], fmt::format("{}.poses[{}]", at, k)));
                }
            }
            if (o.contains("via")) {
                if (i == 0) {
                    r.Error(at + ".via", "point 0 is the start; a driving line leads to later points");
                } else if (const json* via = r.List(o, at, "via", Limits::viaPerPoint, true, false)) {
                    // The entries are number pairs, not objects, so List was told not to demand
                    // objects and each pair is checked here.
                    for (std::size_t k = 0; k < via->size(); ++k) {
                        auto q = r.NumbersOf((*via)[k], fmt::format("{}.via[{}]", at, k), 2, {kAcross},
                                             "a pair of numbers [x, z]");
                        if (q) p.via.emplace_back(static_cast<float>((*q)[0]), static_cast<float>((*q)[1]));
                    }
                }
            }
            if (o.contains("tutorialTriggers")) {
                if (i == 0) {
                    // Build hangs the tutorial on points after point 0 only, so triggers given
                    // here would have no effect.
                    r.Error(at + ".tutorialTriggers", "point 0 is hidden at start-up; the tutorial rides on a later point");
                } else if (const json* list = r.List(o, at, "tutorialTriggers", Limits::tutorialTriggers, true, true)) {
                    for (std::size_t k = 0; k < list->size(); ++k)
                        if ((*list)[k].is_object())
                            p.tutorialTriggers.push_back(ReadVolume(r, (*list)[k], fmt::format("{}.tutorialTriggers[{}]", at, k)));
                }
            }
            // Added even after errors, so that the remaining points are still read and reported in
            // the same pass.
            level.points.push_back(std::move(p));
        }
    }
    // Rings need their own reader for the radius, which defaults to 6 and must lie within the
    // bounds that CheckWorldLimits also applies.
    level.rings = ReadList<CareerRing>(r, root, "rings", Limits::rings, [](Reader& rd, const json& o, const std::string& at) {
        rd.Keys(o, at, {"position", "yaw", "radius"});
        CareerRing ring;
        if (auto v = Position(rd, o, at, "position", true)) ring.position = *v;
        ring.yaw = rd.Number(o, at, "yaw", 0.0f, kYaw);
        ring.radius = rd.Number(o, at, "radius", 6.0f, {0.5, Limits::largestRing});
        return ring;
    });
    level.routeArrows = ReadList<CareerPose>(r, root, "routeArrows", Limits::routeArrows, ReadPose);
    level.weatherZones = ReadList<CareerVolume>(r, root, "weatherZones", Limits::volumes, ReadVolume);
    level.spawnVolumes = ReadList<CareerVolume>(r, root, "spawnVolumes", Limits::volumes, ReadVolume);
    level.failureVolumes = ReadList<CareerVolume>(r, root, "failureVolumes", Limits::volumes, ReadVolume);

    // Stops before Check when a field was refused; the defaults left in such fields would only
    // cause further, misleading messages.
    if (!r.ok()) return false;
    if (!Check(level, errors)) return false;
    // The one place where the caller's level is written.
    out = std::move(level);
    return true;
}

// Needs nothing but the level itself, so it also serves levels made in code. It goes through all
// its tests instead of stopping at the first problem.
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
    // With no points there is no point 0 to look at; the count test above has reported that
    // already.
    if (count > 0) {
        const int need = RequiredPoses(level.mode, level.levelIndex, count);
        const int have = static_cast<int>(level.points[0].poses.size());
        if (have < need) {
            std::string uses;
            // Lists just the poses that are lacking, from the first missing index on. City level
            // index 1 with 4 points needs 2; given one, the message names pose 1, used at point 3.
            for (const PoseUse& u : kPoseUses)
                if (AppliesTo(u.mode, u.levelIndex, level.mode, level.levelIndex) && u.point < count && u.pose >= have)
                    uses += fmt::format("{}pose {} ({}, at point {})", uses.empty() ? "" : "; ", u.pose, u.what, u.point);
            r.Error("points[0].poses", fmt::format("the level's script needs {} pose(s), found {}: {}", need, have, uses));
        }
    }
    // The test on the number of points has to come before the lookup, since a shorter level has no
    // such point; rows beyond its end are skipped.
    for (const ReachUse& u : kReachUses)
        if (AppliesTo(u.mode, u.levelIndex, level.mode, level.levelIndex) && u.point < count &&
            level.points[u.point].reachedBy != u.reach)
            r.Error(fmt::format("points[{}].reachedBy", u.point),
                    fmt::format("the level's script completes this point by {}, not {}", ReachName(u.reach),
                                ReachName(level.points[u.point].reachedBy)));
    CheckWorldLimits(level, r);
    for (const LoadUse& u : kLoadUses) {
        // The table holds City levels only, so other modes have no required loads.
        if (level.mode != 1 || level.levelIndex != u.levelIndex) continue;
        int have = 0;
        for (const CareerPoint& p : level.points) have += p.load == u.load ? 1 : 0;
        if (have != u.count)
            r.Error("points[].load", fmt::format("the level needs {} \"{}\" loads ({}), found {}", u.count, u.load,
                                                 u.what, have));
    }
    return r.ok();
}

// Failing to open the file is reported in the reader's "FILE: FIELD: problem" form by hand,
// because the reader is only created inside Parse.
bool CareerLevelLoader::LoadFile(const std::filesystem::path& file, CareerLevelData& out,
                                 std::vector<std::string>& errors) {
    bool readable = false;
    std::string text = ReadAll(file, readable);
    if (!readable) {
        errors.push_back(fmt::format("{}: (file): cannot be read ({})", file.filename().string(), file.string()));
        return false;
    }
    // The temporary name lives until Parse returns, and Parse copies it into the level, so no view
    // of it is left behind.
    return Parse(text, file.filename().string(), out, errors);
}

// A bad file does not stop the others. False means that something was reported, yet the list still
// receives every level that loaded; only a missing folder leaves it empty.
bool CareerLevelLoader::LoadAll(const std::filesystem::path& folder, std::vector<CareerLevelData>& out,
                                std::vector<std::string>& errors) {
    std::vector<CareerLevelData> levels;
    // The caller's list may not be empty, so success and logging are judged from this length on.
    const std::size_t before = errors.size();
    std::error_code ec;
    // The error-code form reports failure through its result instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        // The locator's own message is used only when the default folder was asked for and cannot
        // be found; otherwise the given path is named.
        errors.push_back(folder == DefaultFolder() && !AssetLocator::Find(kFolder) ? AssetLocator::NotFound(kFolder)
                                                                                   : folder.string() + ": no such folder");
        // Logged here because this return skips the loop at the end that logs the other messages.
        Log::Error("career levels: {}", errors.back());
        out.clear();
        return false;
    }
    for (int mode = 1; mode <= modeCount; ++mode) {
        for (int index = 0; index < levelsPerMode; ++index) {
            const std::string name = FileName(mode, index);
            CareerLevelData level;
            if (!LoadFile(folder / name, level, errors)) continue;
            // Each file is valid by itself at this point, but a copy whose mode or level was not
            // changed would otherwise load as a duplicate of another level.
            if (level.mode != mode || level.levelIndex != index) {
                errors.push_back(fmt::format("{}: mode, level: the file holds {} level {}, its name says {} level {}",
                                             name, ModeName(level.mode), level.levelIndex + 1, ModeName(mode), index + 1));
                continue;
            }
            levels.push_back(std::move(level));
        }
    }
    // Starts at the remembered length, so messages the caller already had are not logged again.
    for (std::size_t i = before; i < errors.size(); ++i) Log::Error("career levels: {}", errors[i]);
    out = std::move(levels);
    return errors.size() == before;
}

// Returns an empty string when the level can be played. The file is read afresh on each call, and
// the level read is thrown away.
std::string CareerLevelLoader::ProblemOf(int mode, int levelIndex) {
    // Checked first, since the file name below only makes sense for a known mode and a level index
    // in range.
    if (ModeName(mode).empty() || levelIndex < 0 || levelIndex >= levelsPerMode)
        return fmt::format("there is no career level {} of mode {}", levelIndex + 1, mode);
    const std::string name = FileName(mode, levelIndex);
    const std::string relative = std::string(kFolder) + "/" + name;
    // A missing file gets the locator's message, which LoadFile could not give.
    if (!AssetLocator::Find(relative)) return AssetLocator::NotFound(relative);
    CareerLevelData level;
    std::vector<std::string> errors;
    // Only the first message is returned, which is enough to tell what stops the level; the fixed
    // text covers a failure that left none.
    if (!LoadFile(DefaultFolder() / name, level, errors)) return errors.empty() ? name + ": cannot be read" : errors.front();
    // The same comparison as in LoadAll, so a file that LoadAll leaves out for this reason is
    // reported here as well.
    if (level.mode != mode || level.levelIndex != levelIndex)
        return fmt::format("{}: mode, level: the file holds {} level {}", name, ModeName(level.mode), level.levelIndex + 1);
    return {};
}

}  // namespace haulage

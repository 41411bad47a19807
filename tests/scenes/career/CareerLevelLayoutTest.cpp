// The laid-out career levels against their road networks: everything stands on a road or in
// a lot, the driving lines stay on the roads and pass walls only at gates, rings follow the
// line in order, volumes are large enough, trailers have their staging spots, routes are short
// enough for a tank. One case per level file; placeholder levels are skipped.
#include "scenes/career/CareerRoads.h"

#include "game/career/CareerLevelLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <memory>

namespace haulage {
namespace {

// The tests read the level and road files from the source tree, so an edited level is checked
// without being installed anywhere first.
const std::filesystem::path kFolder = std::filesystem::path(HAULAGE_SOURCE_DIR) / "assets" / "levels" / "career";

constexpr float kMargin = 2.0f;           // how far past a road's edge or a lot's side still counts
constexpr float kRingToLine = 4.0f;       // a ring's distance from the driving line
constexpr float kRingSpacing = 25.0f;     // along the line
constexpr float kMinVolume = 10.0f;       // a trigger volume's width across the way in
constexpr float kMinDepth = 4.0f;         // ... and its depth along it
constexpr float kMinStand = 3.0f;         // a crane's stand (raised to its turret), each way
constexpr float kCraneReach = 12.0f;      // the crane's hook from its stand, at most
constexpr float kStaging = 22.0f;         // staging spot ahead of a trailer's centre
constexpr float kClearAhead = 30.0f;      // clear straight ground ahead of a trailer
constexpr float kMaxRoute = 2500.0f;      // metres, all legs together
constexpr float kSampleStep = 1.0f;

// Drops the height. From here on a Vec2's y holds the world's z, so p.y in this file is a place on
// the ground and not an altitude.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

Vec2 Forward(float yawDegrees) {
    const float a = glm::radians(yawDegrees);
    return {std::sin(a), std::cos(a)};  // yaw 0 faces +Z, +90 faces +X
}

std::string At(Vec2 p) { return fmt::format("({:.1f}, {:.1f})", p.x, p.y); }

// A rectangle's local frame, as the road data turns its places.
Vec2 Local(const CareerPlace& r, Vec2 p) {
    // Turns the offset from the rectangle's centre so that local y runs along Forward(yaw) and
    // local x across it. With yaw 90, a point 5 m towards +X has d = (5, 0) and comes out as (0,
    // 5): straight ahead.
    const float a = glm::radians(r.yaw);
    const Vec2 d = p - r.position;
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

// The half sizes are compared in the rectangle's own frame and the edge itself counts as inside.
// The margin grows each side: a 10 x 20 m lot with margin 1 accepts up to 6 m across and 11 m
// along.
bool Inside(const CareerPlace& r, Vec2 p, float margin = 0.0f) {
    const Vec2 l = Local(r, p);
    return std::abs(l.x) <= r.size.x * 0.5f + margin && std::abs(l.y) <= r.size.y * 0.5f + margin;
}

// The police station is the walled lot; its gates are the way in.
bool Walled(const CareerPlace& p) { return p.kind == "policeStation"; }

// The pointers lead into this object's own roads.places and roads.features. Those vectors must not
// change once the lists are filled, and a copy of a Net would still point into the original.
struct Net {
    CareerRoadNetwork roads;
    std::vector<const CareerPlace*> walled, gates;
};

// Loads each road file once and keeps it for the whole run, so modes that share a file name share
// one Net. The Net lives behind a unique_ptr in a static map, which keeps the returned reference
// valid when other networks are added later. Because the load is tried once, a failure is reported
// in the test that asks first.
const Net& NetworkFor(int mode) {
    static std::map<std::string, std::unique_ptr<Net>> cache;
    const std::string file = CareerRoadNetwork::FileName(mode);
    auto& slot = cache[file];
    if (!slot) {
        slot = std::make_unique<Net>();
        std::vector<std::string> errors;
        EXPECT_TRUE(CareerRoadNetwork::Load(kFolder / file, slot->roads, errors)) << (errors.empty() ? "" : errors[0]);
        // The addresses are taken only after Load has filled the vectors; taken earlier, they
        // would dangle as soon as a vector grew.
        for (const CareerPlace& p : slot->roads.places)
            if (Walled(p)) slot->walled.push_back(&p);
        for (const CareerPlace& f : slot->roads.features)
            if (f.kind == "gate") slot->gates.push_back(&f);
    }
    return *slot;
}

// Gathers every complaint in a list instead of failing at the first, so one run shows all that has
// to be moved in a level. The checks themselves never fail a test: each test must end by expecting
// problems() to be empty.
class Layout {
public:
    Layout(const CareerLevelData& level, const Net& net) : level_(level), net_(net) {}

    const std::vector<std::string>& problems() const { return problems_; }

    void Problem(const std::string& item, const std::string& what) {
        problems_.push_back(fmt::format("{}: {}: {}", level_.file, item, what));
    }

    // On a road or in a lot (with the margin), and never on water.
    void OnGround(const std::string& item, Vec2 p) {
        // Water and road distance are judged separately, so one spot can earn two complaints. A
        // spot 1.5 m past the road's edge passes by the margin alone; one 3 m past it passes only
        // if a lot, widened by the same margin, covers it.
        if (net_.roads.OnWater(p)) Problem(item, At(p) + " is on water");
        const float off = net_.roads.DistanceOffRoad(p);
        if (off > kMargin && !net_.roads.InPlace(p, kMargin))
            Problem(item, fmt::format("{} is {:.1f} m off the road and in no lot", At(p), off));
    }

    // A stretch of driving: every metre of it on the ground, and a wall passed only at a gate.
    void Stretch(const std::string& item, Vec2 a, Vec2 b) {
        // Samples both ends and points at most kSampleStep apart: 2.5 m gives n = 3 and samples
        // about 0.83 m apart. The minimum of 1 keeps the division by n valid when a and b
        // coincide. The first fault ends the walk, so a long stretch off the road gives one
        // complaint and not one per metre.
        const float len = glm::length(b - a);
        const int n = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
        Vec2 prev = a;
        for (int k = 0; k <= n; ++k) {
            const Vec2 p = a + (b - a) * (static_cast<float>(k) / n);
            if (net_.roads.OnWater(p)) {
                Problem(item, fmt::format("{} -> {} crosses water at {}", At(a), At(b), At(p)));
                return;
            }
            const float off = net_.roads.DistanceOffRoad(p);
            if (off > kMargin && !net_.roads.InPlace(p, kMargin)) {
                Problem(item, fmt::format("{} -> {} leaves the road at {} ({:.1f} m off, in no lot)", At(a), At(b),
                                          At(p), off));
                return;
            }
            // A wall is crossed where two neighbouring samples disagree about being inside the
            // lot, which is why the first sample has nothing to compare. No margin is used here,
            // since the wall stands on the lot's exact side. The gate is looked for at p, the
            // first sample beyond the wall.
            if (k > 0)
                for (const CareerPlace* wall : net_.walled)
                    if (Inside(*wall, prev) != Inside(*wall, p) && !AtGate(p)) {
                        Problem(item, fmt::format("{} -> {} goes through the wall of {} at {}, not at a gate", At(a),
                                                  At(b), wall->name, At(p)));
                        return;
                    }
            prev = p;
        }
    }

    // Any gate of the network will do; it is not matched to the wall that was crossed. The gate's
    // own size.y plays no part, only its width and the fixed reach along the way in.
    bool AtGate(Vec2 p) const {
        for (const CareerPlace* g : net_.gates) {
            const Vec2 l = Local(*g, p);
            // Across the opening within the gate's width; along the way in, up to 15 m off it.
            if (std::abs(l.x) <= g->size.x * 0.5f && std::abs(l.y) <= 15.0f) return true;
        }
        return false;
    }

    // Both are references, so the level and the network must outlive the check. The tests pass
    // objects held in the static stores of Levels() and NetworkFor().
    const CareerLevelData& level_;
    const Net& net_;
    std::vector<std::string> problems_;
};

// The driving line: each point's leg from the point before, through its via.
struct Line {
    // The two vectors run in parallel: s[i] is the distance driven from pts[0] to pts[i], with
    // s[0] = 0. Add is the one place that extends them, and it must extend both.
    std::vector<Vec2> pts;
    std::vector<float> s;  // arc length at each vertex

    void Add(Vec2 p) {
        // A leg's via normally ends on its point, so the same spot often arrives twice. Dropping
        // the repeat keeps every segment longer than zero, which Find needs when it divides by the
        // segment's length.
        if (!pts.empty() && glm::length(p - pts.back()) < 1e-3f) return;
        s.push_back(pts.empty() ? 0.0f : s.back() + glm::length(p - pts.back()));
        pts.push_back(p);
    }
    // The first place on the line at or after arc length `from` within `radius` of p: its arc
    // length, or a negative number.
    float Find(Vec2 p, float from, float radius) const {
        // Walks the line in quarter metres and returns the first hit, not the nearest one. For a
        // spot lying on a straight line at 50 m with radius 4, the answer is about 46, where the
        // line enters the circle.
        const float step = 0.25f;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            // Segments that end before `from` are passed over, and the one containing it is
            // entered part way: with a segment from 10 to 30 and from = 12.5, t starts at 2.5.
            // Later segments start at t = 0.
            if (s[i] < from) continue;
            const float len = s[i] - s[i - 1];
            for (float t = std::max(0.0f, from - s[i - 1]); t <= len; t += step)
                if (glm::length(p - (pts[i - 1] + (pts[i] - pts[i - 1]) * (t / len))) <= radius) return s[i - 1] + t;
        }
        return -1.0f;
    }
};

// Loads all levels once, mode by mode, so a level sits at (mode - 1) * levelsPerMode + index. The
// test parameter, LevelName and the story test all count on this order.
std::vector<CareerLevelData>& Levels() {
    static std::vector<CareerLevelData> all = [] {
        std::vector<CareerLevelData> out;
        std::vector<std::string> errors;
        for (int mode = 1; mode <= CareerLevelLoader::modeCount; ++mode)
            for (int index = 0; index < CareerLevelLoader::levelsPerMode; ++index) {
                CareerLevelData d;
                const std::string name = CareerLevelLoader::FileName(mode, index);
                // A file that fails to load still takes its place in the list, or every later
                // level would shift by one. levelIndex -1 marks it, and the name and mode are
                // filled in so that the test can still say which file it was.
                if (!CareerLevelLoader::LoadFile(kFolder / name, d, errors)) d.file = name, d.mode = mode, d.levelIndex = -1;
                out.push_back(std::move(d));
            }
        return out;
    }();
    return all;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "\n  " + l;
    return all;
}

class CareerLevelLayoutTest : public testing::TestWithParam<int> {
protected:
    const CareerLevelData& level() const { return Levels()[GetParam()]; }
    // A fatal failure or a skip in SetUp keeps the test body from running, so the bodies below can
    // take the level as loaded and laid out.
    void SetUp() override {
        const CareerLevelData& d = level();
        if (d.levelIndex < 0) {
            // Levels() keeps no messages, so the file is loaded a second time just to collect the
            // reasons for the report.
            std::vector<std::string> errors;
            CareerLevelData again;
            CareerLevelLoader::LoadFile(kFolder / d.file, again, errors);
            FAIL() << d.file << " does not load:" << Joined(errors);
        }
        if (d.placeholder) GTEST_SKIP() << d.file << " is a placeholder";
    }
    const Net& net() const { return NetworkFor(level().mode); }

    // Joins all legs into one line from the start to the last point. It reads points[0] unchecked,
    // so the level needs at least one point, and any via on point 0 is ignored.
    static Line DrivingLine(const CareerLevelData& d) {
        Line line;
        line.Add(XZ(d.points[0].position));
        for (std::size_t i = 1; i < d.points.size(); ++i) {
            for (Vec2 v : d.points[i].via) line.Add(v);
            line.Add(XZ(d.points[i].position));
        }
        return line;
    }
};

TEST_P(CareerLevelLayoutTest, EverythingStandsOnARoadOrInALot) {
    const CareerLevelData& d = level();
    Layout check(d, net());
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        const CareerPoint& p = d.points[i];
        check.OnGround(fmt::format("points[{}]", i), XZ(p.position));
        for (std::size_t k = 0; k < p.poses.size(); ++k)
            check.OnGround(fmt::format("points[{}].poses[{}]", i, k), XZ(p.poses[k].position));
        for (std::size_t k = 0; k < p.via.size(); ++k) check.OnGround(fmt::format("points[{}].via[{}]", i, k), p.via[k]);
        for (std::size_t k = 0; k < p.tutorialTriggers.size(); ++k)
            check.OnGround(fmt::format("points[{}].tutorialTriggers[{}]", i, k), XZ(p.tutorialTriggers[k].position));
    }
    for (std::size_t k = 0; k < d.rings.size(); ++k) check.OnGround(fmt::format("rings[{}]", k), XZ(d.rings[k].position));
    for (std::size_t k = 0; k < d.routeArrows.size(); ++k)
        check.OnGround(fmt::format("routeArrows[{}]", k), XZ(d.routeArrows[k].position));
    EXPECT_TRUE(check.problems().empty()) << Joined(check.problems());
}

TEST_P(CareerLevelLayoutTest, EachLegStaysOnTheRoadsAndEndsAtItsPoint) {
    const CareerLevelData& d = level();
    Layout check(d, net());
    float route = 0.0f;
    for (std::size_t i = 1; i < d.points.size(); ++i) {
        const CareerPoint& p = d.points[i];
        const std::string item = fmt::format("points[{}].via", i);
        const bool driven = p.reachedBy == PointReach::Trigger || p.reachedBy == PointReach::Coupling;
        if (driven && p.via.empty()) check.Problem(item, "missing: a driven point needs its driving line");
        if (p.reachedBy == PointReach::Crane) {
            // Not driven: the hook's target, within the crane's reach of the stand it works from.
            Vec2 stand = XZ(d.points[i - 1].position);
            for (std::size_t j = i - 1; j > 0 && d.points[j].reachedBy == PointReach::Crane; --j)
                stand = XZ(d.points[j - 1].position);
            if (glm::length(XZ(p.position) - stand) > kCraneReach)
                check.Problem(fmt::format("points[{}]", i), fmt::format("{} is {:.1f} m from the crane's stand {}",
                                                                        At(XZ(p.position)),
                                                                        glm::length(XZ(p.position) - stand), At(stand)));
            continue;
        }
        if (!p.via.empty() && glm::length(p.via.back() - XZ(p.position)) > 0.5f)
            check.Problem(item, fmt::format("ends at {}, not at the point {}", At(p.via.back()), At(XZ(p.position))));
        Vec2 from = XZ(d.points[i - 1].position);
        for (Vec2 v : p.via) {
            check.Stretch(item, from, v);
            route += glm::length(v - from);
            from = v;
        }
        check.Stretch(item, from, XZ(p.position));
        route += glm::length(XZ(p.position) - from);
    }
    if (route >= kMaxRoute) check.Problem("points", fmt::format("the route is {:.0f} m, a tank lasts {:.0f}", route, kMaxRoute));
    EXPECT_TRUE(check.problems().empty()) << Joined(check.problems());
}

TEST_P(CareerLevelLayoutTest, RingsFollowTheDrivingLineInOrder) {
    const CareerLevelData& d = level();
    Layout check(d, net());
    const Line line = DrivingLine(d);
    // The hugely negative `last` lets the first ring stand anywhere along the line, while `from`
    // starts the search at the line's beginning.
    float last = -1e9f, from = 0.0f;
    for (std::size_t k = 0; k < d.rings.size(); ++k) {
        const CareerRing& r = d.rings[k];
        const std::string item = fmt::format("rings[{}]", k);
        if (r.radius < 6.0f) check.Problem(item, fmt::format("radius {:.1f}, a ring needs 6 or more", r.radius));
        // Each search starts just past the ring before, so a ring listed out of order is found
        // only if the line comes by it again. Rings on a straight line at 50 and 70 m are met at
        // about 46 and 66, which is 20 m apart and too close.
        const float s = line.Find(XZ(r.position), from, kRingToLine);
        if (s < 0.0f) {
            check.Problem(item, fmt::format("{} is not within {:.0f} m of the driving line after {}", At(XZ(r.position)),
                                            kRingToLine, k == 0 ? "the start" : "the ring before"));
            // A ring that was not found leaves `last` and `from` alone, so the next one is
            // measured from the last ring that was.
            continue;
        }
        if (s - last < kRingSpacing)
            check.Problem(item, fmt::format("{:.0f} m along the line after the ring before, {:.0f} needed", s - last,
                                            kRingSpacing));
        last = s;
        from = s + 0.01f;
    }
    EXPECT_TRUE(check.problems().empty()) << Joined(check.problems());
}

TEST_P(CareerLevelLayoutTest, TriggerVolumesAreLargeEnough) {
    const CareerLevelData& d = level();
    Layout check(d, net());
    auto volume = [&](const std::string& item, const Vec3& size, float across = kMinVolume, float along = kMinDepth) {
        if (size.x < across || size.z < along)
            check.Problem(item, fmt::format("{:.0f} x {:.0f} m, a volume needs {:.0f} across and {:.0f} along", size.x,
                                            size.z, across, along));
    };
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        const CareerPoint& p = d.points[i];
        // A crane's stand stands over the cab's roof: reached by its turret, aimed at from
        // its line.
        const bool stand = p.reachedBy == PointReach::Trigger && p.position.y > 0.5f;
        if (p.reachedBy == PointReach::Trigger)
            volume(fmt::format("points[{}].size", i), p.size, stand ? kMinStand : kMinVolume, stand ? kMinStand : kMinDepth);
        for (std::size_t k = 0; k < d.points[i].tutorialTriggers.size(); ++k)
            volume(fmt::format("points[{}].tutorialTriggers[{}]", i, k), d.points[i].tutorialTriggers[k].size, kMinVolume,
                   kMinVolume);
    }
    EXPECT_TRUE(check.problems().empty()) << Joined(check.problems());
}

TEST_P(CareerLevelLayoutTest, CouplingPointsAreStagingSpotsAheadOfATrailer) {
    const CareerLevelData& d = level();
    Layout check(d, net());
    // Only in mode 1 must the ground ahead of a trailer be road or lot; elsewhere open country
    // will do, as long as no water or wall lies in the way.
    const bool city = d.mode == 1;
    for (std::size_t i = 1; i < d.points.size(); ++i) {
        const CareerPoint& p = d.points[i];
        if (p.reachedBy != PointReach::Coupling) continue;
        const std::string item = fmt::format("points[{}]", i);
        const CareerPose* trailer = nullptr;
        // The point must lie within 1 m of the spot kStaging ahead of a trailer's centre. A
        // trailer at (100, 50) with yaw 90 faces +X, so its staging spot is (122, 50).
        for (const CareerPose& pose : d.points[0].poses)
            if (glm::length(XZ(pose.position) + Forward(pose.yaw) * kStaging - XZ(p.position)) <= 1.0f) trailer = &pose;
        if (!trailer) {
            check.Problem(item, fmt::format("{} is {:.0f} m ahead of no pose of point 0 (a staging spot)",
                                            At(XZ(p.position)), kStaging));
            continue;
        }
        // The remainder brings the difference into -180 to 180 degrees, so yaws of 359 and 1
        // differ by 2 and not by 358.
        const float turn = std::abs(std::remainder(p.yaw - trailer->yaw, 360.0f));
        if (turn > 5.0f)
            check.Problem(item, fmt::format("yaw {:.0f}: the truck must face the way its trailer does ({:.0f})", p.yaw,
                                            trailer->yaw));
        // The last stretch of the way in runs along the trailer's axis.
        if (p.via.size() >= 2) {
            // A dot product of 0.98 allows about 11 degrees between the way in and the axis. The
            // sign matters too: arriving head-on against the trailer's direction gives -1 and is
            // refused.
            const Vec2 in = glm::normalize(p.via.back() - p.via[p.via.size() - 2]);
            if (glm::dot(in, Forward(trailer->yaw)) < 0.98f)
                check.Problem(item + ".via", "the way in does not end along the trailer's axis");
        }
        const Vec2 c = XZ(trailer->position), f = Forward(trailer->yaw);
        for (float t = 0.0f; t <= kClearAhead; t += kSampleStep) {
            const Vec2 q = c + f * t;
            bool blocked = net().roads.OnWater(q);
            // Each sample is compared with the trailer's centre, so a trailer inside the walled
            // lot needs all of its clear ground inside as well. A gate is no excuse here, unlike
            // in Stretch.
            for (const CareerPlace* wall : net().walled)
                blocked = blocked || (Inside(*wall, c) != Inside(*wall, q));
            if (city && net().roads.DistanceOffRoad(q) > kMargin && !net().roads.InPlace(q, kMargin)) blocked = true;
            if (blocked) {
                check.Problem(item, fmt::format("the ground {:.0f} m ahead of the trailer at {} is not clear ({})", t,
                                                At(c), At(q)));
                break;
            }
        }
    }
    EXPECT_TRUE(check.problems().empty()) << Joined(check.problems());
}

// Reverses the order of Levels() to name the case: with ten levels per mode, parameter 13 is mode
// 2 and level 04. GoogleTest accepts only unique names made of letters, digits and underscores.
std::string LevelName(const testing::TestParamInfo<int>& info) {
    const int mode = info.param / CareerLevelLoader::levelsPerMode + 1;
    return fmt::format("{}{:02d}", CareerLevelLoader::ModeName(mode), info.param % CareerLevelLoader::levelsPerMode + 1);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, CareerLevelLayoutTest,
                         testing::Range(0, CareerLevelLoader::modeCount * CareerLevelLoader::levelsPerMode), LevelName);

// The places the City's story names: where the tutorial, the gate, the pumps and the
// deliveries must stand.
TEST(CareerLevelStoryTest, CityPointsStandInThePlacesTheirScriptsName) {
    const Net& city = NetworkFor(1);
    struct Case {
        int level;      // the player's number
        int point;      // -1: a pose of point 0
        int pose;
        const char* place;
    } cases[] = {
        {1, 3, 0, "Inspection Point"}, {1, 3, 0, "Police Station"}, {2, 2, 0, "Filling Station"},
        {2, -1, 1, "Filling Station"}, {3, 4, 0, "Petrol Station"},  {8, 2, 0, "Filling Station"},
    };
    // City is mode 1 and comes first in Levels(), so the player's number less one is the position
    // there. A negative point picks a pose of the start instead: {2, -1, 1} means poses[1] of
    // point 0 in level 2.
    for (const Case& c : cases) {
        const CareerLevelData& d = Levels()[c.level - 1];
        SCOPED_TRACE(fmt::format("{} {} {}", d.file, c.point < 0 ? fmt::format("poses[{}]", c.pose)
                                                                  : fmt::format("points[{}]", c.point),
                                 c.place));
        if (d.placeholder || d.levelIndex < 0) continue;
        const CareerPlace* place = city.roads.FindPlace(c.place);
        ASSERT_NE(place, nullptr);
        // at() throws when the level has fewer points or poses than the table expects, so the test
        // fails instead of reading past the end.
        const Vec3 at = c.point < 0 ? d.points[0].poses.at(c.pose).position : d.points.at(c.point).position;
        EXPECT_TRUE(Inside(*place, XZ(at), 1.0f)) << At(XZ(at));
    }

    // City level 1: the tutorial rides on the coupling point, its triggers on the way there in
    // order; the last leg enters the police station through its gate.
    const CareerLevelData& first = Levels()[0];
    if (first.placeholder || first.levelIndex < 0) return;
    // Points 1 to 3 are indexed directly below, so this has to stop the test when there are fewer.
    ASSERT_GE(first.points.size(), 4u);
    const CareerPoint& couple = first.points[1];
    EXPECT_EQ(couple.reachedBy, PointReach::Coupling);
    ASSERT_EQ(couple.tutorialTriggers.size(), 2u) << "the gas and the steering steps; the gear is the third";
    Line leg;
    leg.Add(XZ(first.points[0].position));
    for (Vec2 v : couple.via) leg.Add(v);
    float from = 0.0f;
    for (std::size_t k = 0; k < couple.tutorialTriggers.size(); ++k) {
        const float s = leg.Find(XZ(couple.tutorialTriggers[k].position), from, 2.0f);
        EXPECT_GE(s, 0.0f) << "tutorialTriggers[" << k << "] lies on the way to the trailer, after the one before";
        // Find gives a negative number for a trigger it misses; the max then keeps the earlier
        // position, so the next trigger is still searched from a valid place.
        from = std::max(from, s);
    }
    const CareerPlace* gate = city.roads.FindPlace("Police Gate");
    ASSERT_NE(gate, nullptr);
    bool throughGate = false;
    Vec2 a = XZ(first.points[2].position);
    for (Vec2 b : first.points[3].via) {
        // Samples each stretch at every fiftieth of its length, 2 m apart on a 100 m stretch. One
        // sample within a metre of the gate's rectangle is enough.
        for (float t = 0.0f; t <= 1.0f; t += 0.02f) throughGate = throughGate || Inside(*gate, a + (b - a) * t, 1.0f);
        a = b;
    }
    EXPECT_TRUE(throughGate) << "the last leg passes the police gate";
}

}  // namespace
}  // namespace haulage

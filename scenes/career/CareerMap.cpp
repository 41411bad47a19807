/*
 * Draws a career level as a top-down picture and, for the --map argument, saves it as a PNG. Run
 * turns the argument into a mode and level, loads the level and that mode's road network, has Draw
 * paint them and hands the pixels to PngWriter. Draw paints back to front on one canvas, so the
 * order of its blocks decides what covers what: ground and roads first, then volumes, driving
 * lines and points. Text follows the shapes, the more important labels first, because labels
 * compete for free space. Plan positions are Vec2 in world metres, holding world x and z; height
 * is dropped.
 */
#include "scenes/career/CareerMap.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/FontLibrary.h"
#include "game/career/CareerLevelLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace haulage {
namespace {

// The y of a Vec2 here is world z, so the result adds straight onto a plan position.
Vec2 Forward(float yawDeg) { return MapCanvas::Forward(yawDeg); }
Vec2 Right(float yawDeg) { return MapCanvas::Right(yawDeg); }

using Rgba = MapRgba;
using Canvas = MapCanvas;

Rgba Col(MapColour c, float a = 1.0f) { return {c, a}; }

// The switch has no default, which lets a compiler warn when a new PointReach is left out; a value
// outside the enum falls through to "?".
const char* ReachName(PointReach r) {
    switch (r) {
        case PointReach::Start: return "start";
        case PointReach::Trigger: return "trigger";
        case PointReach::Coupling: return "coupling";
        case PointReach::Tanker: return "tanker";
        case PointReach::Cutscene: return "cutscene";
        case PointReach::Crane: return "crane";
        case PointReach::Forklift: return "forklift";
        case PointReach::Load: return "load";
    }
    return "?";
}

// Mode 1 and any unknown mode share the default colour, so an odd mode number still gives a
// picture.
MapColour Ground(int mode) {
    switch (mode) {
        case 2: return {150, 190, 120};  // jungle
        case 3: return {232, 236, 242};  // snow
        case 4: return {226, 206, 160};  // desert sand
        default: return {196, 202, 190};  // city
    }
}

// Slot 0 of the table is blank because modes count from 1, while levelIndex counts from 0: mode 3
// with levelIndex 4 reads "Snow level 5". The range check keeps a bad mode from indexing past the
// table and shows "?" instead.
std::string Title(const CareerLevelData& level) {
    static const char* modes[] = {"", "City", "Jungle", "Snow", "Dessert"};
    const char* m = level.mode >= 1 && level.mode <= 4 ? modes[level.mode] : "?";
    return fmt::format("{} level {}  ({}{})", m, level.levelIndex + 1, level.file,
                       level.placeholder ? ", placeholder" : "");
}

// The level's own extent: every point, line, pose, ring, arrow and volume.
void Extent(const CareerLevelData& level, Vec2& lo, Vec2& hi) {
    // The box starts inside out, so the first point added sets both corners.
    lo = Vec2(1e9f);
    hi = Vec2(-1e9f);
    auto add = [&](Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    auto addVolume = [&](const CareerVolume& v) {
        for (Vec2 c : Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw)) add(c);
    };
    for (const CareerPoint& p : level.points) {
        add({p.position.x, p.position.z});
        for (Vec2 v : p.via) add(v);
        for (const CareerPose& q : p.poses) add({q.position.x, q.position.z});
        // The size counts only for a trigger point, the one kind whose box Draw paints; the other
        // kinds add just their position.
        if (p.reachedBy == PointReach::Trigger)
            for (Vec2 c : Canvas::Box({p.position.x, p.position.z}, {p.size.x, p.size.z}, p.yaw)) add(c);
        for (const CareerVolume& v : p.tutorialTriggers) addVolume(v);
    }
    for (const CareerRing& r : level.rings) add({r.position.x, r.position.z});
    for (const CareerPose& a : level.routeArrows) add({a.position.x, a.position.z});
    for (const auto* vs : {&level.weatherZones, &level.spawnVolumes, &level.failureVolumes})
        for (const CareerVolume& v : *vs) addVolume(v);
    // Still inside out means nothing was added. An empty level collapses to a zero-size box at the
    // origin, rather than handing Draw corners of a billion metres.
    if (lo.x > hi.x) lo = hi = Vec2(0.0f);
}

}  // namespace

// An unknown surface name is drawn as asphalt.
MapColour CareerMap::RoadColour(std::string_view surface) {
    if (surface == "dirt") return {150, 120, 85};
    if (surface == "planks") return {125, 85, 50};
    return {90, 90, 96};  // asphalt
}

CareerMapPicture CareerMap::Draw(const CareerLevelData& level, const CareerRoadNetwork& roads, int width) {
    // Text scales with the picture but stops shrinking at 11 pixels: a width of 1600 gives 15 for
    // labels and 22 for the title, while 400 would give 3 and is raised to 11.
    width = std::max(width, 400);
    const int fontPx = std::max(11, width / 105);
    const int titlePx = fontPx + 7;
    // Crop to the level with a margin; never narrower than a couple of City blocks.
    Vec2 lo, hi;
    Extent(level, lo, hi);
    CareerMapPicture pic = MapPicture::Framed(lo, hi, width, titlePx + fontPx + 24, 60.0f, 260.0f);
    Canvas cv(pic);
    // The scale is known only once the picture is framed. Sizes given in metres below are
    // multiplied by it where they must also keep a minimum in pixels.
    const float ppm = pic.pixelsPerMetre;
    // Ground, and a faint coordinate grid, labelled along the top and left edges, for placing things.
    cv.Ground(Ground(level.mode));
    // Asks for a spacing near 12% of the picture's width: 1600 pixels at 2 pixels per metre passes
    // 96 m to NiceLength.
    const float gridM = Canvas::NiceLength(pic.width * 0.12f / ppm);
    cv.GridLines(gridM);

    // Water, then the places' lots, then the roads over them.
    for (const CareerWater& w : roads.water) cv.Polyline(w.points, false, w.width, 2.0f, Col(waterColour));
    for (const CareerPlace& p : roads.places) {
        auto box = Canvas::Box(p.position, p.size, p.yaw);
        cv.Fill(box, Col({215, 210, 195}, 0.8f));
        cv.Dashed(box, true, 2.0f, 8.0f, Col({120, 110, 95}));
    }
    for (const CareerRoad& r : roads.roads) {
        // The dark stroke is 3 m wider than the road and goes down first, leaving a 1.5 m edge
        // showing on both sides of a bridge.
        if (r.bridge) cv.Polyline(r.points, r.closed, r.width + 3.0f, 4.0f, Col({30, 30, 30}));
        cv.Polyline(r.points, r.closed, r.width, 2.0f, Col(RoadColour(r.surface)));
    }
    for (const CareerPlace& f : roads.features) {
        auto box = Canvas::Box(f.position, f.size, f.yaw);
        cv.Fill(box, Col({120, 120, 140}, 0.7f));
        cv.Dashed(box, true, 1.5f, 4.0f, Col({40, 40, 60}));
    }

    // The level's volumes.
    struct VolumeKind {
        // Points into the level, so the table copies no volumes. It is walked twice, here for the
        // boxes and near the end for their names.
        const std::vector<CareerVolume>* list;
        const char* name;
        MapColour colour;
        float fill;
    } volumes[] = {{&level.weatherZones, "weather", {40, 160, 190}, 0.12f},
                   {&level.spawnVolumes, "spawn", {40, 150, 60}, 0.12f},
                   {&level.failureVolumes, "failure", {200, 30, 30}, 0.22f}};
    for (const VolumeKind& k : volumes)
        for (const CareerVolume& v : *k.list) {
            auto box = Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw);
            cv.Fill(box, Col(k.colour, k.fill));
            cv.Dashed(box, true, 2.5f, 10.0f, Col(k.colour));
        }

    // The first level's tutorial triggers ride on their point.
    const MapColour tutorialColour{120, 120, 0};
    for (const CareerPoint& p : level.points)
        for (const CareerVolume& v : p.tutorialTriggers) {
            auto box = Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw);
            cv.Fill(box, Col(tutorialColour, 0.2f));
            cv.Dashed(box, true, 2.5f, 6.0f, Col(tutorialColour));
        }

    // Driving lines: from each point to the next through its via, with direction chevrons.
    for (std::size_t i = 1; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        std::vector<Vec2> line{{level.points[i - 1].position.x, level.points[i - 1].position.z}};
        for (Vec2 v : p.via) line.push_back(v);
        Vec2 end{p.position.x, p.position.z};
        // When the last via already lies on the point, adding the end would only make a segment of
        // no length.
        if (glm::length(line.back() - end) > 0.01f) line.push_back(end);
        cv.Polyline(line, false, 0.0f, 3.0f, Col(drivingLineColour, 0.85f));
        for (Vec2 v : p.via) cv.DiscPixels(cv.P(v), 3.5f, Col(drivingLineColour));
        // Stretches of the line off every road and lot, where a truck would leave the roads.
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            Vec2 a = line[k], b = line[k + 1];
            // Capped: a line of any length stays a bounded amount of work.
            int steps = int(std::clamp(glm::length(b - a) * std::max(0.5f, ppm / 3.0f), 1.0f, 20000.0f));
            for (int s = 0; s <= steps; ++s) {
                Vec2 q = a + (b - a) * (float(s) / float(steps));
                // A point is marked only if it is more than 1 m off the roads and outside the lots
                // as well, so a line brushing the road's edge stays unmarked.
                if (roads.DistanceOffRoad(q) > 1.0f && !roads.InPlace(q, 1.0f))
                    cv.DiscPixels(cv.P(q), 4.0f, Col(offRoadColour));
            }
        }
        // Distance left to the next chevron, carried across the bends so spacing follows the whole
        // line. On a 70 m first segment a chevron lands at 40 m, the next needs 60 and only 30
        // remain, so the following segment starts with next at 30.
        float next = 40.0f;
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            Vec2 a = line[k], b = line[k + 1];
            float len = glm::length(b - a), s = 0.0f;
            // Skipped because the direction below divides by len.
            if (len < 1e-3f) continue;
            Vec2 d = (b - a) / len;
            // Counted, not stepped until it passes len: a float that no longer grows when 60 is
            // added to it would never pass.
            for (int arrows = 0; s + next <= len && arrows < 1000; ++arrows) {
                s += next;
                next = 60.0f;
                Vec2 c = cv.P(a + d * s);
                // Pixel y grows downwards while world z grows up the picture, hence the flipped
                // sign. The chevron is sized in pixels, 12 long and 12 wide, whatever the scale.
                Vec2 dp{d.x, -d.y}, np{-dp.y, dp.x};
                cv.FillPixels({c + dp * 7.0f, c - dp * 5.0f + np * 6.0f, c - dp * 5.0f - np * 6.0f},
                              Col(drivingLineColour));
            }
            next -= len - s;
        }
    }

    // Route arrows: small white arrows turned by their yaw.
    for (const CareerPose& a : level.routeArrows) {
        Vec2 c{a.position.x, a.position.z}, f = Forward(a.yaw), r = Right(a.yaw);
        // At least 1.5 m, and larger on a small scale so the arrow never falls below 12 pixels
        // long: at 1 pixel per metre s is 5 and the arrow spans 2.4 times that.
        float s = std::max(1.5f, 5.0f / ppm);
        cv.Fill({c + f * (1.4f * s), c + r * s - f * s, c - f * (0.4f * s), c - r * s - f * s}, Col({250, 250, 250}));
    }

    // Rings: a hoop seen from above is a bar across the road.
    for (std::size_t i = 0; i < level.rings.size(); ++i) {
        const CareerRing& r = level.rings[i];
        // The bar spans the hoop's full diameter, centred on the ring and square to its heading.
        Vec2 c{r.position.x, r.position.z}, side = Right(r.yaw) * r.radius;
        cv.SegmentPixels(cv.P(c - side), cv.P(c + side), std::max(4.0f, 1.0f * ppm), Col(ringColour), true);
        cv.DiscPixels(cv.P(c), 3.0f, Col({120, 80, 0}));
    }

    // Labels keep off the points and rings themselves.
    for (const CareerPoint& p : level.points) {
        Vec2 c = cv.P({p.position.x, p.position.z});
        // These boxes must be in the list before the first cv.Label call, or labels already placed
        // could cover the dots.
        cv.labels.push_back({c.x - 8, c.y - 8, c.x + 8, c.y + 8});
    }
    for (const CareerRing& r : level.rings) {
        Vec2 c = cv.P({r.position.x, r.position.z});
        cv.labels.push_back({c.x - 5, c.y - 5, c.x + 5, c.y + 5});
    }

    // Point 0's poses: pose 0 the trailer with its hitch at the front, others as frames.
    struct PoseLabel {
        Vec2 at;
        std::string text;
        MapColour colour;
    };
    std::vector<PoseLabel> poseLabels;  // placed after the points' own labels
    if (!level.points.empty()) {
        const CareerPoint& p0 = level.points[0];
        for (std::size_t k = 0; k < p0.poses.size(); ++k) {
            const CareerPose& q = p0.poses[k];
            Vec2 c{q.position.x, q.position.z}, f = Forward(q.yaw);
            if (k == 0) {
                auto body = Canvas::Box(c, {2.6f, 12.5f}, q.yaw);
                cv.Fill(body, Col({60, 90, 170}, 0.55f));
                cv.Polyline(body, true, 0.0f, 2.0f, Col({30, 50, 120}));
                // Half of the 12.5 m body, so the hitch sits exactly on its front edge.
                Vec2 hitch = c + f * 6.25f;
                cv.DiscPixels(cv.P(hitch), std::max(4.0f, 0.8f * ppm), Col({30, 50, 120}));
                // The staging spot the truck backs from: 22 m ahead of the trailer's centre.
                Vec2 staging = c + f * 22.0f;
                cv.Dashed({hitch, staging}, false, 1.5f, 5.0f, Col({30, 50, 120}));
                poseLabels.push_back({c, "trailer (pose 0)", {30, 50, 120}});
            } else {
                auto frame = Canvas::Box(c, {3.0f, 8.0f}, q.yaw);
                cv.Polyline(frame, true, 0.0f, 2.0f, Col({90, 60, 140}));
                // The heading line reaches 5 m from the centre, 1 m past the front of the 8 m
                // frame, so the front can be told from the back.
                cv.SegmentPixels(cv.P(c), cv.P(c + f * 5.0f), 2.0f, Col({90, 60, 140}), false);
                poseLabels.push_back({c, fmt::format("pose {}", k), {90, 60, 140}});
            }
        }
        // The truck at the start, pointing the way it faces.
        Vec2 c{p0.position.x, p0.position.z}, f = Forward(p0.yaw), r = Right(p0.yaw);
        cv.Fill({c + f * 4.5f, c + r * 1.3f + f * 2.5f, c + r * 1.3f - f * 3.5f, c - r * 1.3f - f * 3.5f,
                 c - r * 1.3f + f * 2.5f},
                Col({20, 20, 20}));
    }

    // The points: trigger volumes as boxes, every point a numbered dot saying what reaches it.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        Vec2 c{p.position.x, p.position.z};
        if (p.reachedBy == PointReach::Trigger) {
            auto box = Canvas::Box(c, {p.size.x, p.size.z}, p.yaw);
            cv.Fill(box, Col(pointColour, 0.18f));
            cv.Polyline(box, true, 0.0f, 2.0f, Col(pointColour));
        }
        // A marker at zero x and z counts as not set. Point 0 is the start and gets no cross.
        if (i > 0 && glm::length(Vec2(p.marker.x, p.marker.z)) > 0.0f) {
            Vec2 m = cv.P({p.marker.x, p.marker.z});
            cv.SegmentPixels(m - Vec2(5, 5), m + Vec2(5, 5), 2.0f, Col({60, 60, 60}), false);
            cv.SegmentPixels(m - Vec2(5, -5), m + Vec2(5, -5), 2.0f, Col({60, 60, 60}), false);
        }
    }
    // A separate pass after all the trigger boxes, so a later point's box cannot tint an earlier
    // point's dot.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        cv.DiscPixels(cv.P({p.position.x, p.position.z}), 6.0f, Col(pointColour));
    }
    // Rings are numbered from 1 with an R, points from 0 as in the level's list.
    for (std::size_t i = 0; i < level.rings.size(); ++i)
        cv.Label({level.rings[i].position.x, level.rings[i].position.z}, fmt::format("R{}", i + 1), fontPx - 2, false,
                 {130, 90, 0});
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        std::string what = ReachName(p.reachedBy);
        if (!p.notifyText.empty()) what += " \"" + p.notifyText + "\"";
        cv.Label({p.position.x, p.position.z}, fmt::format("{}: {}", i, what), fontPx, true, {150, 10, 20});
    }
    for (const PoseLabel& l : poseLabels) cv.Label(l.at, l.text, fontPx, false, l.colour);
    for (const VolumeKind& k : volumes)
        for (const CareerVolume& v : *k.list) cv.Label({v.position.x, v.position.z}, k.name, fontPx - 2, false, k.colour, 0);
    // The number restarts at 0 for each point, being the index in that point's own list.
    for (std::size_t i = 0; i < level.points.size(); ++i)
        for (std::size_t k = 0; k < level.points[i].tutorialTriggers.size(); ++k) {
            const CareerVolume& v = level.points[i].tutorialTriggers[k];
            cv.Label({v.position.x, v.position.z}, fmt::format("tutorial {}", k), fontPx - 2, false, tutorialColour, 0);
        }

    // Names of places, then roads (where they show), last so they sit on free ground.
    auto visible = [&](Vec2 w) {
        Vec2 p = cv.P(w);
        return p.x > 30 && p.x < pic.width - 30 && p.y > pic.mapTop + 20 && p.y < pic.height - 40;
    };
    for (const CareerPlace& p : roads.places)
        if (visible(p.position)) cv.Label(p.position, p.name, fontPx, true, {80, 70, 55}, 0.0f);
    for (const CareerPlace& f : roads.features)
        if (visible(f.position)) cv.Label(f.position, f.name, fontPx - 2, false, {40, 40, 60}, 0.0f);
    for (const CareerRoad& r : roads.roads) {
        // The middle of the road's visible stretch.
        std::vector<Vec2> seen;
        std::size_t n = r.points.size();
        // A closed road gets one more segment, from its last point back to the first: with 4
        // points, i runs to 3 and the modulo picks point 0. An open one stops at i = 2.
        for (std::size_t i = 0; i + 1 < n + (r.closed ? 1 : 0); ++i) {
            Vec2 a = r.points[i], b = r.points[(i + 1) % n];
            // Samples about 5 m apart: 23 m gives 4 steps of 5.75 m. The segment's end is left to
            // the next segment, so joints are not counted twice.
            int steps = std::max(1, int(glm::length(b - a) / 5.0f));
            for (int s = 0; s < steps; ++s) {
                Vec2 q = a + (b - a) * (float(s) / float(steps));
                if (visible(q)) seen.push_back(q);
            }
        }
        if (seen.empty()) continue;
        std::string name = r.bridge ? r.name + " (bridge)" : r.name;
        // The last argument is half the road's width in pixels plus 4: an 8 m road at 2 pixels per
        // metre gives 12.
        cv.Label(seen[seen.size() / 2], name, fontPx - 2, false, {50, 50, 50}, r.width * ppm * 0.5f + 4.0f);
    }

    // Grid coordinates: x along the top, z down the left; the scale bar; the title band.
    cv.GridLabels(gridM, fontPx);
    cv.ScaleBar(fontPx);
    cv.TitleBand(Title(level),
                 {{pointColour, "point / trigger box"}, {drivingLineColour, "driving line"}, {offRoadColour, "line off the roads"},
                  {ringColour, "ring"}, {{60, 90, 170}, "trailer + hitch"}, {{120, 120, 0}, "tutorial trigger"},
                  {{40, 160, 190}, "weather"}, {{40, 150, 60}, "spawn"}, {{200, 30, 30}, "failure"}, {waterColour, "water"}},
                 titlePx, fontPx);
    return pic;
}

// Reads "career:snow:3" as the mode named snow and levelIndex 2, since the typed number counts
// from 1. On failure error holds the message, levelIndex is untouched, and mode may already have
// been changed.
bool CareerMap::ParseArgument(std::string_view arg, int& mode, int& levelIndex, std::string& error) {
    constexpr std::string_view prefix = "career:";
    if (arg.substr(0, prefix.size()) != prefix) {
        error = fmt::format("'{}' is not a career level (career:MODE:N)", arg);
        return false;
    }
    std::string_view rest = arg.substr(prefix.size());
    auto colon = rest.find(':');
    // Without a second colon this takes the whole rest, so "career:snow" finds its mode and then
    // fails on the empty level number.
    std::string_view modeName = rest.substr(0, colon);
    mode = 0;
    for (int m = 1; m <= CareerLevelLoader::modeCount; ++m)
        if (CareerLevelLoader::ModeName(m) == modeName) mode = m;
    if (mode == 0) {
        error = fmt::format("'{}': no career mode '{}' (city, jungle, snow or dessert)", arg, modeName);
        return false;
    }
    int n = 0;
    std::string_view num = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    // The whole text must be a number: "3x" stops early and fails on end, a number too big for int
    // fails on ec, and "-1" parses but fails the range.
    if (num.empty() || ec != std::errc() || end != num.data() + num.size() || n < 1 ||
        n > CareerLevelLoader::levelsPerMode) {
        error = fmt::format("'{}': the level number must be 1..{}", arg, CareerLevelLoader::levelsPerMode);
        return false;
    }
    levelIndex = n - 1;
    return true;
}

// Returns 2 for a wrong command line, 1 when a file cannot be read or written, and 0 on success.
// The arguments are checked before any file is opened.
int CareerMap::Run(std::string_view arg, const std::optional<std::string>& file, std::ostream& err) {
    int mode = 0, index = 0;
    std::string why;
    if (!ParseArgument(arg, mode, index, why)) {
        err << "haulage: --map " << why << '\n';
        return 2;
    }
    if (!file) {
        err << "haulage: --map " << arg << ": needs --screenshot FILE to write the picture to\n";
        return 2;
    }
    std::filesystem::path folder = CareerLevelLoader::DefaultFolder();
    CareerLevelData level;
    std::vector<std::string> errors;
    if (!CareerLevelLoader::LoadFile(folder / CareerLevelLoader::FileName(mode, index), level, errors)) {
        err << "haulage: --map " << arg << ": " << (errors.empty() ? "cannot read the level" : errors.front()) << '\n';
        return 1;
    }
    CareerRoadNetwork roads;
    if (!CareerRoadNetwork::Load(folder / CareerRoadNetwork::FileName(mode), roads, errors)) {
        err << "haulage: --map " << arg << ": " << (errors.empty() ? "cannot read the roads" : errors.front()) << '\n';
        return 1;
    }
    CareerMapPicture pic = Draw(level, roads);
    if (!PngWriter::Write(*file, pic.width, pic.height, pic.rgba.data(), false, &why)) {
        err << "haulage: --map " << arg << ": cannot write " << *file << ": " << why << '\n';
        return 1;
    }
    Log::Info("map of {} written to {} ({}x{})", arg, *file, pic.width, pic.height);
    return 0;
}

}  // namespace haulage

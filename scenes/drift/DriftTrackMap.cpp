/*
 * Draws a track as a plan seen from above and writes it to a PNG file for the --map command line
 * option. Run checks the argument, has the loader read the track, passes it to Draw and saves the
 * picture. Draw first works out the frame and then paints ground, road, barriers, objects, racing
 * line and labels onto one canvas, so the order of its blocks decides what covers what. The
 * helpers turn track data into map points and colours; nothing here changes the track.
 */
#include "scenes/drift/DriftTrackMap.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/FontLibrary.h"
#include "scenes/drift/DriftTrackLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace haulage {
namespace {

// The map is flat: height is dropped and world z becomes the second coordinate.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }
MapRgba Col(MapColour c, float a = 1.0f) { return {c, a}; }

MapColour GroundOf(DriftPlace p) {
    switch (p) {
        case DriftPlace::Airfield: return {168, 196, 132};
        case DriftPlace::Harbour: return {186, 184, 176};
        case DriftPlace::City: return {178, 176, 170};
        case DriftPlace::Mountain: return {150, 160, 120};
    }
    // Reached only by a value that has no case above; leaving out a default lets compilers warn
    // when a new place is added without a colour.
    return {190, 190, 190};
}

MapColour WallColour(DriftWallStyle s) {
    switch (s) {
        case DriftWallStyle::Concrete: return {215, 215, 210};
        case DriftWallStyle::Tyres: return {25, 25, 25};
        case DriftWallStyle::Armco: return {150, 160, 175};
        case DriftWallStyle::Fence: return {70, 110, 80};
        case DriftWallStyle::Building: return {120, 95, 80};
        case DriftWallStyle::Containers: return {200, 90, 40};
        case DriftWallStyle::Rock: return {105, 85, 65};
    }
    return {0, 0, 0};
}

MapColour SceneryColour(DriftSceneryKind k) {
    switch (k) {
        case DriftSceneryKind::Tree:
        case DriftSceneryKind::Pine: return {50, 110, 50};
        case DriftSceneryKind::Rock: return {120, 110, 100};
        case DriftSceneryKind::Containers: return {190, 100, 50};
        case DriftSceneryKind::Crane: return {230, 170, 30};
        case DriftSceneryKind::Ship: return {60, 70, 90};
        case DriftSceneryKind::Marking: return {250, 250, 250};
        case DriftSceneryKind::Billboard: return {40, 90, 200};
        // Kinds without a colour of their own share this grey, so a new kind is still drawn.
        default: return {140, 130, 125};
    }
}

// The point `out` metres beyond centre point i's edge on `side` (out 0: the edge itself).
Vec2 Beyond(const DriftTrack& t, int i, DriftSide side, float out) {
    // Offsets run along the track's right-hand direction, so the left side is negative: with left
    // = 5 and out = 3 the point lies at -8, with right = 6 and out = 3 at +9. The index is not
    // wrapped here; callers pass one from 0 to Count() - 1 or the result of Next.
    const DriftCentrePoint& c = t.centre[i];
    const float w = side == DriftSide::Left ? -(c.left + out) : (c.right + out);
    return XZ(c.position + t.Right(i) * w);
}

// How far the barrier or drop stands from the road's edge. A wall stands on the edge itself, so
// its runoff value is ignored.
float Reach(const DriftEdge& e) { return e.kind == DriftEdgeKind::Wall ? 0.0f : e.runoff; }

std::string Title(const DriftTrack& t) {
    return fmt::format("Track {}: {}  ({}, {} {}; {:.0f} m, ideal lap {:.1f} s; stars {:.1f} / {:.1f} / {:.1f} s)", t.number,
                       t.name, t.file, DriftPlaceName(t.place), DriftLightingName(t.lighting), t.CentreLength(),
                       t.IdealLapTime(), t.star3Time, t.star2Time, t.star1Time);
}

}  // namespace

MapColour DriftTrackMap::SpeedColour(float speed, float slowest, float fastest) {
    // With no spread of speeds the division would be by zero, so an even profile is drawn in the
    // fast colour.
    const float u = fastest > slowest ? Mathf::Clamp01((speed - slowest) / (fastest - slowest)) : 1.0f;
    // Red (slow) -> yellow -> green (fast).
    const float r = u < 0.5f ? 230.0f : 230.0f * (1.0f - (u - 0.5f) * 2.0f) + 20.0f * (u - 0.5f) * 2.0f;
    // The two halves meet at u = 0.5, so the scale has no jump: u = 0 gives red 230 and green 40,
    // 0.5 gives 230 and 210, and 1 gives 20 and 180.
    const float g = u < 0.5f ? 40.0f + 170.0f * u * 2.0f : 210.0f - 30.0f * (u - 0.5f) * 2.0f;
    return {std::uint8_t(std::lround(r)), std::uint8_t(std::lround(g)), 30};
}

MapPicture DriftTrackMap::Draw(const DriftTrack& t, int width) {
    width = std::max(width, 400);
    // Text grows with the picture: a width of 1600 gives 15 pixels, while 400 would give 3 and is
    // raised to 11.
    const int fontPx = std::max(11, width / 105);
    const int titlePx = fontPx + 5;
    const int n = t.Count();

    // Starts inside out, so that the first point replaces both corners.
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < n; ++i)
        for (DriftSide s : {DriftSide::Left, DriftSide::Right}) {
            // Frames the barriers plus 4 m. The 40 m band painted beyond a drop is not counted, so
            // it does not shrink the track on the picture.
            const Vec2 p = Beyond(t, i, s, Reach(t.EdgeAt(s, i)) + 4.0f);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    for (const DriftCameraKey& k : t.cutscene) {
        lo = glm::min(lo, XZ(k.position));
        hi = glm::max(hi, XZ(k.position));
    }
    // Without centre points the box may still be inside out, so it collapses to the origin, even
    // if camera keys have widened it.
    if (n == 0) lo = hi = Vec2(0.0f);
    MapPicture pic = MapPicture::Framed(lo, hi, width, titlePx + fontPx + 24, 30.0f, 200.0f);
    MapCanvas cv(pic);
    const float ppm = pic.pixelsPerMetre;

    cv.Ground(GroundOf(t.place));
    // Aims at a grid step of about 12% of the picture's width: 1200 pixels at 2 pixels per metre
    // ask for 72 m, which NiceLength turns into the step used. The grid labels below must get the
    // same value.
    const float gridM = MapCanvas::NiceLength(pic.width * 0.12f / ppm);
    cv.GridLines(gridM);

    // Beyond the drops: the water (or the fall, where there is none) out to 40 m.
    const MapColour fall = t.waterHeight ? waterColour : MapColour{95, 80, 70};
    // Section i runs from point i to the next and uses point i's edge data at both ends, so a
    // change of kind or run-off shows as a step at the point where it begins. The loops below work
    // the same way.
    for (int i = 0; i < n; ++i) {
        const int j = t.Next(i);
        for (DriftSide s : {DriftSide::Left, DriftSide::Right}) {
            const DriftEdge& e = t.EdgeAt(s, i);
            if (e.kind != DriftEdgeKind::Drop) continue;
            // The corners go round the outline, near i, near j, far j, far i; in another order the
            // sides would cross.
            cv.Fill({Beyond(t, i, s, e.runoff), Beyond(t, j, s, e.runoff), Beyond(t, j, s, e.runoff + 40.0f),
                     Beyond(t, i, s, e.runoff + 40.0f)},
                    Col(fall));
        }
    }
    // The run-offs, then the road over them.
    for (int i = 0; i < n; ++i) {
        const int j = t.Next(i);
        for (DriftSide s : {DriftSide::Left, DriftSide::Right}) {
            const DriftEdge& e = t.EdgeAt(s, i);
            if (e.kind == DriftEdgeKind::Wall) continue;
            const MapColour c = e.kind == DriftEdgeKind::Grass ? grassColour
                                : e.kind == DriftEdgeKind::Sand ? sandColour
                                                                : MapColour{140, 140, 146};  // a ledge
            cv.Fill({Beyond(t, i, s, 0.0f), Beyond(t, j, s, 0.0f), Beyond(t, j, s, e.runoff), Beyond(t, i, s, e.runoff)},
                    Col(c));
        }
    }
    // Painted in a pass of its own because on the inside of a tight bend one section's run-off can
    // overlap another section's road.
    for (int i = 0; i < n; ++i) {
        const int j = t.Next(i);
        cv.Fill({Beyond(t, i, DriftSide::Left, 0.0f), Beyond(t, i, DriftSide::Right, 0.0f), Beyond(t, j, DriftSide::Right, 0.0f),
                 Beyond(t, j, DriftSide::Left, 0.0f)},
                Col(roadColour));
    }
    // Barriers: at the road's edge, or behind the run-off; a drop's edge in red dashes.
    const float wallPx = std::max(3.0f, 0.8f * ppm);
    for (int i = 0; i < n; ++i) {
        const int j = t.Next(i);
        for (DriftSide s : {DriftSide::Left, DriftSide::Right}) {
            const DriftEdge& e = t.EdgeAt(s, i);
            // Converted to pixels here, since the line widths are in pixels as well.
            const Vec2 a = cv.P(Beyond(t, i, s, Reach(e))), b = cv.P(Beyond(t, j, s, Reach(e)));
            if (e.kind == DriftEdgeKind::Drop)
                cv.SegmentPixels(a, b, wallPx * 0.8f, Col(dropColour), false);
            else
                cv.SegmentPixels(a, b, wallPx, Col(WallColour(e.style)), true);
        }
    }

    // Scenery footprints and lamps with their pools of light.
    for (const DriftScenery& s : t.scenery) {
        const Vec2 c = XZ(s.position);
        const MapColour col = SceneryColour(s.kind);
        // Round things use size.x as their diameter and ignore yaw and size.z; the lower limit of
        // 2 pixels keeps small ones visible.
        if (s.kind == DriftSceneryKind::Tree || s.kind == DriftSceneryKind::Pine || s.kind == DriftSceneryKind::Rock) {
            cv.DiscPixels(cv.P(c), std::max(2.0f, 0.5f * s.size.x * ppm), Col(col, 0.85f));
            continue;
        }
        const auto box = MapCanvas::Box(c, {s.size.x, s.size.z}, s.yaw);
        cv.Fill(box, Col(col, s.kind == DriftSceneryKind::Marking ? 0.9f : 0.7f));
        if (s.kind != DriftSceneryKind::Marking) cv.Polyline(box, true, 0.0f, 1.5f, Col({50, 50, 55}));
    }
    for (const DriftLamp& l : t.lamps) {
        // The pool of light is centred 2 m from the post in the direction the lamp faces. It is
        // nearly transparent, so the map shows through and overlapping pools look brighter.
        const Vec2 head = XZ(l.position) + MapCanvas::Forward(l.yaw) * 2.0f;
        cv.DiscPixels(cv.P(head), l.range * ppm, Col({255, 220, 120}, 0.18f));
        cv.DiscPixels(cv.P(XZ(l.position)), std::max(2.5f, 0.4f * ppm), Col({200, 120, 20}));
    }

    // The finish line: a chequered bar across the road at centre point 0.
    if (n > 0) {
        // Beyond reads centre point 0, hence the check for an empty track.
        const Vec2 a = Beyond(t, 0, DriftSide::Left, 0.0f), b = Beyond(t, 0, DriftSide::Right, 0.0f);
        const int squares = 10;
        for (int k = 0; k < squares; ++k) {
            // The division is done in float; in integers every k / squares would be 0. On a road
            // 12 m wide each square covers 1.2 m.
            const Vec2 p0 = a + (b - a) * (float(k) / squares), p1 = a + (b - a) * (float(k + 1) / squares);
            cv.SegmentPixels(cv.P(p0), cv.P(p1), std::max(5.0f, 1.5f * ppm), Col(k % 2 ? MapColour{0, 0, 0} : MapColour{255, 255, 255}),
                             false);
        }
    }

    // The racing line by speed.
    float slowest = 1e9f, fastest = 0.0f;
    // The same two speeds later choose the corner labels and set the ends of the speed scale.
    for (const DriftCentrePoint& c : t.centre) slowest = std::min(slowest, c.lineSpeed), fastest = std::max(fastest, c.lineSpeed);
    for (int i = 0; i < n; ++i) {
        const int j = t.Next(i);
        // A segment takes the mean of its end speeds: 20 and 30 m/s are coloured as 25.
        const float v = 0.5f * (t.centre[i].lineSpeed + t.centre[j].lineSpeed);
        cv.SegmentPixels(cv.P(XZ(t.RacingLinePoint(i))), cv.P(XZ(t.RacingLinePoint(j))), 3.0f,
                         Col(SpeedColour(v, slowest, fastest)), true);
    }
    // Nodes: small dots, braking ones ringed; node 0 named.
    for (std::size_t k = 0; k < t.nodes.size(); ++k) {
        const DriftNode& nd = t.nodes[k];
        const Vec2 p = cv.P(XZ(nd.position));
        // The larger disc goes first, so that the node's own dot leaves 2.7 pixels of it showing
        // as a ring.
        if (nd.braking) cv.DiscPixels(p, 5.5f, Col(brakeColour));
        cv.DiscPixels(p, 2.8f, Col(nodeColour));
    }

    // The grid: the player's slot in blue, the opponents' in their paint, numbered.
    for (std::size_t k = 0; k < t.grid.size(); ++k) {
        const DriftPose& g = t.grid[k];
        const Vec2 c = XZ(g.position), f = MapCanvas::Forward(g.yaw);
        const auto body = MapCanvas::Box(c, {1.9f, 4.5f}, g.yaw);
        MapColour paint = playerColour;
        // Slot 0 is the player's, so slot k belongs to opponent k - 1. A slot without an opponent
        // keeps the player's colour.
        if (k > 0 && k - 1 < t.opponents.size()) {
            const Vec3 p = t.opponents[k - 1].paint * 255.0f;
            // The conversion cuts off the fraction, so 0.9 becomes 229. Paint has to lie within 0
            // to 1, as a larger value would not fit the byte.
            paint = {std::uint8_t(p.x), std::uint8_t(p.y), std::uint8_t(p.z)};
        }
        cv.Fill(body, Col(paint));
        cv.Polyline(body, true, 0.0f, 1.5f, Col({0, 0, 0}));
        // A white dot 1.8 m ahead of the centre, just inside the front of the 4.5 m body, shows
        // which way the truck faces.
        cv.DiscPixels(cv.P(c + f * 1.8f), std::max(1.5f, 0.35f * ppm), Col({255, 255, 255}));
    }

    // Nitro pick-ups.
    for (const DriftNitro& nt : t.nitros) {
        // Pick-ups are sized in pixels, not metres, so they stay readable at any scale; the dark
        // disc leaves a rim of 2 pixels.
        const Vec2 p = cv.P(XZ(nt.position));
        cv.DiscPixels(p, 7.0f, Col({30, 30, 30}));
        cv.DiscPixels(p, 5.0f, Col(nt.kind == DriftNitroKind::White ? whiteNitroColour : yellowNitroColour));
    }

    // The cut-scene camera: its path dashed, each key a dot with a short look arrow.
    {
        std::vector<Vec2> path;
        for (const DriftCameraKey& k : t.cutscene) path.push_back(XZ(k.position));
        cv.Dashed(path, false, 2.5f, 7.0f, Col(cameraColour));
        for (const DriftCameraKey& k : t.cutscene) {
            const Vec2 p = cv.P(XZ(k.position));
            Vec2 d = XZ(k.lookAt - k.position);
            // A camera looking straight down has no direction on the map, and normalising a zero
            // vector would give NaN. The tiny vector is kept instead, and its arrow vanishes under
            // the dot.
            if (glm::length(d) > 1e-3f) d = glm::normalize(d);
            // The second coordinate is negated because pixel rows count downwards while z grows up
            // the map.
            cv.SegmentPixels(p, p + Vec2(d.x, -d.y) * 18.0f, 2.0f, Col(cameraColour), false);
            cv.DiscPixels(p, 4.0f, Col(cameraColour));
        }
    }

    // Labels last, on top.
    for (const DriftPose& g : t.grid) {
        const Vec2 c = cv.P(XZ(g.position));
        // Enters a square of 12 by 12 pixels for each slot in the canvas's label list. This has to
        // come before the first Label call, since text already placed could not take account of
        // it.
        cv.labels.push_back({c.x - 6, c.y - 6, c.x + 6, c.y + 6});
    }
    if (!t.nodes.empty()) cv.Label(XZ(t.nodes[0].position), "node 0 / finish", fontPx - 2, true, {20, 20, 20});
    if (!t.grid.empty()) cv.Label(XZ(t.grid[0].position), "player", fontPx - 2, true, playerColour, 12.0f);
    for (std::size_t k = 0; k < t.cutscene.size(); ++k)
        if (k == 0 || k + 1 == t.cutscene.size())
            cv.Label(XZ(t.cutscene[k].position), fmt::format("camera {:.0f} s", t.cutscene[k].time), fontPx - 2, false,
                     cameraColour);
    // Speeds at the slowest corners: the local minima of the profile.
    for (int i = 0; i < n; ++i) {
        // A corner is worth a label only if it is more than 3 m/s, about 11 km/h, slower than the
        // fastest point.
        const float v = t.centre[i].lineSpeed;
        // The first of equal speeds counts.
        bool lowest = v < fastest - 3.0f;
        // Compares with 12 points on either side, wrapping round the loop: with n = 16, i = 0 and
        // k = -12 the index is 4. Adding n once is enough only while n is at least 12, which the
        // loader's minimum of 16 points ensures.
        for (int k = -12; k <= 12 && lowest; ++k) {
            const float w = t.centre[(i + k + n) % n].lineSpeed;
            // Earlier points rule this one out even when equal, later ones only when slower. Along
            // a stretch of 10, 10, 10 only the first passes, so it gets one label instead of
            // three.
            if ((k < 0 && w <= v) || (k > 0 && w < v)) lowest = false;
        }
        if (lowest)
            cv.Label(XZ(t.RacingLinePoint(i)), fmt::format("{:.0f} km/h", v * 3.6f), fontPx - 2, false, {150, 20, 20});
    }

    cv.GridLabels(gridM, fontPx);
    cv.ScaleBar(fontPx);
    // The speed scale beside the scale bar.
    {
        const float x0 = float(pic.width) - 420.0f, y0 = float(pic.height) - 30.0f, w = 220.0f;
        // A pale panel behind the bar and its texts, from 6 pixels left of the bar to 150 past its
        // right end, keeps them readable over the map.
        for (int x = -6; x < int(w) + 150; ++x)
            for (int y = -22; y < 16; ++y) cv.Blend(int(x0) + x, int(y0) + y, Col({255, 255, 255}, 0.8f));
        for (int x = 0; x < int(w); ++x) {
            // Uses the same function and end speeds as the racing line, so the colours agree. From
            // 15 to 55 m/s, pixel 110 of 220 stands for 35 m/s and is yellow.
            const MapColour c = SpeedColour(slowest + (fastest - slowest) * float(x) / w, slowest, fastest);
            for (int y = 0; y < 10; ++y) cv.Blend(int(x0) + x, int(y0) + y, Col(c));
        }
        cv.TextAt({x0, y0 - 18.0f}, fmt::format("racing line {:.0f} km/h", slowest * 3.6f), fontPx - 2, false, {0, 0, 0}, 0.0f);
        cv.TextAt({x0 + w + 6.0f, y0 - 4.0f}, fmt::format("{:.0f} km/h", fastest * 3.6f), fontPx - 2, false, {0, 0, 0}, 0.0f);
    }
    // The legend takes its colours from the constants used for drawing, so a changed colour stays
    // right in both.
    cv.TitleBand(Title(t),
                 {{roadColour, "road"}, {grassColour, "grass"}, {sandColour, "sand"}, {dropColour, "drop edge"},
                  {waterColour, "water"}, {WallColour(DriftWallStyle::Concrete), "wall"}, {brakeColour, "braking node"},
                  {playerColour, "player's slot"}, {yellowNitroColour, "nitro"}, {cameraColour, "cut-scene camera"}},
                 titlePx, fontPx);
    return pic;
}

// On failure the error is filled in and number keeps its old value; on success error is left
// alone.
bool DriftTrackMap::ParseArgument(std::string_view arg, int& number, std::string& error) {
    constexpr std::string_view prefix = "drift:";
    if (arg.substr(0, prefix.size()) != prefix) {
        error = fmt::format("'{}' is not a drift track (drift:N)", arg);
        return false;
    }
    const std::string_view num = arg.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    // from_chars stops at the first character that is not a digit, so the end is compared too:
    // "drift:3x" is refused, as are "drift:", "drift:11" and a number too large for an int, while
    // "drift:03" gives 3.
    if (num.empty() || ec != std::errc() || end != num.data() + num.size() || n < 1 || n > DriftTrackLimits::trackCount) {
        error = fmt::format("'{}': the track number must be 1..{}", arg, DriftTrackLimits::trackCount);
        return false;
    }
    number = n;
    return true;
}

// Returns 0 when the picture is written, 2 for a command line that cannot be used and 1 when
// loading or writing fails. The output file name is checked before the track is read, so a missing
// one costs no work.
int DriftTrackMap::Run(std::string_view arg, const std::optional<std::string>& file, std::ostream& err) {
    int number = 0;
    std::string why;
    if (!ParseArgument(arg, number, why)) {
        err << "haulage: --map " << why << '\n';
        return 2;
    }
    if (!file) {
        err << "haulage: --map " << arg << ": needs --screenshot FILE to write the picture to\n";
        return 2;
    }
    std::vector<std::string> errors;
    std::optional<DriftTrack> track = DriftTrackLoader::Load(number, &errors);
    if (!track) {
        // Only the first problem is printed here; the loader has logged them all. The fallback
        // text covers a refusal that came without a message.
        err << "haulage: --map " << arg << ": " << (errors.empty() ? "cannot read the track" : errors.front()) << '\n';
        return 1;
    }
    MapPicture pic = Draw(*track);
    if (!PngWriter::Write(*file, pic.width, pic.height, pic.rgba.data(), false, &why)) {
        err << "haulage: --map " << arg << ": cannot write " << *file << ": " << why << '\n';
        return 1;
    }
    Log::Info("map of {} written to {} ({}x{})", arg, *file, pic.width, pic.height);
    return 0;
}

}  // namespace haulage

// The ten shipped drift tracks: each loads and passes the layout checks, and together they
// are the season the menu promises: every place, a night track with lamps, drops where a
// truck can fall off, and a field that gets bigger and faster from track to track.
#include "scenes/drift/DriftTrackLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace haulage {
namespace {

const std::vector<DriftTrack>& Shipped() {
    static const std::vector<DriftTrack> tracks = [] {
        std::vector<DriftTrack> out;
        for (int n = 1; n <= DriftTrackLimits::trackCount; ++n) {
            std::vector<std::string> errors;
            std::optional<DriftTrack> t = DriftTrackLoader::Load(n, &errors);
            EXPECT_TRUE(t.has_value()) << DriftTrackLoader::FileName(n) << ":\n"
                                       << (errors.empty() ? std::string() : errors[0]);
            if (t) out.push_back(std::move(*t));
        }
        return out;
    }();
    return tracks;
}

float MeanPace(const DriftTrack& t) {
    float sum = 0.0f;
    for (const DriftOpponent& o : t.opponents) sum += o.pace;
    return sum / static_cast<float>(t.opponents.size());
}

bool HasDrop(const DriftTrack& t) {
    for (const auto* list : {&t.leftEdges, &t.rightEdges})
        for (const DriftEdge& e : *list)
            if (e.kind == DriftEdgeKind::Drop) return true;
    return false;
}

TEST(DriftTrackLayoutTest, EveryTrackLoadsAndPassesTheChecks) {
    ASSERT_EQ(Shipped().size(), static_cast<std::size_t>(DriftTrackLimits::trackCount));
    std::set<std::string> names;
    for (std::size_t i = 0; i < Shipped().size(); ++i) {
        const DriftTrack& t = Shipped()[i];
        SCOPED_TRACE(t.file);
        EXPECT_EQ(t.number, static_cast<int>(i) + 1);
        EXPECT_TRUE(names.insert(t.name).second) << "every track has its own name";
        // A race a phone player finishes in one to two minutes.
        EXPECT_GT(t.CentreLength(), 1000.0f);
        EXPECT_LT(t.CentreLength(), 2500.0f);
        EXPECT_GT(t.IdealLapTime(), 30.0f);
        EXPECT_LT(t.star1Time, 150.0f);
    }
}

TEST(DriftTrackLayoutTest, TheSeasonGetsHarderAndVisitsEveryPlace) {
    const auto& tracks = Shipped();
    ASSERT_EQ(tracks.size(), 10u);
    std::set<DriftPlace> places;
    int night = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const DriftTrack& t = tracks[i];
        SCOPED_TRACE(t.file);
        places.insert(t.place);
        if (t.lighting == DriftLighting::Night) {
            ++night;
            EXPECT_GE(t.lamps.size(), 20u) << "a night track is lit all the way round";
        }
        if (t.place == DriftPlace::Harbour || t.place == DriftPlace::Mountain) {
            EXPECT_TRUE(HasDrop(t)) << "quays and cliffs are places to fall off";
        }
        if (i > 0) {
            EXPECT_GE(MeanPace(t), MeanPace(tracks[i - 1])) << "the opponents get faster";
            EXPECT_GE(t.opponents.size(), tracks[i - 1].opponents.size()) << "and more";
        }
    }
    EXPECT_EQ(places.size(), 4u);
    EXPECT_GE(night, 1);
    // Open loops first: the first two tracks are the airfield and the harbour.
    EXPECT_EQ(tracks[0].place, DriftPlace::Airfield);
    EXPECT_EQ(tracks[1].place, DriftPlace::Harbour);
    EXPECT_EQ(tracks[0].opponents.size(), 3u);
    EXPECT_EQ(tracks[9].opponents.size(), 5u);
}

// How much a closed line bends: the sum of its squared curvature along it (each point's
// circle through its neighbours two points away).
float Bending(const std::vector<Vec2>& line) {
    const int n = static_cast<int>(line.size());
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = line[(i + n - 2) % n], b = line[i], c = line[(i + 2) % n];
        const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
        const Vec2 u = b - a, w = c - a;
        const float k = 2.0f * (u.x * w.y - u.y * w.x) / std::max(ab * bc * ca, 1e-6f);
        sum += k * k * glm::length(line[(i + 1) % n] - b);
    }
    return sum;
}

// Opponents take the tracks on a line of their own: it cuts the corners, using the road's
// width, and they brake before every corner the profile slows down for.
TEST(DriftTrackLayoutTest, TheRacingLineCutsTheCornersAndTheOpponentsBrakeBeforeThem) {
    // The opponents brake at a braking node only above this speed (m/s).
    constexpr float kBrakeAbove = 70.0f / 2.7f;
    for (const DriftTrack& t : Shipped()) {
        SCOPED_TRACE(t.file);
        const int n = t.Count();
        std::vector<Vec2> centre, line;
        float closest = 1e9f;  // metres from the line to the nearer edge
        for (int i = 0; i < n; ++i) {
            centre.push_back({t.centre[i].position.x, t.centre[i].position.z});
            const Vec3 p = t.RacingLinePoint(i);
            line.push_back({p.x, p.z});
            const float half = t.centre[i].lineOffset < 0.0f ? t.centre[i].left : t.centre[i].right;
            closest = std::min(closest, half - std::fabs(t.centre[i].lineOffset));
        }
        EXPECT_LT(Bending(line), 0.85f * Bending(centre)) << "the line bends markedly less than the road";
        EXPECT_LT(closest, 2.0f) << "the line reaches out to the edges, clear by the width of half a truck";

        // Each node's place along the loop.
        const std::vector<float> arc = t.ArcLengths();
        const float length = t.CentreLength();
        std::vector<float> nodeArc;
        for (const DriftNode& nd : t.nodes) nodeArc.push_back(t.Locate({nd.position.x, nd.position.z}).arc);
        int corners = 0;
        for (int i = 0; i < n; ++i) {
            const float v = t.centre[i].lineSpeed;
            bool lowest = true;
            float before = 0.0f;
            for (int k = -3; k <= 3; ++k) lowest = lowest && v <= t.centre[(i + k + n) % n].lineSpeed;
            for (int k = 1; k <= 15; ++k) before = std::max(before, t.centre[(i - k + n) % n].lineSpeed);
            if (!lowest || before < kBrakeAbove || before < v + 5.0f) continue;
            ++corners;
            bool braked = false;
            for (std::size_t k = 0; k < t.nodes.size(); ++k) {
                float back = arc[i] - nodeArc[k];
                if (back < 0.0f) back += length;
                braked = braked || (t.nodes[k].braking && back <= 50.0f);
            }
            EXPECT_TRUE(braked) << "no braking node in the 50 m before the corner at centre point " << i << " ("
                                << before << " m/s down to " << v << ")";
        }
        EXPECT_GE(corners, 3) << "every track has corners to brake for";
        // And a braking node is one where the speed falls ahead.
        const int m = static_cast<int>(t.nodes.size());
        for (int k = 0; k < m; ++k) {
            if (!t.nodes[k].braking) continue;
            float ahead = t.nodes[k].speed;
            for (int s = 1; s <= 4; ++s) ahead = std::min(ahead, t.nodes[(k + s) % m].speed);
            EXPECT_LT(ahead, t.nodes[k].speed - 0.5f) << "braking node " << k << " with no slower node ahead";
        }
    }
}

}  // namespace
}  // namespace haulage

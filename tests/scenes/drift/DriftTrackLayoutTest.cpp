// The ten shipped drift tracks: each loads and passes the layout checks, and together they
// are the season the menu promises: every place, a night track with lamps, drops where a
// truck can fall off, and a field that gets bigger and faster from track to track.
#include "scenes/drift/DriftTrackLoader.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace haulage

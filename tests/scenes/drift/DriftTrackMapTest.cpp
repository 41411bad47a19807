// The drift track map: the picture shows the track's data where it is, and the --map
// command writes it or refuses a bad track number with one line.
#include "scenes/drift/DriftTrackMap.h"

#include "scenes/drift/DriftTrackLoader.h"
#include "support/RunHaulage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace haulage {
namespace {

// Drops the height, since the map is seen from above; the world's z becomes the second coordinate.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

// Draws track 1 and reads single pixels back at places worked out from the track's data, so
// drawing and data are compared through PixelOf.
TEST(DriftTrackMapTest, TheRoadItsRunOffsAndPickUpsShowWhereTheyAre) {
    std::vector<std::string> errors;
    std::optional<DriftTrack> t = DriftTrackLoader::Load(1, &errors);
    ASSERT_TRUE(t.has_value());
    MapPicture pic = DriftTrackMap::Draw(*t, 1600);
    ASSERT_EQ(pic.width, 1600);
    // Four bytes a pixel, for red, green, blue and alpha.
    ASSERT_EQ(pic.rgba.size(), std::size_t(pic.width) * pic.height * 4);
    // Takes a point in world metres and gives the colour drawn there. The pixel position is cut
    // down to whole numbers.
    auto at = [&](Vec2 w) {
        Vec2 p = pic.PixelOf(w);
        return pic.At(int(p.x), int(p.y));
    };
    // Half way between the centre line and the left edge, where no line is drawn.
    int road = 0, runoff = 0, count = 0;
    // Tests points 10, 27, 44 and so on, a sample spread round the whole loop.
    for (int i = 10; i < t->Count(); i += 17) {
        const DriftCentrePoint& c = t->centre[i];
        // Picks the side away from the racing line, at 0.6 of that half width, so neither that
        // line nor the centre line is hit. With a positive offset and a left half width of 5 m the
        // sample lies 3 m to the left.
        const float lat = c.lineOffset > 0 ? -c.left * 0.6f : c.right * 0.6f;
        road += at(XZ(c.position + t->Right(i) * lat)) == DriftTrackMap::roadColour;
        // Half way across the run-off beyond the left edge.
        const DriftEdge& e = t->EdgeAt(DriftSide::Left, i);
        // With a left half width of 5 m and a run-off of 4 m this is 7 m to the left of the
        // centre.
        const Vec2 off = XZ(c.position - t->Right(i) * (c.left + e.runoff * 0.5f));
        // Edges other than sand are compared with the grass colour; the looser limit below leaves
        // room for stretches that show something else.
        const MapColour want = e.kind == DriftEdgeKind::Sand ? DriftTrackMap::sandColour : DriftTrackMap::grassColour;
        runoff += at(off) == want;
        ++count;
    }
    // Other drawing may cover a few samples, so a share is enough. For 20 samples the whole-number
    // limits are 18 for the road and 16 for the run-off.
    EXPECT_GE(road, count * 9 / 10);
    EXPECT_GE(runoff, count * 8 / 10);
    // Pick-ups get no such allowance: the pixel at the centre of each must have the colour of its
    // kind.
    for (const DriftNitro& n : t->nitros)
        EXPECT_EQ(at(XZ(n.position)),
                  n.kind == DriftNitroKind::White ? DriftTrackMap::whiteNitroColour : DriftTrackMap::yellowNitroColour);
    // Every part of the track is in the picture.
    for (const DriftCentrePoint& c : t->centre) {
        // The map's own area begins below mapTop, so a point has to clear that row and not just
        // the top of the picture.
        const Vec2 p = pic.PixelOf(XZ(c.position));
        EXPECT_TRUE(p.x > 0 && p.y > pic.mapTop && p.x < pic.width && p.y < pic.height);
    }
    // The racing line is drawn in the colours of its speeds.
    std::set<MapColour> colours;
    // The set keeps each colour once, so its size is the number of different colours met along the
    // line. A line in one colour would give far fewer than ten.
    for (int i = 0; i < t->Count(); ++i) colours.insert(at(XZ(t->RacingLinePoint(i))));
    EXPECT_GT(colours.size(), 10u);
}

TEST(DriftTrackMapTest, SpeedColoursRunFromRedToGreen) {
    // The speed is followed by the slowest and fastest of the range, so these two calls test its
    // ends. Channel 0 is red and channel 1 is green.
    const MapColour slow = DriftTrackMap::SpeedColour(10.0f, 10.0f, 40.0f);
    const MapColour fast = DriftTrackMap::SpeedColour(40.0f, 10.0f, 40.0f);
    EXPECT_GT(slow[0], 200);
    EXPECT_LT(slow[1], 60);
    EXPECT_LT(fast[0], 60);
    EXPECT_GT(fast[1], 150);
}

TEST(DriftTrackMapTest, ArgumentsNameATrackNumber) {
    struct Case {
        const char* arg;
        bool ok;
        int number;
    } cases[] = {{"drift:1", true, 1},   {"drift:10", true, 10}, {"drift:0", false, 0}, {"drift:11", false, 0},
                 {"drift:", false, 0},   {"drift:3x", false, 0}, {"career:city:1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // Starts at a value no case expects, so an accepted argument must really have set the
        // number.
        int n = -1;
        std::string error;
        EXPECT_EQ(DriftTrackMap::ParseArgument(c.arg, n, error), c.ok);
        // A refused argument has to be quoted whole in the error. The number is then not checked,
        // so the zeros in the table are only fillers.
        if (c.ok) EXPECT_EQ(n, c.number);
        else EXPECT_NE(error.find(c.arg), std::string::npos) << error;
    }
}

// Runs the real program, so the exit code and the output are tested as a user at the command line
// sees them.
TEST(DriftTrackMapTest, CommandWritesAPngAndRefusesBadTracksWithOneLine) {
    auto dir = std::filesystem::temp_directory_path() / ("haulage-drift-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "track_07.png").string();
    test::RunResult ok = test::RunHaulage("--log-level warn --map drift:7 --screenshot " + file);
    EXPECT_EQ(ok.code, 0) << ok.out;
    std::ifstream in(file, std::ios::binary);
    // Begins as eight zero bytes, so a missing or short file fails the comparison below.
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // The eight bytes with which every PNG file begins. The length is given so that exactly eight
    // are compared.
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
    // The first command has a track number out of range; the second names a good track but no file
    // to write to.
    for (const char* bad : {"--map drift:11 --screenshot x.png", "--map drift:3"}) {
        SCOPED_TRACE(bad);
        test::RunResult r = test::RunHaulage(bad);
        EXPECT_EQ(r.code, 2);
        // Exactly one line end: the refusal must not be followed by a usage text or further log
        // lines.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find("--map"), std::string::npos) << r.out;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace haulage

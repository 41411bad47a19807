/*
 * Checks the generated textures by their visible properties instead of by stored images. The tests
 * compare whole pixel arrays for repeatability, average a ground texture to judge its colour, and
 * sample single spots through Px where paint or asphalt must be. The bounds are loose so that
 * noise in the textures does not upset them.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralTexture.h"

using namespace haulage;

namespace {
// Takes u and v from 0 to 1 with v = 0 at the first row, and does no filtering or wrapping. The
// min keeps 1.0 on the last texel; in a 256 wide texture u = 0.055 is column 14.
Vec3 Px(const Texture2D& t, float u, float v) {
    int x = std::min(t.width - 1, static_cast<int>(u * t.width));
    int y = std::min(t.height - 1, static_cast<int>(v * t.height));
    const std::uint8_t* p = &t.rgba[(std::size_t(y) * t.width + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
}
}  // namespace

TEST(ProceduralTextureTest, SameArgumentsSamePixelsAndSeamlessTiles) {
    EXPECT_EQ(ProceduralTexture::Asphalt(64, 3)->rgba, ProceduralTexture::Asphalt(64, 3)->rgba);
    EXPECT_NE(ProceduralTexture::Asphalt(64, 3)->rgba, ProceduralTexture::Asphalt(64, 4)->rgba);
    // The third argument is the period: moving x by 8 must land on the same value, or tiles would
    // show a seam.
    for (float x : {0.3f, 2.7f})
        EXPECT_NEAR(ProceduralTexture::Noise(x, 1.4f, 8, 9), ProceduralTexture::Noise(x + 8.0f, 1.4f, 8, 9), 1e-6f);
}

TEST(ProceduralTextureTest, GroundsHaveTheirColours) {
    struct Case {
        const char* name;
        std::unique_ptr<Texture2D> tex;
        bool (*ok)(Vec3);
    };
    Case cases[] = {
        {"asphalt", ProceduralTexture::Asphalt(64), [](Vec3 c) { return c.r < 0.45f && std::fabs(c.r - c.b) < 0.08f; }},
        {"grass", ProceduralTexture::Grass(64), [](Vec3 c) { return c.g > c.r && c.g > c.b; }},
        {"dirt", ProceduralTexture::Dirt(64), [](Vec3 c) { return c.r > c.g && c.g > c.b; }},
        {"snow", ProceduralTexture::Snow(64), [](Vec3 c) { return c.r > 0.7f && c.b >= c.r; }},
        {"sand", ProceduralTexture::Sand(64), [](Vec3 c) { return c.r > c.b + 0.15f && c.r > 0.6f; }},
    };
    for (Case& c : cases) {
        Vec3 mean(0.0f);
        for (std::size_t i = 0; i < c.tex->rgba.size(); i += 4)
            mean += Vec3(c.tex->rgba[i], c.tex->rgba[i + 1], c.tex->rgba[i + 2]) / 255.0f;
        mean /= static_cast<float>(c.tex->rgba.size() / 4);
        EXPECT_TRUE(c.ok(mean)) << c.name << " mean " << mean.r << " " << mean.g << " " << mean.b;
    }
}

TEST(ProceduralTextureTest, LaneMarksSitWhereTheRoadUVsPutThem) {
    auto t = ProceduralTexture::LaneMarks(256);
    // Dashed yellow centre line in the first half of each dash cycle, none in the second.
    Vec3 dash(0.0f), gap = Px(*t, 0.5f, 0.8f);
    for (float v : {0.1f, 0.2f, 0.3f}) dash += Px(*t, 0.5f, v) / 3.0f;
    EXPECT_GT(dash.r, 0.6f);
    EXPECT_LT(dash.b, 0.4f);
    EXPECT_LT(gap.r, 0.5f);
    // White edge lines near both sides, asphalt between the lines.
    Vec3 edge(0.0f);
    // Three heights on two sides make six samples, hence the division by 6.
    for (float v : {0.1f, 0.5f, 0.9f}) edge += (Px(*t, 0.055f, v) + Px(*t, 0.945f, v)) / 6.0f;
    EXPECT_GT(edge.b, 0.6f);
    EXPECT_LT(Px(*t, 0.25f, 0.4f).r, 0.5f);
    auto paint = ProceduralTexture::Paint({0.8f, 0.1f, 0.1f, 1.0f});
    Vec3 p = Px(*paint, 0.5f, 0.5f);
    EXPECT_GT(p.r, 0.6f);
    EXPECT_LT(p.g, 0.25f);
    auto soft = ProceduralTexture::SoftParticle(32);
    // Byte 3 of a texel is its alpha: nearly opaque in the middle, fully clear in the corner, so
    // the square's outline does not show.
    EXPECT_GT(soft->rgba[(16 * 32 + 16) * 4 + 3], 200);
    EXPECT_EQ(soft->rgba[3], 0);
}

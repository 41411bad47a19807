// The sheet of named pictures: each is on the texture by the time anyone holds it, the
// texture says so (its version moves, so the renderer uploads it again), a picture is
// drawn once, and the whole sheet is there when the texture is asked for.
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace haulage;

namespace {

// Pixels of a sprite's rectangle that are not fully transparent.
int Visible(const Sprite& s) {
    const Texture2D& t = *s.texture;
    int x0 = int(std::lround(s.uv.x * float(t.width))), y0 = int(std::lround(s.uv.y * float(t.height)));
    int x1 = int(std::lround(s.uv.z * float(t.width))), y1 = int(std::lround(s.uv.w * float(t.height)));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += t.rgba[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4 + 3] != 0;
    return n;
}

TEST(SpriteAtlasTest, APictureIsOnTheTextureOnceAskedForAndDrawnOnlyOnce) {
    auto white = SpriteAtlas::White();
    ASSERT_TRUE(white);
    EXPECT_EQ(Visible(*white), 64);
    std::shared_ptr<Texture2D> sheet = white->texture;
    for (const std::string& name : SpriteAtlas::Names()) {
        std::uint64_t before = sheet->version;
        std::vector<std::uint8_t> pixels = sheet->rgba;
        // Has and Names only read the catalogue.
        ASSERT_TRUE(SpriteAtlas::Has(name));
        EXPECT_EQ(sheet->version, before) << name;
        auto sprite = SpriteAtlas::Get(name);
        ASSERT_TRUE(sprite) << name;
        ASSERT_EQ(sprite->texture, sheet) << name;
        std::uint64_t drawn = sheet->version;
        if (sheet->rgba != pixels) {
            EXPECT_GT(drawn, before) << name << " drawn without telling the renderer";
        }
        EXPECT_GT(Visible(*sprite), int(sprite->size.x * sprite->size.y) / 20) << name;
        // Drawn at the latest now: asking again changes nothing.
        EXPECT_EQ(SpriteAtlas::Get(name), sprite);
        EXPECT_EQ(sheet->version, drawn) << name;
    }
}

TEST(SpriteAtlasTest, WholeSheetHasEveryPictureAndRegisteredOnesJoin) {
    auto sheet = SpriteAtlas::texture();
    ASSERT_TRUE(sheet);
    std::uint64_t version = sheet->version;
    std::vector<std::string> names = SpriteAtlas::Names();
    for (const char* n : {"white", "circle", "button", "gauge", "needle", "steering_wheel", "mode_city", "mode_parking"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    for (const std::string& name : names) {
        auto sprite = SpriteAtlas::Get(name);
        if (sprite->texture != sheet) continue;
        EXPECT_GT(Visible(*sprite), 0) << name;
    }
    EXPECT_EQ(sheet->version, version);  // nothing was left to draw

    auto truck = Sprite::FromTexture(std::make_shared<Texture2D>(4, 4, "truck_test_picture"));
    SpriteAtlas::Add(truck);
    EXPECT_TRUE(SpriteAtlas::Has("truck_test_picture"));
    EXPECT_EQ(SpriteAtlas::Get("truck_test_picture"), truck);

    LogCapture log;
    EXPECT_EQ(SpriteAtlas::Get("no_such_picture"), nullptr);
    EXPECT_FALSE(SpriteAtlas::Has("no_such_picture"));
    EXPECT_TRUE(log.Contains("no sprite named 'no_such_picture'"));
}

}  // namespace

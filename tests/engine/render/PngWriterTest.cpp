/*
 * Checks the PNG writer's checksums against published check values, then encodes a texture and
 * decodes it again to compare size, channels and sample pixels.
 */
#include <gtest/gtest.h>

#include "engine/render/PngWriter.h"
#include "engine/render/ProceduralTexture.h"
#include "tests/engine/render/PngReader.h"

#include <cstdio>
#include <filesystem>

using namespace haulage;

TEST(PngWriterTest, ChecksumsMatchTheirStandards) {
    const char* text = "123456789";
    auto* p = reinterpret_cast<const std::uint8_t*>(text);
    EXPECT_EQ(PngWriter::Crc32(p, 9), 0xcbf43926u);
    EXPECT_EQ(PngWriter::Adler32(p, 9), 0x091e01deu);
}

TEST(PngWriterTest, WritesWhatAReaderReadsBack) {
    // Big enough for several stored blocks (each at most 64 KiB).
    auto tex = ProceduralTexture::Grass(160);
    // With a filter byte per row the data is 160 * 481 = 76960 bytes without alpha and 160 * 641 =
    // 102560 with it, so both need more than one block. The source keeps four bytes per pixel
    // either way.
    for (bool alpha : {false, true}) {
        auto png = PngWriter::Encode(tex->width, tex->height, tex->rgba.data(), alpha);
        test::DecodedPng d;
        std::string why;
        ASSERT_TRUE(test::DecodePng(png, d, &why)) << why;
        EXPECT_EQ(d.width, 160);
        EXPECT_EQ(d.height, 160);
        EXPECT_EQ(d.channels, alpha ? 4 : 3);
        for (int i : {0, 77, 160 * 160 - 1})
            for (int c = 0; c < d.channels; ++c)
                EXPECT_EQ(d.pixels[std::size_t(i) * d.channels + c], tex->rgba[std::size_t(i) * 4 + c]);
    }
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", 4, 4, tex->rgba.data(), false, &error));
    EXPECT_FALSE(error.empty());
}

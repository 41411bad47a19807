/*
 * Decodes a PNG from memory or from a file into plain pixel rows for the tests. ReadPng loads the
 * bytes and hands them to DecodePng, which walks the chunks, joins the image data, unpacks its
 * stored blocks and strips the filter byte from each row. The first thing that does not fit ends
 * the decode with false and a short reason, so a caller must check the result before using the
 * pixels.
 */
#pragma once
// Reads back the PNG files our writer makes (stored deflate blocks only), checking every
// chunk's CRC and the zlib checksum, so that tests see exactly what a viewer would.
#include "engine/render/PngWriter.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace haulage::test {

struct DecodedPng {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;  // top row first
};

inline std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Pass a fresh out: rows are appended to its pixels, and a failed decode can leave it partly
// filled. why may be null.
inline bool DecodePng(const std::vector<std::uint8_t>& f, DecodedPng& out, std::string* why) {
    auto fail = [&](const char* m) {
        if (why) *why = m;
        return false;
    };
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return fail("signature");
    std::vector<std::uint8_t> z;
    for (std::size_t p = 8; p + 12 <= f.size();) {
        std::uint32_t len = Be32(&f[p]);
        if (p + 12 + len > f.size()) return fail("chunk past the end");
        std::string type(f.begin() + static_cast<long>(p) + 4, f.begin() + static_cast<long>(p) + 8);
        // The CRC covers the four type bytes and the data but not the length, hence the start at p
        // + 4 and the count len + 4.
        if (PngWriter::Crc32(&f[p + 4], len + 4) != Be32(&f[p + 8 + len])) return fail("chunk CRC");
        const std::uint8_t* d = &f[p + 8];
        if (type == "IHDR") {
            out.width = static_cast<int>(Be32(d));
            out.height = static_cast<int>(Be32(d + 4));
            out.channels = d[9] == 6 ? 4 : d[9] == 2 ? 3 : 0;
            if (d[8] != 8 || !out.channels) return fail("format");
        } else if (type == "IDAT") {
            z.insert(z.end(), d, d + len);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + len;
    }
    // Two bytes of zlib header and four of checksum surround the blocks, so the blocks start at
    // offset 2.
    if (z.size() < 6) return fail("no image data");
    std::vector<std::uint8_t> raw;
    std::size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) return fail("truncated block");
        last = z[p] & 1;
        if ((z[p] >> 1) != 0) return fail("not a stored block");
        std::size_t len = std::size_t(z[p + 1]) | (std::size_t(z[p + 2]) << 8);
        // The length is stored twice, low byte first, the second time inverted: 0x0400 appears as
        // 00 04 ff fb.
        if ((std::size_t(z[p + 3] | (z[p + 4] << 8)) ^ 0xffffu) != len) return fail("block length check");
        p += 5;
        if (p + len > z.size()) return fail("block past the end");
        raw.insert(raw.end(), z.begin() + static_cast<long>(p), z.begin() + static_cast<long>(p + len));
        p += len;
    }
    if (p + 4 > z.size() || Be32(&z[p]) != PngWriter::Adler32(raw.data(), raw.size())) return fail("adler");
    std::size_t row = std::size_t(out.width) * out.channels;
    // One filter byte precedes each row: 4 x 4 RGB needs (12 + 1) * 4 = 52 bytes.
    if (raw.size() != (row + 1) * out.height) return fail("size");
    for (int y = 0; y < out.height; ++y) {
        if (raw[y * (row + 1)] != 0) return fail("filter");
        out.pixels.insert(out.pixels.end(), raw.begin() + static_cast<long>(y * (row + 1) + 1),
                          raw.begin() + static_cast<long>((y + 1) * (row + 1)));
    }
    return true;
}

inline bool ReadPng(const std::string& path, DecodedPng& out, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(f, out, why);
}

}  // namespace haulage::test

/*
 * Packs RGBA pixels into a complete PNG held in memory and can save it to disk. Write rejects an
 * empty picture, then hands the pixels to Encode and writes the returned bytes. Encode copies the
 * rows into raw scanlines, wraps those in a zlib stream closed by an Adler-32, and passes each
 * part to Chunk, which adds the length and CRC.
 */
#include "engine/render/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace haulage {
namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
    // Built on the first call and then shared; the language makes this static initialisation
    // thread-safe.
    static const std::array<std::uint32_t, 256> t = [] {
        std::array<std::uint32_t, 256> out{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    return t;
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length is written. For 13 bytes of IHDR data it runs over 17 bytes.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc) {
    const auto& t = CrcTable();
    // Inverting on entry undoes the inversion on exit, so an earlier result passed as crc
    // continues that checksum over more data.
    std::uint32_t c = crc ^ 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) c = t[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t PngWriter::Adler32(const std::uint8_t* data, std::size_t n, std::uint32_t adler) {
    std::uint32_t a = adler & 0xffff, b = adler >> 16;
    for (std::size_t i = 0; i < n; ++i) {
        // Reducing at every byte keeps both sums below 65521, so they cannot overflow and each
        // fits its 16-bit half.
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, const std::uint8_t* rgba, bool keepAlpha) {
    const int channels = keepAlpha ? 4 : 3;
    // Raw scanlines, each led by filter type 0 (none).
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (std::size_t(width) * channels + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) raw.insert(raw.end(), row + x * 4, row + x * 4 + channels);
    }
    // zlib stream of stored blocks (at most 65535 bytes each).
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // Runs at least once, so even empty data gets a final block. 100000 bytes become a block of
    // 65535 and a last one of 34465.
    do {
        std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(len & 0xff));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        // A stored block repeats its length with the bits inverted, low byte first, and decoders
        // check the pair.
        z.push_back(static_cast<std::uint8_t>(~len & 0xff));
        z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Taken over the uncompressed bytes, filter bytes included, and stored high byte first, unlike
    // the block lengths.
    Be32(z, Adler32(raw.data(), raw.size()));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    Be32(ihdr, static_cast<std::uint32_t>(width));
    Be32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.push_back(8);                     // bit depth
    ihdr.push_back(keepAlpha ? 6 : 2);     // RGBA or RGB
    ihdr.push_back(0);                     // deflate
    ihdr.push_back(0);                     // adaptive filtering
    ihdr.push_back(0);                     // no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, int width, int height, const std::uint8_t* rgba, bool keepAlpha,
                      std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        if (error) *error = "empty picture";
        return false;
    }
    std::vector<std::uint8_t> png = Encode(width, height, rgba, keepAlpha);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first in the expression so the file is closed even after a short write. Its
    // result counts because buffered bytes may only fail when flushed.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = "write failed";
    return ok;
}

}  // namespace haulage

#pragma once
// Writes 8-bit RGB(A) PNG files with no library: stored (uncompressed) deflate blocks,
// so files are large but any viewer reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace haulage {

class PngWriter {
public:
    // `rgba`: width x height pixels, 4 bytes each, top row first. Without `keepAlpha`
    // the file is RGB (screenshots are opaque).
    static std::vector<std::uint8_t> Encode(int width, int height, const std::uint8_t* rgba, bool keepAlpha = false);
    static bool Write(const std::string& path, int width, int height, const std::uint8_t* rgba, bool keepAlpha = false,
                      std::string* error = nullptr);
    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t n, std::uint32_t adler = 1);
};

}  // namespace haulage

#pragma once
// CPU-side image: procedural textures, text bitmaps and sprites are made here and the
// GPU back end uploads them lazily (again whenever `version` changes). Headless runs keep
// only this side.
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace haulage {

class Texture2D : public Object {
public:
    Texture2D() = default;
    Texture2D(int w, int h, std::string n = {}) : name(std::move(n)), width(w), height(h), rgba(std::size_t(w) * h * 4, 255) {}

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
    bool repeat = true;              // wrap (true) or clamp
    bool filter = true;              // linear (true) or nearest
    bool mipmaps = true;
    std::uint64_t version = 1;       // bump after changing pixels

    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        std::size_t i = (std::size_t(y) * width + x) * 4;
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
};

}  // namespace haulage

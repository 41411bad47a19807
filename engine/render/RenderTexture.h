#pragma once
// A picture a camera renders into (minimap, top-camera view). It is a Texture2D, so a
// material or a UI image shows it like any other texture. Rows run top to bottom, as in
// every Texture2D; with `readBack` set, `rgba` receives the pixels after each render
// (thumbnails, tests); otherwise the picture stays on the GPU.
#include "engine/render/Texture2D.h"

#include <cstdint>

namespace haulage {

class RenderTexture : public Texture2D {
public:
    RenderTexture(int w, int h, std::string n = {}) : Texture2D(w, h, std::move(n)) {
        repeat = false;
        mipmaps = false;
    }

    bool readBack = false;
    std::uint64_t renderCount = 0;  // renders into it so far (a headless run makes none)
};

}  // namespace haulage

#pragma once
// What the user interface hands the renderer each frame: triangles in screen pixels
// (origin top-left, y down), drawn in order on top of the 3D view.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace haulage {

class Texture2D;

struct OverlayVertex {
    Vec2 pos;    // pixels
    Vec2 uv;
    Vec4 color;  // 0..1, multiplied with the texture
};

struct OverlayCommand {
    const Texture2D* texture = nullptr;  // nullptr: plain colour
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;                   // scissor to clipRect (pixels, x, y, w, h)
    Vec4 clipRect{0.0f};
};

struct OverlayDrawList {
    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<OverlayCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace haulage

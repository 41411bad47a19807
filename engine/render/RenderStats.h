#pragma once
// What the last rendered frame cost: benchmarks and the --fps overlay read these.
#include <cstdint>

namespace haulage {

struct RenderStats {
    int drawCalls = 0;           // every glDraw* call: scene, shadows, sky and overlay
    std::int64_t triangles = 0;  // triangles submitted, instances counted
    int shadowDrawCalls = 0;     // part of drawCalls
    int overlayDrawCalls = 0;    // part of drawCalls
    int instancedBatches = 0;    // draws that covered more than one object
    int visibleRenderers = 0;    // mesh renderers that passed culling (all cameras)
    int cameras = 0;             // cameras rendered, render textures included
    double cpuMilliseconds = 0.0;
};

}  // namespace haulage

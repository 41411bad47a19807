#pragma once
// The slot where the user interface leaves each frame's overlay for the renderer.
// UISystem::EndFrame rebuilds it; the renderer draws `Current()` on top of the 3D view
// (add UISystem before the renderer so it draws the same frame's list). Texture pointers
// in the list stay valid until the next build; text textures are new objects whenever
// their text changes, each with a fresh `version`, so cache GPU copies by pointer and
// version (or by the texture's LifeToken) and drop the ones not seen for a while.
// Colours are straight (not premultiplied) alpha; the vertex colour multiplies the texture.
#include "engine/render/OverlayDrawList.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace haulage {

class UIOverlay {
public:
    // The last frame's list; built now if the frame ended without building it (headless).
    static OverlayDrawList& Current();
    // The frame has ended: Current() builds the list when next asked.
    static void MarkStale();
    // Lays out and draws every canvas into Current().
    static void Build();
    static void Build(OverlayDrawList& list, std::vector<std::shared_ptr<const Texture2D>>& keepAlive);
    static std::uint64_t buildCount();
    static void Clear();
};

}  // namespace haulage

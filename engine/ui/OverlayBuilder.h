#pragma once
// Appends user-interface geometry to an OverlayDrawList: quads and triangle fans in
// screen pixels, merged into one command while texture and clipping stay the same.
// Geometry wholly outside the clip rectangle or the screen is dropped.
#include "engine/render/OverlayDrawList.h"
#include "engine/ui/Rect.h"

#include <array>
#include <memory>
#include <vector>

namespace haulage {

class OverlayBuilder {
public:
    OverlayBuilder(OverlayDrawList& list, std::vector<std::shared_ptr<const Texture2D>>& keepAlive, Rect screen);

    void SetClip(bool clip, const Rect& rect);
    // Corners in order around the quad.
    void Quad(const Texture2D* texture, const std::array<Vec2, 4>& pos, const std::array<Vec2, 4>& uv, Vec4 color);
    // A fan around `center` through `rim` (open: the last rim point does not join the first).
    void Fan(const Texture2D* texture, Vec2 center, Vec2 centerUv, const std::vector<Vec2>& rim,
             const std::vector<Vec2>& rimUv, Vec4 color);
    // Keeps a texture alive for as long as the list that draws it.
    void Keep(std::shared_ptr<const Texture2D> texture);

private:
    OverlayCommand& CommandFor(const Texture2D* texture);
    bool Visible(const Vec2* pos, std::size_t n) const;

    OverlayDrawList& list_;
    std::vector<std::shared_ptr<const Texture2D>>& keep_;
    Rect screen_;
    bool clip_ = false;
    Rect clipRect_;
};

}  // namespace haulage

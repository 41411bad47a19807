/*
 * Turns quads and fans into vertices, indices and draw commands in one shared list. Each shape is
 * first dropped if transparent or out of view, then joined to the last command or given a new one.
 * Indices count from the start of the whole vertex list. The list and the keep-alive vector are
 * held by reference, so both must outlive the builder.
 */
#include "engine/ui/OverlayBuilder.h"

#include <algorithm>

namespace haulage {

OverlayBuilder::OverlayBuilder(OverlayDrawList& list, std::vector<std::shared_ptr<const Texture2D>>& keepAlive,
                               Rect screen)
    : list_(list), keep_(keepAlive), screen_(screen) {}

void OverlayBuilder::SetClip(bool clip, const Rect& rect) {
    clip_ = clip;
    clipRect_ = rect;
}

// Tests the bounding box only, so a rotated shape may pass although none of it shows. Needs at
// least one point.
bool OverlayBuilder::Visible(const Vec2* pos, std::size_t n) const {
    float x0 = pos[0].x, x1 = pos[0].x, y0 = pos[0].y, y1 = pos[0].y;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, pos[i].x), x1 = std::max(x1, pos[i].x);
        y0 = std::min(y0, pos[i].y), y1 = std::max(y1, pos[i].y);
    }
    Rect b = Rect::MinMax(x0, y0, x1, y1);
    if (!b.Overlaps(screen_)) return false;
    return !clip_ || b.Overlaps(clipRect_);
}

// Looks only at the last command, which keeps the drawing order: textures A, B, A make three
// commands. Call it before adding indices, since `firstIndex` is the present end of the index
// list.
OverlayCommand& OverlayBuilder::CommandFor(const Texture2D* texture) {
    Vec4 clip = clip_ ? Vec4(clipRect_.x, clipRect_.y, clipRect_.width, clipRect_.height) : Vec4(0.0f);
    if (!list_.commands.empty()) {
        OverlayCommand& last = list_.commands.back();
        if (last.texture == texture && last.clip == clip_ && (!clip_ || last.clipRect == clip)) return last;
    }
    OverlayCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
    c.clip = clip_;
    c.clipRect = clip;
    list_.commands.push_back(c);
    return list_.commands.back();
}

void OverlayBuilder::Quad(const Texture2D* texture, const std::array<Vec2, 4>& pos, const std::array<Vec2, 4>& uv,
                          Vec4 color) {
    if (color.a <= 0.0f || !Visible(pos.data(), 4)) return;
    OverlayCommand& c = CommandFor(texture);
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i) list_.vertices.push_back({pos[std::size_t(i)], uv[std::size_t(i)], color});
    // Two triangles sharing the diagonal from corner 0 to corner 2: base 8 gives 8, 9, 10 and 8,
    // 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    c.indexCount += 6;
}

// `rimUv` needs an entry for each rim point. A rim of 5 points makes 4 triangles.
void OverlayBuilder::Fan(const Texture2D* texture, Vec2 center, Vec2 centerUv, const std::vector<Vec2>& rim,
                         const std::vector<Vec2>& rimUv, Vec4 color) {
    if (color.a <= 0.0f || rim.size() < 2) return;
    // The centre joins the visibility test because it can lie outside the box around the rim, as
    // in a narrow slice.
    std::vector<Vec2> all(rim);
    all.push_back(center);
    if (!Visible(all.data(), all.size())) return;
    OverlayCommand& c = CommandFor(texture);
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.push_back({center, centerUv, color});
    for (std::size_t i = 0; i < rim.size(); ++i) list_.vertices.push_back({rim[i], rimUv[i], color});
    for (std::uint32_t i = 1; i < rim.size(); ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
        c.indexCount += 3;
    }
}

void OverlayBuilder::Keep(std::shared_ptr<const Texture2D> texture) {
    if (texture) keep_.push_back(std::move(texture));
}

}  // namespace haulage

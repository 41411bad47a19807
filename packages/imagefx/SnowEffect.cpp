/*
 * Paints 70 soft round flakes from a fixed seed, so the pattern is the same each time, and adds a
 * slow sideways sine to the scrolling.
 */
#include "packages/imagefx/SnowEffect.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace haulage {

void SnowEffect::Paint(Texture2D& t) const {
    std::uint32_t seed = 0x5a0e5u;
    for (int n = 0; n < 70; ++n) {
        int cx = int(NextRandom(seed) % std::uint32_t(t.width));
        int cy = int(NextRandom(seed) % std::uint32_t(t.height));
        // Radii run from 1.2 to 3.675 pixels.
        float r = 1.2f + float(NextRandom(seed) % 100u) / 40.0f;
        int ri = int(std::ceil(r));
        for (int dy = -ri; dy <= ri; ++dy)
            for (int dx = -ri; dx <= ri; ++dx) {
                float d = std::sqrt(float(dx * dx + dy * dy));
                if (d > r) continue;
                // Wraps flakes over the edges so the repeated texture shows no seam: at width 256,
                // x = -2 becomes 254.
                int x = (cx + dx + t.width) % t.width, y = (cy + dy + t.height) % t.height;
                std::uint8_t a = std::uint8_t(235.0f * (1.0f - d / (r + 0.5f)));
                std::size_t i = (std::size_t(y) * t.width + x) * 4;
                // Where flakes overlap the stronger alpha stays, so a faint rim can't cut into a
                // bright centre.
                if (t.rgba[i + 3] < a) t.SetPixel(x, y, 255, 255, 255, a);
            }
    }
}

Vec2 SnowEffect::Sway(float time) const { return Vec2(0.03f * std::sin(time * 0.9f), 0.0f); }

}  // namespace haulage

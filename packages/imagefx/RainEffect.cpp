#include "packages/imagefx/RainEffect.h"

#include "engine/render/Texture2D.h"

namespace haulage {

void RainEffect::Paint(Texture2D& t) const {
    std::uint32_t seed = 0x5eed1u;
    for (int n = 0; n < 90; ++n) {
        int x0 = int(NextRandom(seed) % std::uint32_t(t.width));
        int y0 = int(NextRandom(seed) % std::uint32_t(t.height));
        int len = 14 + int(NextRandom(seed) % 18u);
        std::uint8_t a = std::uint8_t(90 + NextRandom(seed) % 100u);
        // A streak leaning with the wind: one pixel across for every seven down.
        for (int k = 0; k < len; ++k) {
            int x = (x0 + k / 7) % t.width, y = (y0 + k) % t.height;
            t.SetPixel(x, y, 200, 210, 225, a);
        }
    }
}

}  // namespace haulage

/*
 * Paints textures pixel by pixel from an integer hash instead of a random generator with state,
 * which is what makes them repeatable. The ground types go through Ground, which blends two
 * colours by Fractal, a sum of Noise layers, and adds grain from Hash01. Asphalt and Grass then
 * scatter details on top, and LaneMarks paints over a finished Asphalt. The remaining textures
 * compute each pixel directly from its position.
 */
#include "engine/render/ProceduralTexture.h"

#include <cmath>

namespace haulage {
namespace {

// Unsigned arithmetic wraps by definition, so overflow here gives the same value on every
// platform. The shifts feed high bits back into the low ones, which callers use for positions.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // 24 bits are as many as a float holds exactly; the result can reach both 0 and 1.
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Clamping comes first because grain and sheen can push a channel outside 0..1, which would
// otherwise wrap round in the cast.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

void Put(Texture2D& t, int x, int y, const Vec3& c, float a = 1.0f) {
    t.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(a));
}

// Two-colour ground with fractal blotches and per-pixel grain.
std::unique_ptr<Texture2D> Ground(const char* name, int size, std::uint32_t seed, Vec3 dark, Vec3 light, float grain,
                                  int period = 8) {
    auto t = std::make_unique<Texture2D>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(size);
            float fy = static_cast<float>(y) / static_cast<float>(size);
            // The coordinates span exactly one noise period across the picture, so opposite edges
            // meet without a seam.
            float n = ProceduralTexture::Fractal(fx * period, fy * period, period, 4, seed);
            // Centred on zero, so a grain of 0.12 shifts a pixel by at most 0.06. All three
            // channels move equally, and the seed offset keeps the grain apart from the blotches.
            float g = (Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 99) - 0.5f) * grain;
            Vec3 c = glm::mix(dark, light, Mathf::Clamp01(n)) + Vec3(g);
            Put(*t, x, y, c);
        }
    return t;
}

}  // namespace

float ProceduralTexture::Noise(float x, float y, int period, std::uint32_t seed) {
    period = std::max(1, period);
    float fx = std::floor(x), fy = std::floor(y);
    float tx = x - fx, ty = y - fy;
    // The remainder of a negative number is negative in C++, so it is moved up: with period 8, -1
    // becomes 7. The far neighbour 8 becomes 0, which makes the noise tile.
    auto wrap = [&](float v) {
        int i = static_cast<int>(v) % period;
        return static_cast<std::uint32_t>(i < 0 ? i + period : i);
    };
    std::uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    // Smoothed weights have zero slope at the cell borders, which hides the grid that linear
    // blending would show. A fraction of 0.25 becomes about 0.156.
    float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed), c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, sx), Mathf::LerpUnclamped(c, d, sx), sy);
}

float ProceduralTexture::Fractal(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles together with the coordinates, so every layer still tiles. Four
        // octaves have weights adding up to 0.9375, and dividing by norm brings the sum back to
        // 0..1. At least one octave is needed, or that division is 0/0.
        sum += Noise(x, y, period, seed + static_cast<std::uint32_t>(o) * 7919u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    return sum / norm;
}

std::unique_ptr<Texture2D> ProceduralTexture::Asphalt(int size, std::uint32_t seed) {
    auto t = Ground("Asphalt", size, seed, Vec3(0.16f, 0.16f, 0.17f), Vec3(0.27f, 0.27f, 0.28f), 0.12f, 16);
    // Scattered light chips of aggregate.
    for (int i = 0; i < size * size / 40; ++i) {
        // One hash supplies both coordinates; for size 256 x uses the lowest 8 bits and y starts
        // at bit 12, so they share none. Chips may land on the same pixel.
        std::uint32_t h = Hash(static_cast<std::uint32_t>(i), 17u, seed);
        int x = static_cast<int>(h % static_cast<std::uint32_t>(size));
        int y = static_cast<int>((h >> 12) % static_cast<std::uint32_t>(size));
        Put(*t, x, y, Vec3(0.42f, 0.41f, 0.40f));
    }
    return t;
}

std::unique_ptr<Texture2D> ProceduralTexture::LaneMarks(int size, std::uint32_t seed) {
    auto t = Asphalt(size, seed);
    t->name = "LaneMarks";
    const Vec3 white(0.92f, 0.92f, 0.90f), yellow(0.95f, 0.78f, 0.15f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Worn paint: a little noise takes some pixels away.
            float wear = Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 5);
            bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            // At size 256 the dash is 10 pixels wide, columns 123 to 132, and fills rows 0 to 140;
            // the rest is the gap.
            bool dash = std::fabs(u - 0.5f) < 0.018f && v < 0.55f;
            // Roughly 12% of the paint pixels keep the asphalt beneath.
            if ((edge || dash) && wear > 0.12f) Put(*t, x, y, edge ? white : yellow);
        }
    return t;
}

std::unique_ptr<Texture2D> ProceduralTexture::Dirt(int size, std::uint32_t seed) {
    return Ground("Dirt", size, seed, Vec3(0.33f, 0.24f, 0.15f), Vec3(0.52f, 0.40f, 0.27f), 0.10f);
}

std::unique_ptr<Texture2D> ProceduralTexture::Snow(int size, std::uint32_t seed) {
    return Ground("Snow", size, seed, Vec3(0.80f, 0.85f, 0.92f), Vec3(0.97f, 0.98f, 1.0f), 0.05f);
}

std::unique_ptr<Texture2D> ProceduralTexture::Sand(int size, std::uint32_t seed) {
    return Ground("Sand", size, seed, Vec3(0.74f, 0.62f, 0.40f), Vec3(0.90f, 0.80f, 0.57f), 0.08f);
}

std::unique_ptr<Texture2D> ProceduralTexture::Grass(int size, std::uint32_t seed) {
    auto t = Ground("Grass", size, seed, Vec3(0.20f, 0.36f, 0.12f), Vec3(0.38f, 0.56f, 0.22f), 0.14f);
    // Short vertical blades: a lighter pixel above a darker one.
    for (int i = 0; i < size * size / 12; ++i) {
        std::uint32_t h = Hash(static_cast<std::uint32_t>(i), 23u, seed);
        int x = static_cast<int>(h % static_cast<std::uint32_t>(size));
        int y = static_cast<int>((h >> 11) % static_cast<std::uint32_t>(size));
        Put(*t, x, y, Vec3(0.46f, 0.64f, 0.28f));
        // The row below wraps to the top, so blades at the bottom edge stay inside the picture and
        // tile. Later blades may overwrite earlier ones.
        Put(*t, x, (y + 1) % size, Vec3(0.16f, 0.30f, 0.10f));
    }
    return t;
}

std::unique_ptr<Texture2D> ProceduralTexture::Checker(int size, int cells, const Vec4& a, const Vec4& b) {
    auto t = std::make_unique<Texture2D>(size, size, "Checker");
    cells = std::max(1, cells);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads the cells over sizes that do not divide evenly:
            // 3 cells in 10 pixels are 4, 3 and 3 wide.
            bool odd = ((x * cells / size) + (y * cells / size)) % 2 == 1;
            const Vec4& c = odd ? b : a;
            t->SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        }
    t->filter = false;
    return t;
}

std::unique_ptr<Texture2D> ProceduralTexture::Paint(const Vec4& color, int size, std::uint32_t seed) {
    auto t = std::make_unique<Texture2D>(size, size, "Paint");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Dividing by size - 1 lets the last row reach exactly 1, so size must be at least 2.
            // The sheen then runs from 1.12 down to 0.90.
            float v = static_cast<float>(y) / static_cast<float>(size - 1);
            float sheen = 1.12f - 0.22f * v;  // row 0 is the top
            float flake = (Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) - 0.5f) * 0.06f;
            Vec3 c = Vec3(color) * sheen + Vec3(flake);
            Put(*t, x, y, c, color.a);
        }
    return t;
}

std::unique_ptr<Texture2D> ProceduralTexture::SoftParticle(int size) {
    auto t = std::make_unique<Texture2D>(size, size, "SoftParticle");
    t->repeat = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres map to -1..1 symmetrically: at size 64 the first and last columns give
            // -0.984 and 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre and clamp to fully transparent. The
            // smooth curve below turns a distance of 0.25 into alpha 215 and 0.5 into 128.
            float a = Mathf::Clamp01(1.0f - r);
            t->SetPixel(x, y, 255, 255, 255, Byte(a * a * (3.0f - 2.0f * a)));
        }
    return t;
}

}  // namespace haulage

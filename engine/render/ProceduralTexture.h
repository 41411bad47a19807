#pragma once
// Ground, road and paint textures made in code (no image files). Deterministic: the
// same arguments give the same pixels.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>

namespace haulage {

class ProceduralTexture {
public:
    static std::unique_ptr<Texture2D> Asphalt(int size = 256, std::uint32_t seed = 1);
    // Asphalt with white edge lines and a dashed yellow centre line; u runs across the
    // road (0 left edge, 1 right edge), v along it (one dash cycle per texture height).
    static std::unique_ptr<Texture2D> LaneMarks(int size = 256, std::uint32_t seed = 2);
    static std::unique_ptr<Texture2D> Dirt(int size = 256, std::uint32_t seed = 3);
    static std::unique_ptr<Texture2D> Snow(int size = 256, std::uint32_t seed = 4);
    static std::unique_ptr<Texture2D> Sand(int size = 256, std::uint32_t seed = 5);
    static std::unique_ptr<Texture2D> Grass(int size = 256, std::uint32_t seed = 6);
    static std::unique_ptr<Texture2D> Checker(int size = 64, int cells = 8, const Vec4& a = Vec4(1.0f),
                                              const Vec4& b = Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    // Truck paint: the colour with a soft top-lit sheen and a fine metallic grain.
    static std::unique_ptr<Texture2D> Paint(const Vec4& color, int size = 64, std::uint32_t seed = 7);
    // White disc whose alpha falls off to the rim (smoke, dust, sparks).
    static std::unique_ptr<Texture2D> SoftParticle(int size = 64);

    // Smooth value noise in 0..1, tiling with `period` cells; used by the textures above.
    static float Noise(float x, float y, int period, std::uint32_t seed);
    static float Fractal(float x, float y, int period, int octaves, std::uint32_t seed);
};

}  // namespace haulage

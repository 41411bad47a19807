#pragma once
// A named region of a texture, as images draw it. Texture coordinates: u to the right,
// v down, (0,0) the image's top-left (the first row of Texture2D::rgba).
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <memory>
#include <string>

namespace haulage {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    Vec2 size{0.0f};                  // pixels
    Vec4 border{0.0f};                // left, bottom, right, top, pixels (sliced images)

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, std::string name = {},
                                               Vec4 border = Vec4(0.0f)) {
        auto s = std::make_shared<Sprite>();
        s->name = name.empty() ? texture->name : std::move(name);
        s->size = Vec2(float(texture->width), float(texture->height));
        s->border = border;
        s->texture = std::move(texture);
        return s;
    }

    // Alpha (0..1) at a texture coordinate, for hit tests on round images.
    float AlphaAt(Vec2 tex) const {
        if (!texture || texture->width <= 0 || texture->height <= 0) return 1.0f;
        int x = std::clamp(int(tex.x * float(texture->width)), 0, texture->width - 1);
        int y = std::clamp(int(tex.y * float(texture->height)), 0, texture->height - 1);
        return float(texture->rgba[(std::size_t(y) * std::size_t(texture->width) + std::size_t(x)) * 4 + 3]) / 255.0f;
    }
};

}  // namespace haulage

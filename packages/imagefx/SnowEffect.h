#pragma once
// Snow on the camera: soft flakes drifting down and swaying, over a pale tint.
#include "packages/imagefx/ScreenEffect.h"

namespace haulage {

class SnowEffect : public ScreenEffect {
public:
    SnowEffect() {
        scrollSpeed = Vec2(0.02f, 0.28f);
        tiles = 2.0f;
    }
    SnowEffect(const SnowEffect&) = default;

protected:
    const char* OverlayName() const override { return "Snow Overlay"; }
    Vec4 TintColor() const override { return {0.92f, 0.95f, 1.0f, 0.12f}; }
    void Paint(Texture2D& texture) const override;
    Vec2 Sway(float time) const override;
};

}  // namespace haulage

#pragma once
// Rain on the camera: slanted streaks falling fast over a grey tint.
#include "packages/imagefx/ScreenEffect.h"

namespace haulage {

class RainEffect : public ScreenEffect {
public:
    RainEffect() {
        scrollSpeed = Vec2(0.35f, 2.6f);
        tiles = 2.5f;
    }
    RainEffect(const RainEffect&) = default;

protected:
    const char* OverlayName() const override { return "Rain Overlay"; }
    Vec4 TintColor() const override { return {0.2f, 0.24f, 0.3f, 0.22f}; }
    void Paint(Texture2D& texture) const override;
};

}  // namespace haulage

#pragma once
// A picture: a sprite (usually from the SpriteAtlas), a whole texture, or a plain colour
// when it has neither. Sliced images keep the sprite's borders unscaled (rounded buttons
// and panels of any size); filled images show `fillAmount` of themselves, horizontally,
// vertically or as a radial sweep (gauges).
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string_view>

namespace haulage {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<const Sprite> sprite;
    Ref<Texture2D> texture;            // used when there is no sprite
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // of `texture`: u0, v0, u1, v1
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool fillCenter = true;            // sliced: draw the middle
    bool preserveAspect = false;       // fit the sprite's shape inside the rectangle
    float pixelsPerUnitMultiplier = 1.0f;  // sliced: border pixels per canvas unit
    // Above 0: touches hit only where the sprite's alpha reaches this (round buttons).
    float alphaHitTestMinimumThreshold = 0.0f;

    // Takes the named sprite of the atlas (a warning and a plain colour if there is none).
    void SetSprite(std::string_view atlasName);

    void Populate(OverlayBuilder& out, const UINode& node) override;
    bool Raycast(const UINode& node, Vec2 screenPoint) const override;

private:
    Rect DrawRect(const UINode& node) const;
};

}  // namespace haulage

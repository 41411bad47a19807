#pragma once
// A text: UTF-8 string, size in canvas units, colour, alignment in its rectangle,
// bold, wrapping at the rectangle's width (and at '\n'). It is rasterised at the exact
// pixel size it appears at and laid on whole pixels, so it is sharp on any screen.
// `bestFit` shrinks the size (down to `bestFitMinSize`) until the text fits its
// rectangle. A soft shadow helps texts read over the 3D view.
#include "engine/render/Texture2D.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace haulage {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    bool shadow = false;
    Vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.6f};
    Vec2 shadowOffset{2.0f, -2.0f};  // canvas units, y up

    // Set by an input field while it edits this text: caret before that code point.
    int caretIndex = -1;

    // Size of the whole text on one line (or wrapped at `maxWidth` units), canvas units.
    Vec2 PreferredSize(float maxWidth = 0.0f) const;
    // The pixel size used at the last draw (after best fit), for tests and layouts.
    // As drawn at the end of the last frame (headless, the overlay is made when first asked).
    int renderedPixelSize() const;
    const Texture2D* renderedTexture() const;

    void Populate(OverlayBuilder& out, const UINode& node) override;

private:
    int FitPixelSize(float pixelsPerUnit, const Rect& rect);

    std::shared_ptr<Texture2D> cache_;
    std::string cacheText_;
    int cachePx_ = 0, cacheWrap_ = -1, cacheAlign_ = -1;
    bool cacheBold_ = false;
    // Best fit is searched again only when what it depends on changes.
    std::string fitText_;
    int fitW_ = -1, fitH_ = -1, fitResult_ = 0;
    float fitMin_ = 0.0f, fitMax_ = 0.0f;
    bool fitBold_ = false, fitWrap_ = false;
    int renderedPx_ = 0;
};

}  // namespace haulage

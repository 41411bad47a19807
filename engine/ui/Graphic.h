#pragma once
// Base of everything the user interface draws (images, texts). A graphic with
// `raycastTarget` set catches touches over its rectangle, whatever its alpha, so a
// transparent image makes an invisible touch area.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UINode.h"

namespace haulage {

class OverlayBuilder;
class RectTransform;

class Graphic : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Graphic; }
    Vec4 color{1.0f};
    bool raycastTarget = true;
    // Multiplies `color` when drawn; a Selectable sets it for its pressed and disabled looks.
    Vec4 tint{1.0f};

    virtual void Populate(OverlayBuilder& out, const UINode& node) = 0;
    // Whether a touch at this screen point hits the graphic.
    virtual bool Raycast(const UINode& node, Vec2 screenPoint) const { return node.Contains(screenPoint); }

    Vec4 FinalColor(const UINode& node) const {
        Vec4 c = color * tint;
        c.a *= node.alpha;
        return c;
    }
    RectTransform* rectTransform() const;
};

}  // namespace haulage

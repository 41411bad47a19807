#pragma once
// Base of the user interface's components, so that laying out a node looks at each of
// its components once (one cast) instead of searching for every kind in turn.
#include "engine/core/Component.h"

namespace haulage {

class UIBehaviour : public Component {
public:
    enum class Kind { RectTransform, Canvas, CanvasGroup, Mask, Graphic, Selectable, ScrollRect, EventTrigger };
    virtual Kind uiKind() const = 0;
    // Clips what lies below it (masks, input fields, a scroll view without a viewport).
    virtual bool ClipsChildren() const { return false; }
};

}  // namespace haulage

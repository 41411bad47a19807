#pragma once
// Clips everything below this object to its rectangle, for drawing and for touches
// (scroll views use it on their viewport; a ScrollRect clips its viewport by itself).
#include "engine/ui/UIBehaviour.h"

namespace haulage {

class RectMask2D : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Mask; }
    bool ClipsChildren() const override { return enabled(); }
};

}  // namespace haulage

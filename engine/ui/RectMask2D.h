#pragma once
// Clips everything below this object to its rectangle, for drawing and for touches
// (scroll views use it on their viewport; a ScrollRect clips its viewport by itself).
#include "engine/core/Component.h"

namespace haulage {

class RectMask2D : public Component {};

}  // namespace haulage

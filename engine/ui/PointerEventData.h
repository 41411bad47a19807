#pragma once
// What a widget learns about one pointer (a finger or the mouse) when it is pressed,
// moved, released or dragged. Positions in screen pixels from the top-left.
#include "engine/core/Math.h"

namespace haulage {

class GameObject;

struct PointerEventData {
    int pointerId = 0;          // -1 the mouse; fingers and injected pointers their number
    Vec2 position{0.0f};
    Vec2 delta{0.0f};           // since the previous event of this pointer
    Vec2 pressPosition{0.0f};
    bool dragging = false;
    GameObject* hovered = nullptr;  // top-most raycast target under the pointer
    Vec2 scrollDelta{0.0f};
};

}  // namespace haulage

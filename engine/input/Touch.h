#pragma once
// One finger on the screen (the mouse with its left button held counts as one).
// Positions are pixels from the top-left, y down, as the overlay and SDL use.
#include "engine/core/Math.h"

namespace haulage {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // lowest free number when the finger went down
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // movement since the previous frame
    Vec2 rawPosition{0.0f};    // where it went down
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;
    int tapCount = 1;
};

}  // namespace haulage

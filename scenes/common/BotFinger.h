#pragma once
// A bot's finger on an on-screen control: put down on the control's centre through the
// event system (the path a player's finger takes), held, lifted.
#include "engine/core/Math.h"

namespace haulage {

class Selectable;

struct BotFinger {
    int pointer;  // a pointer id of its own, apart from every other finger
    bool down = false;
    Vec2 at{0.0f};
};

// Presses `button` (a pedal, an arrow, any button; when shown and interactable) or lifts the finger; calls that ask for
// the state the finger is already in change nothing.
void HoldControl(BotFinger& finger, Selectable* button, bool press);

}  // namespace haulage

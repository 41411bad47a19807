#pragma once
// An on-screen driving button (a pedal, an arrow, the handbrake). `pressed` is set while a
// finger holds it; clearing it from code makes a held button count as released until it
// is pressed again. `value` eases towards 1 while pressed and back to 0, so a tap on a
// pedal does not slam the throttle.
#include "engine/ui/Selectable.h"

namespace haulage {

class RigButton : public Selectable {
public:
    bool pressed = false;
    float sensitivity = 4.0f;  // per second towards 1
    float gravity = 6.0f;      // per second back to 0

    float value() const { return value_; }

    void Update() override;
    void OnDisable() override;

protected:
    void Pressed(const PointerEventData& e) override;
    void Released(const PointerEventData& e, bool cancelled) override;

private:
    float value_ = 0.0f;
};

}  // namespace haulage

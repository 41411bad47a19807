/*
 * Turns a held button into a ramp: the pointer handlers set pressed, and Update moves value_ at a
 * steady rate in unscaled time, reaching 1 after a quarter of a second by default.
 */
#include "packages/vehicle/RigButton.h"

#include "engine/core/Time.h"

namespace haulage {

void RigButton::Update() {
    float dt = Time::unscaledDeltaTime;
    value_ = pressed ? Mathf::MoveTowards(value_, 1.0f, sensitivity * dt) : Mathf::MoveTowards(value_, 0.0f, gravity * dt);
}

void RigButton::OnDisable() {
    Selectable::OnDisable();
    pressed = false;
    value_ = 0.0f;
}

void RigButton::Pressed(const PointerEventData&) { pressed = true; }

void RigButton::Released(const PointerEventData&, bool) {
    // Another finger may still hold it.
    pressed = IsPressed();
}

}  // namespace haulage

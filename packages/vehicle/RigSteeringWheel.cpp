/*
 * Turns one finger's movement around the wheel's centre into a clamped wheel angle, which
 * steerInput() scales to the steering range. A press fixes the starting pointer angle, each drag
 * adds the change since the last one, and Update draws the result or winds it back once released.
 */
#include "packages/vehicle/RigSteeringWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace haulage {

void RigSteeringWheel::Awake() {
    if (!wheel) wheel = GetComponent<RectTransform>();
    // The wheel turns about its middle: move a corner pivot there, keeping the place.
    if (RectTransform* rt = wheel.get(); rt && rt->pivot != Vec2(0.5f) && rt->anchorMin == rt->anchorMax) {
        // The position moves by as much as the pivot does: a 200 wide wheel with its pivot at x 0
        // shifts by 100, so it stays put on screen.
        rt->anchoredPosition += (Vec2(0.5f) - rt->pivot) * rt->sizeDelta;
        rt->pivot = Vec2(0.5f);
    }
}

float RigSteeringWheel::PointerAngle(Vec2 screen) const {
    const RectTransform* rt = wheel ? wheel.get() : GetComponent<RectTransform>();
    Vec2 c = rt ? rt->ScreenCenter() : screen;
    // Screen y grows downwards, so this angle grows clockwise.
    return std::atan2(screen.y - c.y, screen.x - c.x) * Mathf::Rad2Deg;
}

void RigSteeringWheel::OnPointerDown(const PointerEventData& e) {
    // The first finger keeps the wheel; a second press must not replace the pointer id or the
    // starting angle.
    if (held_) return;
    held_ = true;
    pointerId_ = e.pointerId;
    lastPointer_ = PointerAngle(e.position);
}

void RigSteeringWheel::OnPointerUp(const PointerEventData& e) {
    if (held_ && e.pointerId == pointerId_) held_ = false;
}

void RigSteeringWheel::OnBeginDrag(const PointerEventData& e) { Follow(e.position); }
void RigSteeringWheel::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Follow(e.position);
}

void RigSteeringWheel::Follow(Vec2 screen) {
    if (!held_) return;
    float a = PointerAngle(screen);
    // DeltaAngle takes the short way round, so a finger passing from 170 to -170 degrees adds 20
    // instead of taking away 340.
    angle_ = Mathf::Clamp(angle_ + Mathf::DeltaAngle(lastPointer_, a), -maxSteeringAngle, maxSteeringAngle);
    // Stored even when the wheel is at its stop, so turning the finger back moves the wheel at
    // once.
    lastPointer_ = a;
}

void RigSteeringWheel::Update() {
    // Unscaled time lets the wheel return even while game time is slowed or stopped. With the
    // defaults, a full 270 degrees takes half a second.
    if (!held_) angle_ = Mathf::MoveTowards(angle_, 0.0f, resetSpeed * Time::unscaledDeltaTime);
    // A positive z turns counter-clockwise on screen.
    if (RectTransform* rt = wheel.get()) rt->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -angle_));
}

// No release may arrive while hidden, so the hold and the angle are dropped here.
void RigSteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0.0f;
}

}  // namespace haulage

#pragma once
// The on-screen steering wheel: dragged round by a finger, it turns up to
// `maxSteeringAngle` either way and springs back to centre when let go. Turning it
// clockwise steers right.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace haulage {

class RectTransform;

class RigSteeringWheel : public Component, public IPointerHandler {
public:
    float maxSteeringAngle = 270.0f;  // degrees of wheel either way
    float resetSpeed = 540.0f;        // degrees per second back to centre
    Ref<RectTransform> wheel;         // the picture that turns; its own when empty

    // -1 full left .. +1 full right.
    float steerInput() const { return maxSteeringAngle > 0.0f ? angle_ / maxSteeringAngle : 0.0f; }
    float angle() const { return angle_; }
    bool held() const { return held_; }

    unsigned HandledPointerEvents() const override { return Press | Drag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float PointerAngle(Vec2 screen) const;
    void Follow(Vec2 screen);
    float angle_ = 0.0f;
    float lastPointer_ = 0.0f;
    bool held_ = false;
    int pointerId_ = 0;
};

}  // namespace haulage

#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider
// (along the fill's parent when there is a fill, else along the slider itself). The fill
// and the handle follow the value through their anchors.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace haulage {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    unsigned HandledPointerEvents() const override { return Press | Click | Drag; }
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;

protected:
    void Pressed(const PointerEventData& e) override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace haulage

#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when no
// viewport is set), which clips what lies outside. The content never leaves a gap: when
// it is larger than the viewport its edges stay outside the viewport's, when smaller it
// sits at the top-left. After a release it glides on and slows down (inertia).
// normalizedPosition: (0,0) bottom-left end, (1,1) top-right end.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace haulage {

class ScrollRect : public UIBehaviour, public IPointerHandler {
public:
    Kind uiKind() const override { return Kind::ScrollRect; }
    bool ClipsChildren() const override { return enabled() && !viewport; }
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 40.0f;  // canvas units per mouse-wheel notch
    UIEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vec2(0.0f); }

    unsigned HandledPointerEvents() const override { return Drag | Scroll; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void Awake() override { OnDisable(); }
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view;     // viewport, in its own units
        Rect content;  // content's bounding box in the viewport's units
        bool ok = false;
    };
    Bounds Measure() const;
    // Moves the content by a distance given in the viewport's units.
    void MoveInView(Vec2 delta);
    // Distance (viewport units) that brings the content back within bounds.
    Vec2 ClampOffset(const Bounds& b) const;
    void Clamp();
    void NotifyIfMoved();

    bool dragging_ = false;
    Vec2 velocity_{0.0f};  // viewport units per second
    Vec2 lastNormalized_{-1.0f};
};

}  // namespace haulage

#pragma once
// Implemented by components that take pointer events. The event system finds the
// handler by walking up from the top-most raycast target under the pointer: the first
// component that takes presses (or clicks) gets press, release and click; the first that
// takes drags gets the drag, which takes the pointer away from the pressed widget when it
// is a different one (a scroll view dragged from one of its buttons: no click).
// Every press is answered by exactly one release.
#include "engine/ui/PointerEventData.h"

namespace haulage {

class IPointerHandler {
public:
    enum Events : unsigned { Press = 1u, Click = 2u, Drag = 4u, Scroll = 8u };

    virtual ~IPointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

}  // namespace haulage

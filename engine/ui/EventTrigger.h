#pragma once
// Pointer events of any object as listener lists (a touch area that turns drags into
// camera orbiting, an image used as a pedal). Needs a raycast target on the object or
// below it.
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace haulage {

class EventTrigger : public UIBehaviour, public IPointerHandler {
public:
    Kind uiKind() const override { return Kind::EventTrigger; }
    UIEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick;
    UIEvent<const PointerEventData&> onBeginDrag, onDrag, onEndDrag;
    bool takesDrags = true;

    unsigned HandledPointerEvents() const override { return Press | Click | (takesDrags ? unsigned(Drag) : 0u); }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace haulage

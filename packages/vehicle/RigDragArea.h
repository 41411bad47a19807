#pragma once
// A touch area (usually the free part of the screen behind the controls) whose drags
// orbit the player's follow camera.
#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace haulage {

class RigDragArea : public Component, public IPointerHandler {
public:
    unsigned HandledPointerEvents() const override { return Drag; }
    void OnDrag(const PointerEventData& e) override;
};

}  // namespace haulage

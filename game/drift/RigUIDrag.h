#pragma once
// The screen area whose finger drags turn the camera: in the drift race the third-person
// race camera (MyCameraRotation), elsewhere the vehicle package's follow camera.
#include "engine/core/Core.h"
#include "engine/ui/IPointerHandler.h"

namespace haulage {

class MyCameraRotation;

class RigUIDrag : public Component, public IPointerHandler {
public:
    RigUIDrag() = default;
    RigUIDrag(const RigUIDrag&) = default;

    bool isPressing = false;
    Ref<MyCameraRotation> myCamRotation;
    bool isDriftMode = false;

    unsigned HandledPointerEvents() const override { return Drag; }
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Start() override;
};

}  // namespace haulage

/*
 * Start picks the receiver once from the selected menu mode, and every drag event then goes whole
 * to that camera. In drift mode a missing MyCameraRotation drops the drag instead of falling back
 * to the rig camera.
 */
#include "game/drift/RigUIDrag.h"

#include "game/drift/MyCameraRotation.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigRegistry.h"

namespace haulage {

void RigUIDrag::Start() {
    if (MainMenuHandler::selectedMode == LevelProgress::Drift) {
        isDriftMode = true;
        myCamRotation = Scene::FindObjectOfType<MyCameraRotation>();
    }
}

void RigUIDrag::OnDrag(const PointerEventData& e) {
    isPressing = true;
    if (isDriftMode) {
        if (MyCameraRotation* cam = myCamRotation.get()) cam->OnDrag(e);
        return;
    }
    if (RigCamera* cam = RigRegistry::activePlayerCamera()) cam->OnDrag(e);
}

void RigUIDrag::OnEndDrag(const PointerEventData&) { isPressing = false; }

}  // namespace haulage

/*
 * Forwards drags on its area to the registered player camera, and drops them without one.
 */
#include "packages/vehicle/RigDragArea.h"

#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigRegistry.h"

namespace haulage {

void RigDragArea::OnDrag(const PointerEventData& e) {
    if (RigCamera* cam = RigRegistry::activePlayerCamera()) cam->OnDrag(e);
}

}  // namespace haulage

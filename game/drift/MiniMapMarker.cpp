/*
 * Rewrites the mark's world pose after the Update pass, cancelling the height, pitch and roll
 * inherited from its parent.
 */
#include "game/drift/MiniMapMarker.h"

namespace haulage {

void MiniMapMarker::LateUpdate() {
    Transform* parent = transform().parent();
    if (!parent) return;
    const Vec3 at = parent->position();
    transform().SetPositionAndRotation(Vec3(at.x, planeHeight + 1.0f, at.z), Euler(0.0f, parent->eulerAngles().y, 0.0f));
}

}  // namespace haulage

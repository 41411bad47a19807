/*
 * Registers the truck with AIControl in Awake, skipping that when there is none, and puts the
 * trail material back to white in Start.
 */
#include "game/drift/PlayerDriftTruck.h"

#include "game/drift/AIControl.h"

namespace haulage {

void PlayerDriftTruck::Awake() {
    if (AIControl* ai = AIControl::manage) ai->PlayerCarAssigning(&gameObject());
}

void PlayerDriftTruck::Start() { ChangeTrailColor(1); }

void PlayerDriftTruck::ChangeTrailColor(int index) {
    Material* m = trailMat.get();
    if (!m) return;
    m->SetColor("_TintColor", index == 1 ? Vec4(1.0f) : Vec4(1.0f, 0.85f, 0.05f, 1.0f));
}

}  // namespace haulage

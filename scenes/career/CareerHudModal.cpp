/*
 * Covers the shared HUD group on enable and, keeping no counter, searches the scene on disable to
 * learn whether the last panel over it has gone.
 */
#include "scenes/career/CareerHudModal.h"

#include "engine/ui/CanvasGroup.h"

namespace haulage {

void CareerHudModal::OnEnable() {
    if (!covered) return;
    covered->blocksRaycasts = false;
    covered->alpha = coveredAlpha;
}

void CareerHudModal::OnDisable() {
    if (!covered) return;
    // Another panel over the same HUD keeps it covered.
    for (CareerHudModal* other : Scene::FindObjectsOfType<CareerHudModal>())
        if (other != this && other->covered.get() == covered.get() && other->isActiveAndEnabled()) return;
    // Fixed values: whatever the group held before OnEnable is not brought back.
    covered->blocksRaycasts = true;
    covered->alpha = 1.0f;
}

}  // namespace haulage

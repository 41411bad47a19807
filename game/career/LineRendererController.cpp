/*
 * Copies transform positions into a LineRenderer every frame, once SetUpLine has stored them and
 * sized the line to match.
 */
#include "game/career/LineRendererController.h"

#include "engine/render/LineRenderer.h"

namespace haulage {

void LineRendererController::Awake() { lr = GetComponent<LineRenderer>(); }

void LineRendererController::SetUpLine(std::vector<Ref<Transform>> linePoints) {
    points = std::move(linePoints);
    if (lr) lr->SetPositionCount(static_cast<int>(points.size()));
}

void LineRendererController::Update() {
    if (!lr) return;
    // An unset point is skipped without shifting the indices of the others.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i]) lr->SetPosition(static_cast<int>(i), points[i]->position());
}

}  // namespace haulage

/*
 * Takes one scale for both axes from the tighter direction, so the box keeps its proportions.
 */
#include "game/frontend/FitInsideParent.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace haulage {

float FitInsideParent::Fit() {
    auto* self = GetComponent<RectTransform>();
    Transform* parent = transform().parent();
    RectTransform* outer = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!self || !outer) return 1.0f;
    const Rect room = outer->rect();
    const Vec2 size = self->rect().size();
    if (size.x <= 0.0f || size.y <= 0.0f || room.width <= 0.0f || room.height <= 0.0f) return 1.0f;
    // A 1000 by 500 box in an 800 by 600 room with margin 24 gets min(0.752, 1.104) = 0.752. The
    // upper limit of 1 prevents enlarging.
    const float s = std::clamp(std::min((room.width - 2.0f * margin) / size.x, (room.height - 2.0f * margin) / size.y),
                               0.1f, 1.0f);
    if (transform().localScale().x != s) transform().SetLocalScale(Vec3(s, s, 1.0f));
    return s;
}

}  // namespace haulage

/*
 * Awake fills in a missing needle and map, looking on its own object before searching the scene
 * for the map. LateUpdate then turns the flat direction to the target into a screen angle, keeping
 * the last angle when an end is missing.
 */
#include "packages/minimap/MinimapCompass.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "packages/minimap/MinimapMap.h"

#include <cmath>

namespace haulage {

void MinimapCompass::Awake() {
    if (!needle) needle = GetComponent<RectTransform>();
    if (!map) map = GetComponent<MinimapMap>();
    if (!map) map = Scene::FindObjectOfType<MinimapMap>(true);
}

void MinimapCompass::LateUpdate() {
    const Transform* to = target.get();
    const MinimapMap* m = map.get();
    const Transform* f = from ? from.get() : (m ? m->target.get() : nullptr);
    if (!to || !f) return;
    Vec3 d = to->position() - f->position();
    // With the target straight above or below there is no direction to show.
    if (std::fabs(d.x) + std::fabs(d.z) < 1e-4f) return;
    // A target due east gives 90; on an unturned map the needle then gets -90 and points right.
    float bearing = std::atan2(d.x, d.z) * Mathf::Rad2Deg;  // clockwise from north
    // On screen counter-clockwise is positive; the turned map adds its own turn.
    angle_ = Mathf::DeltaAngle(0.0f, (m ? m->MapAngle() : 0.0f) - bearing);
    if (RectTransform* n = needle.get()) n->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, angle_));
}

}  // namespace haulage

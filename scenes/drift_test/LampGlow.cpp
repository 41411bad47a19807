#include "scenes/drift_test/LampGlow.h"

#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"

namespace haulage {

void LampGlow::Awake() {
    // Every truck's lamps glow on their own, so each lens gets its own material.
    if (auto* r = GetComponent<MeshRenderer>())
        if (Material* shared = r->material()) {
            Material* own = Assets::Create<Material>(*shared);
            r->SetMaterial(own);
            lens_ = own;
        }
}

void LampGlow::LateUpdate() {
    Material* m = lens_.get();
    const Light* l = light.get();
    if (!m) return;
    const float k = (l && l->enabled()) ? Mathf::Clamp01(l->intensity / fullIntensity) : 0.0f;
    m->SetColor(offColor + (onColor - offColor) * k);
}

}  // namespace haulage

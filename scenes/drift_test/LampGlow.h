#pragma once
// A lamp lens that glows with its light: the lens colour follows the light's intensity
// (brake and reversing lights of the drift truck).
#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace haulage {

class LampGlow : public Component {
public:
    LampGlow() = default;
    LampGlow(const LampGlow&) = default;

    Ref<Light> light;
    Vec4 offColor{0.25f, 0.03f, 0.03f, 1.0f};
    Vec4 onColor{1.0f, 0.12f, 0.06f, 1.0f};
    float fullIntensity = 8.0f;

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Material> lens_;  // this lamp's own copy of the lens material
};

}  // namespace haulage

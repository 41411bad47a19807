#pragma once
// A directional light (the sun): it shines along its transform's +Z.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace haulage {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    LightType type = LightType::Directional;
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 1: shadowed parts get ambient light only

    Vec3 direction() const;  // where the light travels (world)

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& All();
    // RenderSettings::sun when it is enabled, else the brightest enabled light; may be null.
    static Light* Sun();
};

}  // namespace haulage

#pragma once
// The look of the whole scene: sky, distance fog, ambient light and the sun. Scene
// builders set these (they stay as set until someone changes them; call Reset() for
// the defaults).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace haulage {

class Material;
class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Vec4 fogColor{0.72f, 0.80f, 0.88f, 1.0f};
    static inline float fogDensity = 0.01f;          // exponential modes
    static inline float fogStartDistance = 40.0f;    // linear mode
    static inline float fogEndDistance = 400.0f;
    // Hemisphere ambient: surfaces facing up get the sky colour, facing down the ground colour.
    static inline Vec4 ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
    static inline Vec4 ambientGroundColor{0.30f, 0.27f, 0.22f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    // A Skybox-kind material replaces the gradient below (a storm sky, say).
    static inline Ref<Material> skybox;
    static inline Vec4 skyTopColor{0.22f, 0.45f, 0.80f, 1.0f};
    static inline Vec4 skyHorizonColor{0.72f, 0.82f, 0.92f, 1.0f};
    static inline Vec4 skyBottomColor{0.45f, 0.47f, 0.45f, 1.0f};
    static inline float sunSize = 0.04f;  // 0: no sun disc
    // The light that casts shadows; when unset, the brightest enabled directional light.
    static inline Ref<Light> sun;
    static inline float shadowDistance = 90.0f;  // metres from the camera that get shadows
    static inline int shadowResolution = 0;  // texels a side; 0: 2048 on a GPU, 1024 in software

    static void Reset();
};

}  // namespace haulage

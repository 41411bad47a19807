/*
 * Puts the scene-wide look back to its defaults by assigning the static settings one by one.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace haulage {

// The values repeat the initialisers in the header, so a default changed in one place has to be
// changed in the other too.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.72f, 0.80f, 0.88f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 40.0f;
    fogEndDistance = 400.0f;
    ambientSkyColor = {0.55f, 0.62f, 0.72f, 1.0f};
    ambientGroundColor = {0.30f, 0.27f, 0.22f, 1.0f};
    ambientIntensity = 1.0f;
    skybox = nullptr;
    skyTopColor = {0.22f, 0.45f, 0.80f, 1.0f};
    skyHorizonColor = {0.72f, 0.82f, 0.92f, 1.0f};
    skyBottomColor = {0.45f, 0.47f, 0.45f, 1.0f};
    sunSize = 0.04f;
    sun = nullptr;
    shadowDistance = 90.0f;
    shadowResolution = 0;
}

}  // namespace haulage

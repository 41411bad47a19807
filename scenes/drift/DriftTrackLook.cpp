/*
 * Keeps the colour, fog and sun presets of a track's time of day and brings them into the
 * renderer. Configure fills a component's fields and the sun light it is given, but touches no
 * global setting; Apply copies the fields into RenderSettings, and OnEnable calls Apply. Configure
 * does not set the component's own sun reference, so that has to be assigned separately before
 * Apply hands it on.
 */
#include "scenes/drift/DriftTrackLook.h"

#include "engine/render/RenderSettings.h"

namespace haulage {

// A lighting value without a case changes only the shadow mode and leaves the rest of the sun and
// the look as they were.
void DriftTrackLook::Configure(DriftTrackLook& k, DriftLighting lighting, Light& sun) {
    sun.shadows = LightShadows::Soft;
    switch (lighting) {
        case DriftLighting::Day:
            sun.transform().SetRotation(Euler(52.0f, -35.0f, 0.0f));
            sun.color = Vec4(1.0f, 0.96f, 0.88f, 1.0f);
            sun.intensity = 1.15f;
            sun.shadowStrength = 0.7f;
            k.skyTop = Vec4(0.20f, 0.44f, 0.82f, 1.0f);
            k.skyHorizon = Vec4(0.74f, 0.84f, 0.95f, 1.0f);
            k.skyBottom = Vec4(0.50f, 0.52f, 0.50f, 1.0f);
            k.sunSize = 0.04f;
            k.ambientSky = Vec4(0.56f, 0.63f, 0.74f, 1.0f);
            k.ambientGround = Vec4(0.32f, 0.29f, 0.24f, 1.0f);
            // Kept close to skyHorizon, here and in the other presets, so that distant ground
            // fades into the sky without a visible edge.
            k.fogColor = Vec4(0.74f, 0.83f, 0.93f, 1.0f);
            k.fogStart = 260.0f;
            k.fogEnd = 950.0f;
            break;
        case DriftLighting::Dusk:
            sun.transform().SetRotation(Euler(14.0f, 115.0f, 0.0f));
            sun.color = Vec4(1.0f, 0.72f, 0.46f, 1.0f);
            sun.intensity = 1.05f;
            sun.shadowStrength = 0.65f;
            k.skyTop = Vec4(0.16f, 0.20f, 0.42f, 1.0f);
            k.skyHorizon = Vec4(0.98f, 0.60f, 0.36f, 1.0f);
            k.skyBottom = Vec4(0.35f, 0.28f, 0.28f, 1.0f);
            k.sunSize = 0.06f;
            k.ambientSky = Vec4(0.50f, 0.46f, 0.58f, 1.0f);
            k.ambientGround = Vec4(0.32f, 0.23f, 0.20f, 1.0f);
            k.fogColor = Vec4(0.86f, 0.58f, 0.46f, 1.0f);
            k.fogStart = 200.0f;
            k.fogEnd = 850.0f;
            break;
        case DriftLighting::Night:
            // Moonlight: weak and blue; the lamps light the road.
            sun.transform().SetRotation(Euler(48.0f, 160.0f, 0.0f));
            sun.color = Vec4(0.55f, 0.64f, 0.90f, 1.0f);
            sun.intensity = 0.32f;
            sun.shadowStrength = 0.5f;
            k.skyTop = Vec4(0.01f, 0.02f, 0.06f, 1.0f);
            k.skyHorizon = Vec4(0.08f, 0.10f, 0.20f, 1.0f);
            k.skyBottom = Vec4(0.03f, 0.03f, 0.05f, 1.0f);
            k.sunSize = 0.015f;
            k.ambientSky = Vec4(0.20f, 0.22f, 0.34f, 1.0f);
            k.ambientGround = Vec4(0.08f, 0.07f, 0.08f, 1.0f);
            k.fogColor = Vec4(0.06f, 0.08f, 0.15f, 1.0f);
            k.fogStart = 90.0f;
            k.fogEnd = 520.0f;
            break;
    }
}

void DriftTrackLook::Apply() const {
    // These settings are global: one left out here would carry over from whatever was applied
    // before, which is why the values shared by all looks are written too.
    RenderSettings::skybox = nullptr;
    RenderSettings::skyTopColor = skyTop;
    RenderSettings::skyHorizonColor = skyHorizon;
    RenderSettings::skyBottomColor = skyBottom;
    RenderSettings::sunSize = sunSize;
    RenderSettings::ambientSkyColor = ambientSky;
    RenderSettings::ambientGroundColor = ambientGround;
    RenderSettings::ambientIntensity = 1.0f;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStart;
    RenderSettings::fogEndDistance = fogEnd;
    RenderSettings::shadowDistance = 90.0f;
    RenderSettings::sun = sun;
}

// Fields changed after this has run need another call to Apply to show.
void DriftTrackLook::OnEnable() { Apply(); }

}  // namespace haulage

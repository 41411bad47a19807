#pragma once
// The sky, sun, ambient light and fog of a drift track's time of day. It sits on the
// track's root and applies its look whenever the root is shown, so that the race scene,
// which holds every track and shows one, always has the shown track's light.
#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "scenes/drift/DriftTrack.h"

namespace haulage {

class DriftTrackLook : public Component {
public:
    DriftTrackLook() = default;
    DriftTrackLook(const DriftTrackLook&) = default;

    Ref<Light> sun;
    Vec4 skyTop{0.22f, 0.45f, 0.80f, 1.0f};
    Vec4 skyHorizon{0.72f, 0.82f, 0.92f, 1.0f};
    Vec4 skyBottom{0.45f, 0.47f, 0.45f, 1.0f};
    float sunSize = 0.04f;
    Vec4 ambientSky{0.55f, 0.62f, 0.72f, 1.0f};
    Vec4 ambientGround{0.30f, 0.27f, 0.22f, 1.0f};
    Vec4 fogColor{0.72f, 0.80f, 0.88f, 1.0f};
    float fogStart = 250.0f, fogEnd = 900.0f;

    // The look of a time of day, with its sun's direction, colour and strength set on `sun`.
    static void Configure(DriftTrackLook& look, DriftLighting lighting, Light& sun);
    void Apply() const;
    void OnEnable() override;
};

}  // namespace haulage

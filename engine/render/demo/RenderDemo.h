#pragma once
// A showcase of the renderer: grass ground, a curving road with lane marks and dirt
// shoulders, a lorry with exhaust smoke and a guide line, woods, rocks, sheds, sky, fog,
// the sun's shadows and a top-camera minimap, under a driving HUD made of the user
// interface's widgets (speed text, radial gauges, pedal and horn buttons, the minimap
// picture). Call Build inside a scene builder; the HUD needs the UI installed
// (UISystem::Install) before the renderer.
#include "engine/core/Math.h"

namespace haulage {

class Camera;
class GameObject;
class RenderTexture;

struct RenderDemo {
    GameObject* truck = nullptr;
    Camera* camera = nullptr;
    Camera* mapCamera = nullptr;
    RenderTexture* minimap = nullptr;
    GameObject* hud = nullptr;  // the HUD canvas (null without one)

    static RenderDemo Build(bool withHud = true);
    // The HUD alone, showing `minimap` (named objects: "speedText", "speedGauge",
    // "fuelFill", "HornBtnPress", "GasBtn", "BrakeBtn", "PauseBtnPress", "minimapImage").
    static GameObject* BuildHud(RenderTexture* minimap);
    static constexpr Vec4 kHornColor{0.15f, 0.75f, 0.25f, 1.0f};
};

}  // namespace haulage

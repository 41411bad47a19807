#pragma once
// A showcase of the renderer: grass ground, a curving road with lane marks and dirt
// shoulders, a lorry with exhaust smoke and a guide line, woods, rocks, sheds, sky, fog,
// the sun's shadows and a top-camera minimap. Call it inside a scene builder. Besides
// the 3D view it draws a few plain overlay rectangles (a stand-in HUD whose places the
// image test knows) until the UI puts a real one on.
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
    bool hud = true;

    static RenderDemo Build(bool withHud = true);

    // Rectangles of the stand-in HUD for a screen of the given size (x, y, w, h in
    // pixels from the top-left) and their colours.
    static Vec4 ButtonRect(int screenW, int screenH);
    static Vec4 PanelRect(int screenW, int screenH);
    static Vec4 MinimapRect(int screenW, int screenH);
    static constexpr Vec4 kButtonColor{0.15f, 0.75f, 0.25f, 1.0f};
    static constexpr Vec4 kPanelColor{0.05f, 0.07f, 0.10f, 0.6f};
};

}  // namespace haulage

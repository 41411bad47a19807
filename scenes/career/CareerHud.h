#pragma once
// The career HUD: the driving HUD on the vehicle package's canvas (on-screen controls and
// dashboard, the game's own buttons, minimap, level, clock and coins, the tutorial's hands),
// the mission panels (objective, pop-up notice, fade, respawn, coin offer, tanker filling,
// filling station) and the results (level complete with its statistics, level failed, pause).
// BuildCareerHud makes all of it in the scene being built and fills the HUD, panel and sound
// fields of the career controller and the HUD handler; every button is bound to the
// operation it calls and named after it, every field's object after the field.
//
// Layout: canvas units at 1920x1080, anchored to the screen's corners and edges inside the
// safe area, so that 16:9 and 20:9 phones (966 units tall) keep every button in reach and
// apart. Only buttons (and the package's steering wheel and camera drag area) take touches.
#include "packages/vehicle/VehicleTemplates.h"

namespace haulage {

class Camera;
class Canvas;
class CanvasGroup;
class GameManager;
class GameObject;
class GameplayUIHandler;
class GearSprite;
class Level1Tutorial;
class MinimapCompass;
class MinimapMap;
class RectTransform;

struct CareerHudParts {
    // The driving HUD (gm.rig_Canvas, hidden during cutscenes) over the vehicle package's
    // controls; the panels above it; the fade above everything.
    Canvas* rigCanvas = nullptr;
    Canvas* panelCanvas = nullptr;
    Canvas* fadeCanvas = nullptr;
    VehicleTemplates::HudParts rig;     // the package's controls and dashboard
    CanvasGroup* rigGroup = nullptr;    // locks the driving HUD under a results or pause panel
    GameObject* simulatorUI = nullptr;  // the game's own driving buttons
    // The minimap window: the scene gives it its picture (mapImage) or its camera.
    MinimapMap* minimap = nullptr;
    MinimapCompass* compass = nullptr;
    RectTransform* minimapWindow = nullptr;
    Camera* mapCamera = nullptr;  // the live view shown until then
    GearSprite* gearSprite = nullptr;
    // The first City level's tutorial: its hands and the controls they point at.
    GameObject* gasHand = nullptr;
    GameObject* steeringHand = nullptr;
    GameObject* gearHand = nullptr;
    GameObject* gasBtn = nullptr;
    GameObject* brakeBtn = nullptr;
    GameObject* leftArrow = nullptr;
    GameObject* rightArrow = nullptr;
    GameObject* gearBtn = nullptr;

    // Gives a tutorial (on a level point of the scene) the HUD objects it works on.
    void FillTutorial(Level1Tutorial& tutorial) const;
};

CareerHudParts BuildCareerHud(GameManager& gm, GameplayUIHandler& hud);

}  // namespace haulage

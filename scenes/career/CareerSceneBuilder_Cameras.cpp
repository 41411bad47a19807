// The cameras of the career scene: the follow camera that drives the view (its camera
// object is the start view, allCameras[0]), with the rain and snow screen effects on its
// pivot, both off until a weather zone turns one on.
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/career/GameManager.h"
#include "packages/imagefx/RainEffect.h"
#include "packages/imagefx/SnowEffect.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerSceneBuilder.h"

namespace haulage::career_detail {

void BuildCameras(GameManager& gm) {
    VehicleTemplates::CameraParts cam = VehicleTemplates::FollowCamera();
    cam.root->name = "rig_Camera";
    cam.rigCamera->TPSDistance = 12.0f;
    cam.rigCamera->TPSHeight = 4.0f;
    cam.rigCamera->TPSLookHeight = 2.0f;
    cam.camera->farClipPlane = 1400.0f;
    gm.rig_Camera = cam.root;
    gm.rig_Cam = cam.rigCamera;
    gm.rig_PivotCamTransform = cam.pivot;
    GameObject& pivot = cam.pivot->gameObject();
    pivot.AddComponent<RainEffect>()->SetEnabled(false);
    pivot.AddComponent<SnowEffect>()->SetEnabled(false);
    cam.camera->gameObject().name = "Start Camera";
    gm.allCameras = {&cam.camera->gameObject()};
}

}  // namespace haulage::career_detail

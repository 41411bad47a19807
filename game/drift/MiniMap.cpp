/*
 * Copies only x, z and yaw from the current vehicle each frame, so hills and body roll leave the
 * map level; without a vehicle the camera stays put.
 */
#include "game/drift/MiniMap.h"

#include "game/drift/AIControl.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

void MiniMap::Update() {
    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    Transform* cam = miniMapCamera.get();
    if (!car || !cam) return;
    const Vec3 at = car->transform().position();
    const float plane = mapPlane ? mapPlane->position().y : 0.0f;
    cam->SetPositionAndRotation(Vec3(at.x, plane + 25.0f, at.z), Euler(90.0f, car->transform().eulerAngles().y, 0.0f));
}

}  // namespace haulage

/*
 * Turns the truck's contacts into calls on the parking manager, the top camera and the bridge,
 * telling them apart by tag. One-time events are used up by retagging or hiding the object
 * touched, while obstacle volumes are counted in and out.
 */
#include "game/parking/ParkingHandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/parking/ParkingCar.h"
#include "game/parking/ParkingLevel6.h"
#include "game/parking/ParkingManager.h"

namespace haulage {

void ParkingHandler::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(hurdleTag)) return;
    // Retagged before anything else, so another of the truck's colliders touching the same
    // obstacle costs no second hit.
    other->tag = untagged;
    ParkingManager* manager = ParkingManager::instance.get();
    if (!manager) return;
    manager->CarHitWithCollider();
    manager->HitLogoAppear(other);
}

void ParkingHandler::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    if (volume.CompareTag(parkCompleteTag)) {
        volume.tag = untagged;
        if (ParkingManager* manager = ParkingManager::instance.get()) manager->LevelCompleteParking();
    } else if (volume.CompareTag(hurdleTag)) {
        // Only the step from 0 to 1 shows the camera: enter, enter, exit counts 1, 2, 1 and leaves
        // it up.
        if (hurdleVolumes_++ == 0) ShowTopCamera(true);
    } else if (volume.CompareTag(bridgeOffTag)) {
        volume.SetActive(false);
        if (ParkingLevel6* bridge = Scene::FindObjectOfType<ParkingLevel6>()) bridge->AllEnable();
    }
}

void ParkingHandler::OnTriggerExit(Collider& other) {
    // The zero test ignores an exit arriving after OnDisable's reset; at -1 the next entry would
    // not show the camera.
    if (!other.gameObject().CompareTag(hurdleTag) || hurdleVolumes_ == 0) return;
    if (--hurdleVolumes_ == 0) ShowTopCamera(false);
}

void ParkingHandler::OnDisable() {
    // A hidden truck hears no exits: start counting afresh when it is shown again.
    hurdleVolumes_ = 0;
}

void ParkingHandler::ShowTopCamera(bool shown) {
    if (ParkingCar* car = GetComponent<ParkingCar>())
        if (GameObject* cam = car->topCam.get()) cam->SetActive(shown);
    if (ParkingManager* manager = ParkingManager::instance.get())
        if (GameObject* picture = manager->renderCamImage.get()) picture->SetActive(shown);
}

}  // namespace haulage

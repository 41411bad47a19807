// Coupling the level trailer to the truck and uncoupling it: the joint, the hierarchy,
// the trailer's wheels and trailer component, the follow camera, and the uncouple button.
#include "game/career/GameManager.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/career/GearSprite.h"
#include "game/career/PlayerTruck.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

namespace {

constexpr float kUncoupledDistance = 12.0f;
constexpr float kUncoupledHeight = 4.0f;

// The trailer's wheels (the direct children of "Wheel Colliders") and its trailer
// component run only while it is coupled.
void SetTrailerRunning(GameObject* trailer, bool on) {
    if (Transform* wheels = trailer->transform().Find("Wheel Colliders"))
        for (int i = 0; i < wheels->childCount(); ++i)
            if (auto* w = wheels->GetChild(i)->GetComponent<RigTrailerWheel>()) w->SetEnabled(on);
    if (auto* t = trailer->GetComponent<RigTrailer>()) t->SetEnabled(on);
}

}  // namespace

void GameManager::TrailerPositionSet() {
    GameObject* trailer = LevelTrailer();
    // A kinematic pass settles both bodies where they stand before the joint takes hold.
    SetKinematic(currentTruck, true);
    SetKinematic(trailer, true);
    SetKinematic(trailer, false);
    SetKinematic(currentTruck, false);
}

void GameManager::AttachTrailer(float trailer_Distance, float trailer_Height, GameObject* targett) {
    if (hasTrailerAttached) return;
    GameObject* trailer = LevelTrailer();
    if (!trailer || !currentTruck) {
        Log::Error("GameManager: coupling without a level trailer or a truck");
        return;
    }
    TrailerPositionSet();
    if (auto* joint = trailer->GetComponent<ConfigurableJoint>())
        joint->connectedBody = currentTruck->GetComponent<Rigidbody>();
    else
        Log::Error("GameManager: trailer '{}' has no joint", trailer->name);
    trailer->transform().SetParent(&currentTruck->transform());
    SetTrailerRunning(trailer, true);
    SetKinematic(trailer, false);
    SetFollowCamera(trailer_Distance, trailer_Height);
    // The advance runs the new point's script step itself; running it a second time here
    // would type its objective twice.
    LevelPointIncrementer();
    // The truck's coupling point never fires a coupling trigger again in this level.
    if (targett) targett->tag = "Untagged";
    if (VehicleRig* rig = RigRegistry::activePlayerVehicle()) rig->ShiftUp();
    if (gearSpriteScript) gearSpriteScript->ChangeGearSprite(1);
    if (auto* pt = currentTruck->GetComponent<PlayerTruck>())
        if (pt->reverse_Cam_Parent && pt->reverse_Cam_Parent->activeSelf()) DisablingReverseCam();
    hasTrailerAttached = true;
}

void GameManager::DetachTrailer() {
    GameObject* trailer = LevelTrailer();
    if (!trailer) return;
    if (auto* joint = trailer->GetComponent<ConfigurableJoint>()) joint->connectedBody = nullptr;
    trailer->transform().SetParent(nullptr);
    SetTrailerRunning(trailer, false);
    // The body stays dynamic: with its wheels off it settles on its landing gear.
    SetFollowCamera(kUncoupledDistance, kUncoupledHeight);
    hasTrailerAttached = false;
}

void GameManager::DeattachTrailerBtn() {
    SetKinematic(currentTruck, false);
    if (detachTrailerUIBtn) detachTrailerUIBtn->SetActive(false);
    DetachTrailer();
    PannelNotification("Trailer Removed Successfully");
    if (simulatorUI) simulatorUI->SetActive(true);
    SetDashboard(static_cast<int>(DashboardDisplay::Full));
}

}  // namespace haulage

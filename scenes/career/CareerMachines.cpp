// The career's working machines, kept hidden as templates that the mission script copies
// where a level needs them: the mobile crane (its body, boom, hook and hydraulics hum) and
// the forklift (its carriage and forks). Also the physics layer of a forklift carrying a
// cage: it passes through the loads still waiting, so it cannot pick a second one up.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/cargo/CraneController.h"
#include "game/cargo/ForkLifterController.h"
#include "game/career/GameManager.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

namespace haulage::career_detail {

namespace {

constexpr float kCraneTurnRate = 12.0f;   // degrees per second, body and boom
constexpr float kCraneResetRate = 24.0f;  // the body swinging back while the crane drives
constexpr float kForkRate = 1.0f;         // metres per second

}  // namespace

GameObject* MakeCraneTemplate(Transform* parent) {
    VehicleTemplates::CraneParts c = VehicleTemplates::MobileCrane();
    c.root->name = "craneTemplate";
    c.root->transform().SetParent(parent, false);
    auto* crane = c.root->AddComponent<CraneController>();
    crane->craneMainBody = &c.mainBody->gameObject();
    crane->craneNeck1 = &c.neck->gameObject();
    crane->lineRend_StartPoint = c.hook;  // the guide line runs from the hook to its target
    crane->moveSpeed = kCraneTurnRate;
    crane->resetSpeed = kCraneResetRate;
    auto* hum = c.mainBody->gameObject().AddComponent<AudioSource>();
    hum->clip = CachedClip("EngineLoop(High)", [] { return ClipFactory::EngineLoop(EngineSound::High); });
    hum->loop = true;
    hum->playOnAwake = false;
    hum->pitch = 1.6f;
    hum->volume = 0.5f;
    crane->craneMovementSound = hum;
    c.root->SetActive(false);
    return c.root;
}

GameObject* MakeForkliftTemplate(Transform* parent) {
    VehicleTemplates::ForkliftParts f = VehicleTemplates::Forklift();
    f.root->name = "forkLifterTemplate";
    f.root->transform().SetParent(parent, false);
    auto* lifter = f.root->AddComponent<ForkLifterController>();
    lifter->frontHood_Lifter = &f.lifter->gameObject();
    lifter->loaded_Car_Point = f.loadPoint;
    lifter->forkBody = &f.forkBody->gameObject();
    lifter->forkFront = &f.forkFront->gameObject();
    lifter->moveSpeed = kForkRate;
    f.root->SetActive(false);
    return f.root;
}

void BuildWorkMachines(GameManager& gm) {
    GameObject* holder = GameObject::Create("Work Machines");
    // Out of the way; copies are placed where the script needs them.
    holder->transform().SetPosition(Vec3(0.0f, 0.0f, -1500.0f));
    gm.craneTemplate = MakeCraneTemplate(&holder->transform());
    gm.forkLifterTemplate = MakeForkliftTemplate(&holder->transform());
    Physics::IgnoreLayerCollision(ForkLifterController::kCarryingLayer, kWaitingLoadLayer);
}

}  // namespace haulage::career_detail

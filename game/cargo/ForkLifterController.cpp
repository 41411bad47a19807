/*
 * Runs the forklift's carriage and what its trigger contacts do. Start ties the two lift buttons
 * to flags that Update turns into movement, while OnTriggerEnter goes by the touched object's tag,
 * either hanging a load under loaded_Car_Point or moving it into a slot. Cars and cages are
 * remembered in loadedCar and poles in loadedPoll, so each kind of set-down volume finds its own
 * load; wood is handed to WoodTrailer as a bundle and has no set-down here. A set-down also starts
 * the forks sinking, which Update finishes over later frames.
 */
#include "game/cargo/ForkLifterController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/cargo/AnimalTrailer.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/GameManager.h"
#include "packages/traffic/TrafficManager.h"

namespace haulage {

namespace {

void Advance() {
    if (GameManager* gm = GameManager::instance) gm->LevelPointIncrementer();
}

void ArrowHint() {
    if (GameManager* gm = GameManager::instance) gm->ForkLifter_YellowArrowEnable();
}

}  // namespace

void ForkLifterController::Start() {
    totalLoadingObjects = 0;
    isFrontLifterAbove = false;
    LifterButtonListner();
    TrafficManager::SetPlayer(&transform());  // traffic slows and stops for the forklift too
}

void ForkLifterController::LifterButtonListner() {
    lifterBtns.clear();
    if (!lifterControllerBtns_Parent) {
        Log::Warn("ForkLifterController: no lift panel was given; the forks cannot be raised");
        return;
    }
    // Child 0 raises and child 1 lowers. A child without a Button still takes its entry, so the
    // order holds.
    for (Transform* child : lifterControllerBtns_Parent->children())
        lifterBtns.emplace_back(child->gameObject().GetComponent<Button>());
    if (lifterBtns.size() > 0 && lifterBtns[0]) {
        lifterBtns[0]->onPointerDown.AddListener(this, &ForkLifterController::OnLifter_UpBtnPress);
        lifterBtns[0]->onPointerUp.AddListener(this, &ForkLifterController::OnLifter_UpBtnRelease);
    }
    if (lifterBtns.size() > 1 && lifterBtns[1]) {
        lifterBtns[1]->onPointerDown.AddListener(this, &ForkLifterController::OnLifter_DownBtnPress);
        lifterBtns[1]->onPointerUp.AddListener(this, &ForkLifterController::OnLifter_DownBtnRelease);
    }
}

// --- The forks ---------------------------------------------------------------------------------

float ForkLifterController::LifterHeight() const {
    return frontHood_Lifter ? frontHood_Lifter->transform().localPosition().y : 0.0f;
}

// The caller must have checked frontHood_Lifter. Clamping after the move lands exactly on a limit:
// from 2.49 a step of 0.02 gives 2.51, which is set to 2.5.
void ForkLifterController::MoveLifter(float dy) {
    Transform& t = frontHood_Lifter->transform();
    t.Translate(Vec3(0.0f, dy, 0.0f));  // along its own up axis
    Vec3 p = t.localPosition();
    p.y = Mathf::Clamp(p.y, kLowest, kHighest);
    t.SetLocalPosition(p);
}

void ForkLifterController::Update() { LifterUpDown(); }

void ForkLifterController::LifterUpDown() {
    if (!frontHood_Lifter) return;
    const float d = moveSpeed * Time::deltaTime;
    if (isUpBtnPress) MoveLifter(d);
    if (isDownBtnPress) MoveLifter(-d);
    // Sinking adds to the buttons: holding lower doubles the speed, and holding raise cancels it
    // out. From 2.5 m at 1 m/s it takes about 2.5 s, and the clamp to exactly kLowest is what lets
    // the test below end it.
    if (isFrontLifterAbove) {
        MoveLifter(-d);
        if (LifterHeight() <= kLowest) isFrontLifterAbove = false;
    }
}

// --- Loads --------------------------------------------------------------------------------------

void ForkLifterController::SetKinematic(bool on) {
    if (auto* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(on);
}

void ForkLifterController::ShowLiftPanel(bool on) {
    if (lifterControllerBtns_Parent) lifterControllerBtns_Parent->gameObject().SetActive(on);
}

void ForkLifterController::SetLayer(int layer) {
    gameObject().layer = layer;
    if (forkBody) forkBody->layer = layer;
    if (forkFront) forkFront->layer = layer;
}

void ForkLifterController::PickUp(GameObject& load) {
    // The forklift's own body is kinematic while the load changes parent, so forces do not move it
    // in between.
    SetKinematic(true);
    load.transform().SetParent(loaded_Car_Point.get());
    loadedCar = &load;
    load.tag = "Untagged";
    SetKinematic(false);
    Log::Info("forklift: picked up '{}'", load.name);
}

// On success this clears the caller's reference, so touching another slot volume with empty forks
// returns false and neither moves the level on nor lowers the forks.
bool ForkLifterController::SetDown(Ref<GameObject>& load, GameObject& trigger) {
    // Nothing on the forks: a slot's volume touched on the way is not a set-down.
    if (!load || !loaded_Car_Point || !load->transform().IsChildOf(*loaded_Car_Point)) return false;
    Transform* slot = trigger.transform().parent();
    if (!slot) return false;
    SetKinematic(true);
    load->transform().SetParent(slot);
    load->transform().SetLocalPosition(Vec3(0.0f));
    load->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    SetKinematic(false);
    trigger.SetActive(false);  // a slot takes one load
    Log::Info("forklift: set '{}' down on '{}'", load->name, slot->gameObject().name);
    load = nullptr;
    return true;
}

void ForkLifterController::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.CompareTag("LoadingCar")) {
        ++totalLoadingObjects;
        PickUp(o);
        // The count already includes this car, so the panel is shown for the first two cars and
        // not for the third.
        if (totalLoadingObjects <= 2) ShowLiftPanel(true);
        Transform& t = o.transform();
        // Centres the load on the carriage point but keeps the height it was picked up at.
        t.SetLocalPosition(Vec3(0.0f, t.localPosition().y, 0.0f));
        t.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));  // carried across the forks
        Advance();
        ArrowHint();
    } else if (o.CompareTag("LoadingCage")) {
        PickUp(o);
        ShowLiftPanel(true);
        SetLayer(kCarryingLayer);
        Transform& t = o.transform();
        t.SetLocalPosition(Vec3(0.0f, t.localPosition().y, 0.0f));
        t.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Advance();
        ArrowHint();
    } else if (o.CompareTag("LoadingAnimalCage")) {
        PickUp(o);
        ShowLiftPanel(true);
        if (auto* trailer = Scene::FindObjectOfType<AnimalTrailer>()) trailer->currentLoadedCage = &o;
        Advance();
        ArrowHint();
    } else if (o.CompareTag("LoadingWood")) {
        SetKinematic(true);
        ShowLiftPanel(true);
        // PickAllWoodPack moves the level on by itself, so calling Advance here too would count
        // the pick-up twice.
        if (auto* trailer = Scene::FindObjectOfType<WoodTrailer>()) trailer->PickAllWoodPack(loaded_Car_Point.get());
        SetKinematic(false);
        ArrowHint();
    } else if (o.CompareTag("LoadingPole")) {
        SetKinematic(true);
        ShowLiftPanel(true);
        o.transform().SetParent(loaded_Car_Point.get());
        loadedPoll = &o;
        if (auto* box = o.GetComponent<BoxCollider>()) box->SetEnabled(false);
        o.tag = "Untagged";
        Advance();
        SetKinematic(false);
        ArrowHint();
    } else if (o.CompareTag("LoadingPoint")) {
        if (!SetDown(loadedCar, o)) return;
        Advance();
        // Cages are held in loadedCar as well, so this counts cars and cages alike.
        ++currentCarLoaded;
        FrontLifterBoolValue();
        SetLayer(0);
        ShowLiftPanel(false);
    } else if (o.CompareTag("LoadingPointPole")) {
        if (!SetDown(loadedPoll, o)) return;
        Advance();
        FrontLifterBoolValue();
        if (GameManager* gm = GameManager::instance; gm && gm->lifterControllerBtns)
            gm->lifterControllerBtns->SetActive(false);
        SetLayer(0);
    }
}

}  // namespace haulage

/*
 * Works the mobile crane: held buttons turn the upper body or pitch the boom, trigger contacts
 * hang loads on the boom, and the drop methods set them free. The button handlers set flags that
 * Update reads each frame; craneHandle decides which pair of flags counts, and the point sequence
 * passes it from body to boom. A load counts as carried while it is a child of the boom: pick-up
 * makes that link, and the drops test it before cutting it.
 */
#include "game/cargo/CraneController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/GameManager.h"
#include "game/career/LineRendererController.h"
#include "packages/traffic/TrafficManager.h"

#include <cmath>

namespace haulage {

namespace {

// A rotation's quaternion with w >= 0, so that its components read the short way round.
Quat Canonical(Quat q) { return q.w < 0.0f ? -q : q; }

void Show(const Ref<Transform>& t, bool on) {
    if (t) t->gameObject().SetActive(on);
}

}  // namespace

void CraneController::Start() {
    cranePointIndex = 0;
    canResetBody = false;
    craneBtns.clear();
    if (craneControllerBtns) {
        // Buttons are bound by child order: left, right, up, down. A child without a Button still
        // takes an entry, so the ones after it keep their index.
        for (Transform* child : craneControllerBtns->transform().children())
            craneBtns.emplace_back(child->gameObject().GetComponent<Button>());
        using Handler = void (CraneController::*)();
        const Handler press[4] = {&CraneController::OnCrane_LeftBtnPress, &CraneController::OnCrane_RightBtnPress,
                                  &CraneController::OnCrane_UpBtnPress, &CraneController::OnCrane_DownBtnPress};
        const Handler release[4] = {&CraneController::OnCrane_LeftBtnRelease, &CraneController::OnCrane_RightBtnRelease,
                                    &CraneController::OnCrane_UpBtnRelease, &CraneController::OnCrane_DownBtnRelease};
        for (std::size_t i = 0; i < 4 && i < craneBtns.size(); ++i) {
            if (!craneBtns[i]) continue;
            craneBtns[i]->onPointerDown.AddListener(this, press[i]);
            craneBtns[i]->onPointerUp.AddListener(this, release[i]);
        }
    } else {
        Log::Warn("CraneController: no button panel was given; the crane's body and boom cannot be worked");
    }
    TrafficManager::SetPlayer(&transform());  // traffic slows and stops for the crane too
}

// --- Buttons ---------------------------------------------------------------------------------

void CraneController::PressSound(bool on) {
    if (!craneMovementSound) return;
    if (on && !craneMovementSound->isPlaying()) craneMovementSound->Play();
    if (!on) craneMovementSound->Stop();
}

void CraneController::OnCrane_LeftBtnPress() {
    isLeftBtnPress = true;
    PressSound(true);
}

void CraneController::OnCrane_LeftBtnRelease() {
    isLeftBtnPress = false;
    PressSound(false);
}

void CraneController::OnCrane_RightBtnPress() {
    isRightBtnPress = true;
    PressSound(true);
}

void CraneController::OnCrane_RightBtnRelease() {
    isRightBtnPress = false;
    PressSound(false);
}

void CraneController::OnCrane_UpBtnPress() {
    isUpBtnPress = true;
    PressSound(true);
}

void CraneController::OnCrane_UpBtnRelease() {
    isUpBtnPress = false;
    PressSound(false);
}

void CraneController::OnCrane_DownBtnPress() {
    isDownBtnPress = true;
    PressSound(true);
}

void CraneController::OnCrane_DownBtnRelease() {
    isDownBtnPress = false;
    PressSound(false);
}


// Goes through the release handlers so that the four flags and the sound are cleared together,
// whatever was held.
void CraneController::AllCraneBtnsRelease() {
    OnCrane_LeftBtnRelease();
    OnCrane_RightBtnRelease();
    OnCrane_UpBtnRelease();
    OnCrane_DownBtnRelease();
}

// --- Movement -----------------------------------------------------------------------------------

void CraneController::Update() { CraneBodyMovement(); }

float CraneController::BoomPitch() const {
    if (!craneNeck1) return 0.0f;
    // The boom turns about its own x axis only: its angle is twice the half-angle's.
    Quat q = Canonical(craneNeck1->transform().localRotation());
    // For a turn of a degrees, x is sin(a/2) and w is cos(a/2), so atan2 gives half the pitch. At
    // 40 degrees x is 0.342 and w 0.940: atan2 gives 20, doubled to 40. With w not negative the
    // result stays within -180..180.
    return 2.0f * std::atan2(q.x, q.w) * Mathf::Rad2Deg;
}

void CraneController::SetBoomPitch(float degrees) {
    if (!craneNeck1) return;
    Transform& neck = craneNeck1->transform();
    Vec3 e = neck.localEulerAngles();
    // CraneBodyMovement adds its steps without a range check, so the limit is kept here: at 1.2
    // degrees a step of -0.5 asks for 0.7 and gets 1.
    neck.SetLocalEulerAngles(Vec3(Mathf::Clamp(degrees, kHighestPitch, kLowestPitch), e.y, e.z));
}

void CraneController::CraneBodyMovement() {
    const float d = moveSpeed * Time::deltaTime;
    const float r = resetSpeed * Time::deltaTime;
    if (craneHandle == CraneHandle::neck_1 && craneNeck1) {
        // Up wins when both are held; a negative pitch raises the boom.
        if (isUpBtnPress)
            SetBoomPitch(BoomPitch() - d);
        else if (isDownBtnPress)
            SetBoomPitch(BoomPitch() + d);
    }
    if (craneHandle == CraneHandle::mainBody && craneMainBody) {
        if (isLeftBtnPress)
            craneMainBody->transform().Rotate(Vec3(0.0f, -d, 0.0f));
        else if (isRightBtnPress)
            craneMainBody->transform().Rotate(Vec3(0.0f, d, 0.0f));
    }
    // The return to straight ignores craneHandle and runs until the body is inside the band. Here
    // y is the sine of half the yaw, so 0.01 is about 1.15 degrees to either side. One step must
    // stay below the full width of about 2.3 degrees, or the body could keep jumping across the
    // band.
    if (canResetBody && craneMainBody) {
        Transform& body = craneMainBody->transform();
        // The sign of y gives the shorter way back. At a yaw of 200 degrees w is -0.17 and y 0.98;
        // Canonical flips both, so y reads -0.98 and the body turns on towards 360.
        const float y = Canonical(body.localRotation()).y;
        if (y < -kStraightBand)
            body.Rotate(Vec3(0.0f, r, 0.0f));
        else if (y > kStraightBand)
            body.Rotate(Vec3(0.0f, -r, 0.0f));
        else
            canResetBody = false;
    }
}

// --- Picking up -----------------------------------------------------------------------------------

void CraneController::PickUp(GameObject& load, Ref<GameObject>& remembered) {
    if (!craneNeck1) return;
    load.transform().SetParent(&craneNeck1->transform());  // keeps where it hangs
    // The new tag matches no branch of OnTriggerEnter, so further contacts with a hanging or
    // dropped load do not pick it up again.
    load.tag = "Untagged";
    remembered = &load;
    Log::Info("crane: picked up '{}'", load.name);
}

// Animal cages and poles move the level on here, and bundled wood does so inside PickAllWoodPack;
// a car, a prison cage or a single wood pack is picked up without that step.
void CraneController::OnTriggerEnter(Collider& other) {
    GameObject& load = other.gameObject();
    if (load.CompareTag("LoadingCar")) {
        PickUp(load, currentPickedCarByCrane);
    } else if (load.CompareTag("LoadingCage")) {
        PickUp(load, currentPickedPrsionCage);
    } else if (load.CompareTag("LoadingWood")) {
        PickUp(load, currentPickedWood);
    } else if (load.CompareTag("LoadingWoodCombine")) {
        if (WoodTrailer* wood = Scene::FindObjectOfType<WoodTrailer>(); wood && craneNeck1)
            wood->PickAllWoodPack(&craneNeck1->transform());
    } else if (load.CompareTag("LoadingAnimalCage")) {
        PickUp(load, currentPickedAnimalCage);
        if (GameManager* gm = GameManager::instance) gm->LevelPointIncrementer();
    } else if (load.CompareTag("LoadingPole")) {
        PickUp(load, currentPickedPole);
        if (GameManager* gm = GameManager::instance) gm->LevelPointIncrementer();
    }
}

// --- Dropping -------------------------------------------------------------------------------------

bool CraneController::Carries(const GameObject* load) const {
    // The remembered references are not cleared on a drop, so this parent test is what tells a
    // carried load from one already dropped or moved into a slot.
    return load && craneNeck1 && load->transform().IsChildOf(craneNeck1->transform());
}

bool CraneController::Release(GameObject* load, float mass) {
    // A load already dropped (or never picked up) stays where it lies.
    if (!Carries(load)) return false;
    load->transform().SetParent(nullptr);
    if (!load->GetComponent<Rigidbody>()) load->AddComponent<Rigidbody>()->mass = mass;
    Log::Info("crane: dropped '{}'", load->name);
    return true;
}

void CraneController::DropCar() {
    GameObject* car = currentPickedCarByCrane.get();
    if (!Release(car, carMass)) return;
    // Only the first child is looked at, and its mesh collider comes on once the car is off the
    // boom. The count is checked first because a car may have no children.
    if (car->transform().childCount() > 0)
        if (auto* mesh = car->transform().GetChild(0)->GetComponent<MeshCollider>()) mesh->SetEnabled(true);
}

// Cages and the pole share this drop, so cageMass applies to the pole too. Clearing isTrigger lets
// the falling load rest on what it hits.
void CraneController::DropSolidBox(GameObject* load) {
    if (!Release(load, cageMass)) return;
    if (auto* box = load->GetComponent<BoxCollider>()) box->isTrigger = false;
}

void CraneController::DropPrisonCage() { DropSolidBox(currentPickedPrsionCage.get()); }
void CraneController::DropAnimalCage() { DropSolidBox(currentPickedAnimalCage.get()); }
void CraneController::DropElectricPole() { DropSolidBox(currentPickedPole.get()); }

// --- The crane's own point sequence -------------------------------------------------------------

void CraneController::CraneLevelPointAssigner(Transform* craneLevelPoint_P) {
    craneLevelPoints_Parent = craneLevelPoint_P;
    allCraneLevelPoint.clear();
    if (!craneLevelPoint_P) return;
    for (Transform* child : craneLevelPoint_P->children()) {
        allCraneLevelPoint.emplace_back(child);
        Log::Info("crane: point '{}'", child->gameObject().name);
    }
}

// With three points the calls go: hide 0 and show 1, hide 1 and show 2, hide 2 and stop. The index
// stays on the last point, so a later call just hides it again.
void CraneController::CraneLevelPointIncrementer() {
    const int count = static_cast<int>(allCraneLevelPoint.size());
    if (cranePointIndex < 0 || cranePointIndex >= count) return;
    Show(allCraneLevelPoint[cranePointIndex], false);
    if (cranePointIndex == 0 && lineRendControl && !lineRendControl->activeSelf()) lineRendControl->SetActive(true);
    if (cranePointIndex == count - 1) return;
    ++cranePointIndex;
    Show(allCraneLevelPoint[cranePointIndex], true);
    CraneLevelPointManager();
    if (auto* line = Scene::FindObjectOfType<LineRendererController>())
        line->SetUpLine({lineRend_StartPoint, allCraneLevelPoint[cranePointIndex]});
}

void CraneController::CraneLevelPointManager() {
    // Point 0 gives the buttons to the body and point 1 to the boom; later points leave the choice
    // as it is, since the enum has no value for them.
    if (cranePointIndex == 0 || cranePointIndex == 1) craneHandle = static_cast<CraneHandle>(cranePointIndex);
}

}  // namespace haulage

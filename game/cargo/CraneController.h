#pragma once
// On the mobile crane: the turning upper body, the boom (neck) that pitches between its
// highest (1 degree) and lowest (40 degrees) position, the four held buttons of the crane
// panel (left, right, up, down) and which part they move, the loads the boom picks up by
// touching them, and their drops. Also the crane's own sequence of points, which a scene
// may lay out with CranePointChecker volumes.
//
// Picking up: a collider tagged "LoadingCar", "LoadingCage", "LoadingWood",
// "LoadingWoodCombine", "LoadingAnimalCage" or "LoadingPole" touching one of the crane's
// trigger volumes (the hook) becomes the boom's child, retagged "Untagged"; a drop sets
// it free under a rigid body of its own.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class AudioSource;
class Button;
class Collider;

enum class CraneHandle { mainBody = 0, neck_1 = 1 };

class CraneController : public Component {
public:
    static constexpr float kHighestPitch = 1.0f;  // the boom's local x angle at its top
    static constexpr float kLowestPitch = 40.0f;
    static constexpr float kStraightBand = 0.01f;  // quaternion y within which the body counts as straight

    CraneHandle craneHandle = CraneHandle::mainBody;
    Ref<GameObject> craneMainBody;
    Ref<GameObject> craneNeck1;  // the boom: picked-up loads become its children
    Ref<GameObject> craneControllerBtns;  // given by GameManager when the crane is made
    std::vector<Ref<Button>> craneBtns;   // left, right, up, down
    bool isLeftBtnPress = false, isRightBtnPress = false, isUpBtnPress = false, isDownBtnPress = false;
    float moveSpeed = 1.0f;  // degrees per second
    Ref<Transform> craneLevelPoints_Parent;
    std::vector<Ref<Transform>> allCraneLevelPoint;
    int cranePointIndex = 0;
    Ref<Transform> lineRend_StartPoint;
    Ref<GameObject> lineRendControl;
    Ref<GameObject> currentPickedCarByCrane, currentPickedPrsionCage, currentPickedWood, currentPickedAnimalCage,
        currentPickedPole;
    bool canResetBody = false;
    float resetSpeed = 1.0f;  // degrees per second
    Ref<AudioSource> craneMovementSound;
    // Masses of the dropped loads' new bodies (kg).
    float carMass = 1200.0f;
    float cageMass = 800.0f;

    void Start() override;
    void Update() override;  // CraneBodyMovement
    void OnTriggerEnter(Collider& other) override;

    // --- Buttons (pointer down and up on the panel's children) -------------------------------
    void OnCrane_LeftBtnPress();
    void OnCrane_LeftBtnRelease();
    void OnCrane_RightBtnPress();
    void OnCrane_RightBtnRelease();
    void OnCrane_UpBtnPress();
    void OnCrane_UpBtnRelease();
    void OnCrane_DownBtnPress();
    void OnCrane_DownBtnRelease();
    void AllCraneBtnsRelease();

    // --- Movement --------------------------------------------------------------------------
    void CraneBodyMovement();
    // The boom's pitch (its local x angle, -180..180 degrees): 1 at the top, 40 at the bottom.
    float BoomPitch() const;
    void SetBoomPitch(float degrees);

    // --- Drops: the remembered load falls free -------------------------------------------------
    void DropCar();
    void DropPrisonCage();
    void DropAnimalCage();
    void DropElectricPole();
    // Whether `load` hangs from the boom now.
    bool Carries(const GameObject* load) const;

    // --- The crane's own point sequence ----------------------------------------------------
    void CraneLevelPointAssigner(Transform* craneLevelPoint_P);
    void CraneLevelPointIncrementer();
    void CraneLevelPointManager();

private:
    void PressSound(bool on);
    void PickUp(GameObject& load, Ref<GameObject>& remembered);
    // Detaches a carried load and gives it a body; false when it is not carried.
    bool Release(GameObject* load, float mass);
    void DropSolidBox(GameObject* load);
};

}  // namespace haulage

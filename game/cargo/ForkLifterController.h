#pragma once
// On the forklift: the fork carriage raised and lowered by the two held buttons of the
// lift panel (raise, lower) within 0..2.5 m, and what its trigger volumes touch: a load
// (tagged "LoadingCar", "LoadingCage", "LoadingAnimalCage", "LoadingWood", "LoadingPole")
// is picked up onto the carriage; a set-down volume ("LoadingPoint", "LoadingPointPole",
// a child of the slot that takes the load) puts the carried load into its slot, and the
// forks sink back by themselves. Every pick-up and set-down moves the level on one point.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class Button;
class Collider;

class ForkLifterController : public Component {
public:
    static constexpr float kLowest = 0.0f;   // the carriage's local height range
    static constexpr float kHighest = 2.5f;
    static constexpr int kCarryingLayer = 10;  // the forklift while it carries a cage

    Ref<Transform> lifterControllerBtns_Parent;  // given by GameManager when the forklift is made
    std::vector<Ref<Button>> lifterBtns;         // raise, lower
    bool isUpBtnPress = false, isDownBtnPress = false;
    float moveSpeed = 1.0f;  // metres per second
    Ref<GameObject> frontHood_Lifter;  // the carriage
    Ref<Transform> loaded_Car_Point;   // where a load sits on the carriage
    Ref<GameObject> loadedCar;         // the car or cage carried
    Ref<GameObject> loadedPoll;        // the pole carried
    int totalCarsToLoad = 3;
    int currentCarLoaded = 0;
    bool isFrontLifterAbove = false;  // set: the forks sink by themselves
    Ref<GameObject> forkBody, forkFront;
    int totalLoadingObjects = 0;  // cars picked up so far

    void Start() override;
    void Update() override;  // LifterUpDown
    void OnTriggerEnter(Collider& other) override;

    void LifterButtonListner();
    void LifterUpDown();
    void OnLifter_UpBtnPress() { isUpBtnPress = true; }
    void OnLifter_UpBtnRelease() { isUpBtnPress = false; }
    void OnLifter_DownBtnPress() { isDownBtnPress = true; }
    void OnLifter_DownBtnRelease() { isDownBtnPress = false; }
    void FrontLifterBoolValue() { isFrontLifterAbove = true; }
    // The carriage's local height.
    float LifterHeight() const;

private:
    void MoveLifter(float dy);
    void SetKinematic(bool on);
    void PickUp(GameObject& load);
    void ShowLiftPanel(bool on);
    void SetLayer(int layer);
    // Puts `load` into the slot that `trigger` belongs to; false with nothing carried.
    bool SetDown(Ref<GameObject>& load, GameObject& trigger);
};

}  // namespace haulage

#pragma once
// The parking HUD's buttons: pause and resume, the gear indicator, the truck reset, and
// the ways out of a course (next, restart, menu). Every way out runs time at normal
// speed again first, since pausing stops it.
#include "engine/core/Core.h"

namespace haulage {

class ParkingUIManager : public Component {
public:
    static inline Ref<ParkingUIManager> instance;

    Ref<GameObject> gearUp;    // the indicator's forward face
    Ref<GameObject> gearDown;  // its reverse face
    Ref<GameObject> pausePannel;

    // Scenes the buttons lead to.
    static constexpr int parkingSceneIndex = 4;
    static constexpr int menuSceneIndex = 1;
    static constexpr int splashSceneIndex = 0;
    static constexpr int parkingModeNumber = 4;
    static constexpr int courseCount = 10;

    void Start() override;
    void OnDestroy() override;

    void GearSwap();
    void NextBtnPress();
    void RestartBtnPress();
    void RestartOnFail();
    void MenuBtnPress();
    void PauseBtnPress();
    void ResumeBtnPress();
    void ResetCarBtn();
};

}  // namespace haulage

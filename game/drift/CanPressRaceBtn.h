#pragma once
// A one-use trigger: when the player's truck drives in, the on-screen control button it
// names counts as released (the finger must press it again) and the trigger goes.
#include "engine/core/Core.h"

namespace haulage {

class CanPressRaceBtn : public Component {
public:
    CanPressRaceBtn() = default;
    CanPressRaceBtn(const CanPressRaceBtn&) = default;

    Ref<GameObject> raceBtn;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage

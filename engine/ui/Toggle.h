#pragma once
// An on/off switch: a click flips `isOn` (shown by `graphic`, the tick) and calls
// `onValueChanged`. In a ToggleGroup at most one is on; clicking the one that is on
// turns it off only when the group allows switching off.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace haulage {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace haulage

/*
 * Changes the state of a switch and keeps it in step with its group. A click ends in SetIsOn,
 * which tells the group, and NotifyToggleOn then switches the others off through the same setters.
 * This goes no deeper than one level, because a toggle that goes off does not notify the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace haulage {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    if (value)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this, true);
    // Runs last, when the group has already switched the others off, so a listener finds the group
    // settled.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    if (value)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this, false);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (!TakeClick(e.pointerId)) return;
    ToggleGroup* g = group.get();
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Brings the graphic back in line if it was assigned or switched after the last change.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Scene::FindObjectsOfType<Toggle>(true))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles())
        if (t != &on) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

}  // namespace haulage

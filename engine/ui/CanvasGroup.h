#pragma once
// Fades and locks a whole subtree of user interface at once (panels that fade in,
// menus that must not take touches while a pop-up is up).
#include "engine/ui/UIBehaviour.h"

namespace haulage {

class CanvasGroup : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::CanvasGroup; }
    float alpha = 1.0f;           // multiplies every colour below
    bool interactable = true;     // false: widgets below look and act disabled
    bool blocksRaycasts = true;   // false: touches pass through the subtree
};

}  // namespace haulage

#pragma once
// The HUD's gear indicator: the forward-gear picture or the reverse-gear picture.
#include "engine/core/Core.h"

namespace haulage {

class GearSprite : public Component {
public:
    Ref<GameObject> gearUp, gearDown;

    // 1 shows the forward picture, any other index the reverse one; the other is hidden,
    // so the indicator never shows both.
    void ChangeGearSprite(int index);
};

}  // namespace haulage

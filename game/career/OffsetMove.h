#pragma once
// Scrolls one material's main texture of its renderer with the game's time (water,
// conveyor belts). X wins when both directions are set.
#include "engine/core/Core.h"

namespace haulage {

class MeshRenderer;

class OffsetMove : public Component {
public:
    float scrollSpeed = 0.5f;
    bool OffsetX = false;
    bool OffsetY = true;
    int materialno = 0;
    Ref<MeshRenderer> rend;

    void Start() override;
    void Update() override;
};

}  // namespace haulage

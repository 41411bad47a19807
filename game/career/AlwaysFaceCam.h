#pragma once
// A billboard: turns to look at the scene's main camera every frame.
#include "engine/core/Core.h"

namespace haulage {

class AlwaysFaceCam : public Component {
public:
    Ref<Transform> camera;

    void Start() override;
    void Update() override;
};

}  // namespace haulage

#pragma once
// A decorative gauge whose needle swings up for 6 s, then down for 6 s, by a fixed angle
// per frame.
#include "engine/core/Core.h"

namespace haulage {

class NeedleWorking : public Component {
public:
    Ref<Transform> needleParent;
    bool isNeedleUp = false;

    void Start() override;
    void Update() override;

private:
    Routine Flip();
};

}  // namespace haulage

#pragma once
// A trailer with a modelled wood load, shown only in the third level of a mode (the
// level that delivers wood).
#include "engine/core/Core.h"

namespace haulage {

class TrailerNew1 : public Component {
public:
    Ref<GameObject> woodPack;  // hidden by default

    void Start() override;
};

}  // namespace haulage

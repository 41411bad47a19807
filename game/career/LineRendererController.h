#pragma once
// The guide line: its vertices follow the world positions of the given transforms every
// frame (truck to trailer while reversing onto it, crane to its next point). Callers show
// the object before SetUpLine and hide it to take the line away.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class LineRenderer;

class LineRendererController : public Component {
public:
    Ref<LineRenderer> lr;
    std::vector<Ref<Transform>> points;

    void Awake() override;
    void Update() override;
    void SetUpLine(std::vector<Ref<Transform>> linePoints);
};

}  // namespace haulage

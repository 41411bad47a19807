#pragma once
// Shapes of a tween between two keys: u in 0..1 (time) -> 0..1 (progress). Back and
// elastic shapes overshoot (a pop-up that springs into place).
namespace haulage {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
    SmoothStep,
    Step,  // holds the earlier key until the later one's time
};

namespace Easing {
float Apply(Ease ease, float u);
}

}  // namespace haulage

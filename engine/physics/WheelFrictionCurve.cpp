/*
 * Evaluates a tyre curve made of two cubic pieces and a flat tail, along with its slope and peak.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace haulage {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // These clamps keep xe above zero and xa at or beyond it; if they are equal, the middle piece
    // is skipped and nothing divides by zero.
    float xe = std::max(extremumSlip, 1e-4f);
    float xa = std::max(asymptoteSlip, xe);
    float f;
    if (s < xe) {
        float a = s / xe;
        // With the defaults, slip 0.5 gives 20000 * 0.625 = 12500.
        f = extremumValue * (a + a * a - a * a * a);
    } else if (s < xa) {
        float a = (s - xe) / (xa - xe);
        f = extremumValue + (asymptoteValue - extremumValue) * (3.0f * a * a - 2.0f * a * a * a);
    } else {
        f = asymptoteValue;
    }
    return std::max(0.0f, f * stiffness);
}

float WheelFrictionCurve::Slope(float slip) const {
    float s = std::fabs(slip);
    float xe = std::max(extremumSlip, 1e-4f);
    float xa = std::max(asymptoteSlip, xe);
    float d = 0.0f;
    if (s < xe) {
        float a = s / xe;
        // Derivative of the rising cubic in Evaluate(); at a = 1 it is 1 + 2 - 3 = 0.
        d = extremumValue * (1.0f + 2.0f * a - 3.0f * a * a) / xe;
    } else if (s < xa && xa > xe) {
        float a = (s - xe) / (xa - xe);
        d = (asymptoteValue - extremumValue) * (6.0f * a - 6.0f * a * a) / (xa - xe);
    }
    return d * stiffness;
}

float WheelFrictionCurve::Peak() const { return std::max(0.0f, std::max(extremumValue, asymptoteValue) * stiffness); }

}  // namespace haulage

#pragma once

namespace haulage {

// Tyre force (N) as a function of slip (m/s): rises from 0 to the extremum with zero
// slope there, then eases to the asymptote and stays flat beyond it. `stiffness`
// scales both values; 0 means no grip at all.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffness = 1.0f;

    // Force magnitude for a slip of either sign, stiffness included.
    float Evaluate(float slip) const;
    // dForce/dSlip at |slip| (N per m/s), stiffness included; negative past the extremum
    // of a falling curve.
    float Slope(float slip) const;
    // The largest force the curve gives, stiffness included.
    float Peak() const;
};

}  // namespace haulage

/*
 * Turns linear progress through a segment into eased progress. Apply clamps its input and picks
 * one formula per ease, with the bounce split out because it is piecewise.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace haulage::Easing {

namespace {
constexpr float kPi = 3.14159265358979f;
// Four parabolas that meet at 1: the first reaches 1 at u = 1/2.75, the second starts there, dips
// to 0.75 at 1.5/2.75 and climbs back. Expects u already in 0..1.
float Bounce(float u) {
    const float n = 7.5625f, d = 2.75f;
    if (u < 1.0f / d) return n * u * u;
    if (u < 2.0f / d) {
        u -= 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (u < 2.5f / d) {
        u -= 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}
}  // namespace

float Apply(Ease ease, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    const float back = 1.70158f;
    switch (ease) {
        case Ease::Linear: return u;
        case Ease::InQuad: return u * u;
        case Ease::OutQuad: return 1.0f - (1.0f - u) * (1.0f - u);
        // Both halves give 0.5 at the midpoint, so the curve has no jump.
        case Ease::InOutQuad: return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        case Ease::InCubic: return u * u * u;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - u, 3.0f);
        case Ease::InOutCubic: return u < 0.5f ? 4.0f * u * u * u : 1.0f - 4.0f * std::pow(1.0f - u, 3.0f);
        case Ease::InSine: return 1.0f - std::cos(u * kPi * 0.5f);
        case Ease::OutSine: return std::sin(u * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(u * kPi);
        case Ease::InBack: return u * u * ((back + 1.0f) * u - back);
        // Passes 1 before settling: u = 0.5 gives v = -0.5 and a result of about 1.088.
        case Ease::OutBack: {
            float v = u - 1.0f;
            return 1.0f + v * v * ((back + 1.0f) * v + back);
        }
        case Ease::OutElastic:
            // The ends are returned exactly, as the formula would give about 1.0005 at u = 1.
            if (u <= 0.0f || u >= 1.0f) return u;
            return std::pow(2.0f, -10.0f * u) * std::sin((u * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case Ease::OutBounce: return Bounce(u);
        case Ease::SmoothStep: return u * u * (3.0f - 2.0f * u);
        case Ease::Step: return u >= 1.0f ? 1.0f : 0.0f;
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return u;
}

}  // namespace haulage::Easing

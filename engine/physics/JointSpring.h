#pragma once

namespace haulage {

// A spring with a damper: the wheel suspension's settings.
struct JointSpring {
    float spring = 0.0f;          // N/m
    float damper = 0.0f;          // N·s/m
    // Rest point of the spring along the travel: 0 = full extension, 1 = full compression.
    float targetPosition = 0.0f;
};

}  // namespace haulage

#pragma once
#include <cstdint>

namespace haulage {

// Frame, step and real time. Written by the engine at the start of every frame (and
// of every fixed step); read by everyone.
struct Time {
    static inline float deltaTime = 0.0f;          // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;    // 50 Hz
    static inline float time = 0.0f;               // scaled time since start
    static inline float unscaledTime = 0.0f;
    static inline float timeSinceLevelLoad = 0.0f; // scaled, since the active scene was loaded
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeScale = 1.0f;          // 0 = paused
    static inline float maximumDeltaTime = 0.1f;
    static inline std::int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
};

}  // namespace haulage

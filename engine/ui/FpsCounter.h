#pragma once
// The frame rate and frame time in the top-left corner (--fps), above every scene's own
// interface and across scene loads. It takes no touches. The figures are taken over half a
// second of frames and written twice a second, so the counter itself does not make the
// overlay rebuild every frame: frames a second, the mean frame time and the longest frame.
// The times are the wall clock's between frames (what the player sees), not the game's step.
#include "engine/core/Core.h"

#include <functional>
#include <string>

namespace haulage {

class Text;

class FpsCounter : public Component {
public:
    static constexpr const char* kObjectName = "FpsCounter";
    static constexpr float kWindowSeconds = 0.5f;

    // Puts the counter on screen (once; later calls do nothing).
    static FpsCounter* Install();
    // What the counter shows now ("" before its first half second).
    static std::string Current();

    // Seconds on a steady clock; empty: the system's. Tests set their own.
    static inline std::function<double()> clock;

    void Update() override;

private:
    Ref<Text> text_;
    double last_ = -1.0;
    float windowTime_ = 0.0f, longest_ = 0.0f;
    int frames_ = 0;
};

}  // namespace haulage

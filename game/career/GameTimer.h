#pragma once
// The level clock on the HUD: game time (a paused game does not advance it), shown as
// minutes and seconds, "03:07". Rings take 5 s off it. Once the level is completed the
// clock hides itself on the next frame and stays frozen.
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class Text;

class GameTimer : public Component {
public:
    static constexpr float ringBonusSeconds = 5.0f;

    float totalTime = 0.0f;
    int minutes = 0;
    int seconds = 0;
    Ref<Text> timer;
    bool isLevelCompleted = false;

    void Start() override;
    void Update() override;
    // A ring's bonus: 5 s off, only while more than 5 s have passed.
    void TimerIncrement();
    // "mm:ss" of a number of seconds, seconds rounded to the nearest (a half to even).
    static std::string Format(float totalSeconds, int* minutesOut = nullptr, int* secondsOut = nullptr);

private:
    void Redraw();
};

}  // namespace haulage

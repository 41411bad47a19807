/*
 * Counts play time upwards and writes it to the HUD label. Update adds the frame time and calls
 * Redraw, which stores minutes and seconds through Format; TimerIncrement only lowers the total,
 * so a bonus shows at the next redraw.
 */
#include "game/career/GameTimer.h"

#include "engine/ui/Text.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace haulage {

std::string GameTimer::Format(float totalSeconds, int* minutesOut, int* secondsOut) {
    int m = static_cast<int>(std::floor(totalSeconds / 60.0f));
    // nearbyint rounds to the nearest, a half to the even number (the default mode).
    int s = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
    if (s == 60) {  // 59.6 s reads 01:00, never 00:60
        s = 0;
        ++m;
    }
    if (minutesOut) *minutesOut = m;
    if (secondsOut) *secondsOut = s;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

void GameTimer::Start() { isLevelCompleted = false; }

void GameTimer::Update() {
    if (isLevelCompleted) {
        gameObject().SetActive(false);
        return;
    }
    totalTime += Time::deltaTime;
    Redraw();
}

void GameTimer::TimerIncrement() {
    // At exactly 5 s nothing is taken, and 12 s becomes 7 s, so the total stays above zero.
    if (totalTime > ringBonusSeconds) totalTime -= ringBonusSeconds;
}

void GameTimer::Redraw() {
    std::string text = Format(totalTime, &minutes, &seconds);
    if (timer) timer->text = std::move(text);
}

}  // namespace haulage

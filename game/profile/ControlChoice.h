#pragma once
// The player's driving controls, one meaning everywhere: what the menu's settings store,
// what the career's controls toggle stores, and what the career and parking trucks drive
// with. "Controls" holds the choice (0 buttons, 1 steering wheel, 2 tilt); "ControlMode"
// holds the drift race's layout that goes with it ("Accel" for tilt, "Buttons" otherwise);
// "Sensitivity" scales how fast tilt and the drift race steer (1 is the stock rate).
#include <string_view>

namespace haulage {

struct ControlChoice {
    enum Choice : int { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

    static constexpr std::string_view driftTilt = "Accel";
    static constexpr std::string_view driftButtons = "Buttons";

    static constexpr float defaultSensitivity = 1.0f;
    static constexpr float minSensitivity = 0.5f;
    static constexpr float maxSensitivity = 2.0f;

    // The stored choice; a value the game never writes counts as buttons.
    static Choice Stored();
    // Writes "Controls" and the drift layout that goes with it.
    static void Store(Choice choice);
    // The stored factor, limited to the slider's range; the stock rate while none is stored.
    static float Sensitivity();
    static void StoreSensitivity(float factor);

    // The on-screen controller kind of the vehicle package (0 touch buttons, 1 tilt,
    // 2 steering wheel) that drives a choice.
    static int ControllerKindOf(Choice choice);
    // The choice a value read from the store stands for.
    static Choice Of(int stored);
};

}  // namespace haulage

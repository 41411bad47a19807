#pragma once
// A notice across the top of the screen, above every scene's own interface, for what the player
// must be told whatever scene is up: progress that cannot be saved, a level that cannot be played,
// a load that gave up. It outlives scene loads, hides itself after its time (real time, so a
// paused game still clears it) and takes no touches: the widgets beneath it keep working.
//
//   ScreenNotice::Show("This level cannot be played: city_03.json: points[2].position: ...");
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class Text;

class ScreenNotice : public Component {
public:
    static constexpr const char* kObjectName = "ScreenNotice";
    static constexpr float kDefaultSeconds = 6.0f;

    // Shows `message` (replacing one on screen) for `seconds`, and logs it.
    static void Show(const std::string& message, float seconds = kDefaultSeconds);
    // The message on screen now; empty when none is shown.
    static std::string Current();

    void Update() override;

private:
    Ref<GameObject> panel_;
    Ref<Text> text_;
    float remaining_ = 0.0f;
};

// Placed in a scene that was built but cannot be played (its level's data did not load): on its
// first frame it shows `message` and loads scene `buildIndex`, so the player is never left in an
// empty, silent level.
class LeaveWithNotice : public Component {
public:
    std::string message;
    int buildIndex = 1;
    void Start() override;
};

}  // namespace haulage

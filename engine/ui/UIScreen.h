#pragma once
// The screen the user interface lays itself out on: size in pixels, the safe area
// (what notches and rounded corners leave), and how window points map to pixels.
// The window keeps it current through its SDL window events; headless runs and tests
// set it directly (1280x720 until told otherwise).
#include "engine/ui/Rect.h"

#include <SDL2/SDL_events.h>

namespace haulage {

class UIScreen {
public:
    static int width();
    static int height();
    static Vec2 size() { return {float(width()), float(height())}; }
    // Pixels per window point: mouse coordinates come in points, the overlay is in pixels.
    static float pointScale();
    static void SetSize(int widthPixels, int heightPixels, float pointScale = 1.0f);

    // Pixels from the top-left. The full screen unless insets were set.
    static Rect safeArea();
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);

    // Back to 1280x720 with no insets (tests, and when the UI system goes away).
    static void Reset();
    // Follows SDL window events (shown, resized, size changed).
    static void HandleWindowEvent(const SDL_Event& e);
};

}  // namespace haulage

#pragma once
// Size of what the game draws into, in pixels. The window keeps it up to date (resizes,
// rotations); headless runs keep the value set here (tests pick phone shapes).
namespace haulage {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    // Drawable pixels per window point: SDL's mouse and touch positions are in points,
    // so multiply them by this to get pixels (2 on a high-density display, else 1).
    static inline float pixelsPerPoint = 1.0f;
};

}  // namespace haulage

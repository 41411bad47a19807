/*
 * Keeps one process-wide record of the screen's pixel size, point scale and safe-area insets,
 * which the static getters read. Window events that may change the size cause a fresh measurement,
 * passed on to SetSize. Insets are set separately and outlive a resize, so the safe area is worked
 * out from both on each call.
 */
#include "engine/ui/UIScreen.h"

#include <SDL2/SDL_video.h>

#include <algorithm>

namespace haulage {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float pointScale = 1.0f;
    float insetLeft = 0.0f, insetTop = 0.0f, insetRight = 0.0f, insetBottom = 0.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int UIScreen::width() { return S().width; }
int UIScreen::height() { return S().height; }
float UIScreen::pointScale() { return S().pointScale; }

void UIScreen::SetSize(int widthPixels, int heightPixels, float scale) {
    // Sizes below 1 become 1 and a scale that is not positive becomes 1, so the getters stay above
    // zero.
    S().width = std::max(1, widthPixels);
    S().height = std::max(1, heightPixels);
    S().pointScale = scale > 0.0f ? scale : 1.0f;
}

Rect UIScreen::safeArea() {
    const ScreenState& s = S();
    float x0 = std::clamp(s.insetLeft, 0.0f, float(s.width));
    float y0 = std::clamp(s.insetTop, 0.0f, float(s.height));
    // The lower bound is x0, so oversized insets give an empty rectangle, not an inverted one:
    // width 1280 with insets 1000 and 500 yields 1000 to 1000.
    float x1 = std::clamp(float(s.width) - s.insetRight, x0, float(s.width));
    float y1 = std::clamp(float(s.height) - s.insetBottom, y0, float(s.height));
    return Rect::MinMax(x0, y0, x1, y1);
}

void UIScreen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    S().insetLeft = std::max(0.0f, left);
    S().insetTop = std::max(0.0f, top);
    S().insetRight = std::max(0.0f, right);
    S().insetBottom = std::max(0.0f, bottom);
}

void UIScreen::Reset() { S() = ScreenState{}; }

void UIScreen::HandleWindowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: break;
    default: return;
    }
    SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
    if (!window) {
        // These two events carry the new size themselves, so it can be used without a window, at
        // scale 1.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            SetSize(e.window.data1, e.window.data2, 1.0f);
        return;
    }
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    // 2560 pixels across 1280 points give a scale of 2.
    SetSize(pw, ph, ww > 0 ? float(pw) / float(ww) : 1.0f);
}

}  // namespace haulage

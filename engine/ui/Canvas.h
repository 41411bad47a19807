#pragma once
// A screen overlay of user interface. Its content is designed at `referenceResolution`
// and scaled to the screen: the scale follows the width (match 0), the height (match 1)
// or a blend in between (logarithmic, so 0.5 keeps the area). Children of the canvas are
// laid out in the safe area unless `applySafeArea` is off or the child asks to ignore it.
// Canvases draw in `sortingOrder`, later-created ones above earlier ones of the same order;
// a canvas inside another one is drawn as part of it.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <vector>

namespace haulage {

class Canvas : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::Canvas; }
    int sortingOrder = 0;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    bool applySafeArea = true;

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The whole screen in canvas units.
    Vec2 size() const;
    // The safe area in canvas units, from the bottom-left (y up).
    Rect safeRect() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Enabled canvases on active objects, in no particular order.
    static const std::vector<Canvas*>& Enabled();
    std::uint64_t creationSerial() const { return serial_; }

private:
    std::uint64_t serial_ = 0;
};

}  // namespace haulage

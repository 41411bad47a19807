#pragma once
// The rectangle banner on screen: a picture in a corner of the safe area (the service's
// banner position), over the game's own canvases and under a full-screen advert, shown
// exactly while the advert network shows a banner. It lets touches through: the panels
// that carry a banner keep their corner free of controls.
#include "engine/core/Core.h"

namespace haulage {

class RectTransform;

class AdBannerView : public Component {
public:
    // The banner's size in canvas units (1080 tall): a medium rectangle, 6 by 5.
    static constexpr float width = 330.0f, height = 275.0f, margin = 8.0f;

    Ref<GameObject> picture;

    // The view, made the first time a banner may show; it lives across scene loads.
    static AdBannerView* Ensure();
    // Brings the picture in line with the network's banner at once (a banner component
    // calls it as it shows or hides the banner).
    static void Refresh();

    void LateUpdate() override;

private:
    void Place();
};

}  // namespace haulage

#pragma once
// Shows the rectangle advert banner while the panel it sits on is visible.
#include "engine/core/Core.h"

namespace haulage {

class NativeBannerAdSCript : public Component {
public:
    // Set by the career restart and home buttons just before they load a scene;
    // cleared whenever a banner hides.
    static inline bool isSceneLoading = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace haulage

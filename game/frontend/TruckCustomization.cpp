#include "game/frontend/TruckCustomization.h"

namespace haulage {

void TruckCustomization::SettingOriginalTextureAndRim() {
    // Previews change nothing yet: the paint and rim lists arrive with the paint shop.
    Log::Debug("customization: equipped paint and rims restored");
}

}  // namespace haulage

#pragma once
// A small driver picture somewhere in the menu: shows the stored "DriverAvatar".
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class ProfileIcons : public Component {
public:
    std::vector<Ref<GameObject>> profileIcons;  // indexed like "DriverAvatar"

    void OnEnable() override { ProfileIconsOnScreen(); }
    void ProfileIconsOnScreen();
};

}  // namespace haulage

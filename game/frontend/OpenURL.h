#pragma once
// Opens a web address in the device's browser; bound to buttons in the scene.
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class OpenURL : public Component {
public:
    void OpenTab(std::string url);
};

}  // namespace haulage

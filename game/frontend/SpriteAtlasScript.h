#pragma once
// Fills the image on its own object with a named picture of the game's sprite atlas.
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class SpriteAtlasScript : public Component {
public:
    std::string sprite_Name;

    void Start() override;
};

}  // namespace haulage

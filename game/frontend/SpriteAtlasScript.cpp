/*
 * Sets the named sprite once at start; without an Image nothing happens.
 */
#include "game/frontend/SpriteAtlasScript.h"

#include "engine/ui/Image.h"

namespace haulage {

void SpriteAtlasScript::Start() {
    if (auto* image = GetComponent<Image>()) image->SetSprite(sprite_Name);
}

}  // namespace haulage

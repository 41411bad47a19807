#include "scenes/menu/MenuSceneBuilder.h"

#include "engine/core/Core.h"
#include "game/frontend/MainMenuHandler.h"

namespace haulage {

void MenuSceneBuilder::Build(SceneLoader&) {
    GameObject* root = GameObject::Create("MainMenuHandler");
    root->AddComponent<MainMenuHandler>();
}

}  // namespace haulage

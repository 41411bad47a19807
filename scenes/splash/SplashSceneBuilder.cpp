#include "scenes/splash/SplashSceneBuilder.h"

#include "engine/core/Core.h"
#include "game/frontend/SplashScreen.h"

namespace haulage {

void SplashSceneBuilder::Build(SceneLoader&) {
    GameObject* root = GameObject::Create("Splash");
    root->AddComponent<SplashScreen>();
}

}  // namespace haulage

#pragma once
namespace haulage {

class SceneLoader;

// Build index 0: the title art and a bar that fills for ten seconds, then the menu.
struct SplashSceneBuilder {
    static constexpr int buildIndex = 0;
    static constexpr const char* sceneName = "Splash";
    static void Build(SceneLoader& loader);
};

}  // namespace haulage

#pragma once
namespace haulage {

class SceneLoader;

// Build index 1: the menu with its chain of panels, the garage stage and the loading screen.
struct MenuSceneBuilder {
    static constexpr int buildIndex = 1;
    static constexpr const char* sceneName = "Menu";
    // The scenes the loading screen loads by name.
    static constexpr const char* careerSceneName = "Career";
    static constexpr const char* driftSceneName = "Drift";
    // The pop-up's web links.
    static constexpr const char* moreGamesLink = "https://games.haulage.example/more";
    static constexpr const char* privacyPolicyLink = "https://games.haulage.example/privacy";
    static void Build(SceneLoader& loader);
};

}  // namespace haulage

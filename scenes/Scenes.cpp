#include "scenes/Scenes.h"

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/demo/RenderDemo.h"
#include "engine/ui/UI.h"
#include "game/profile/ProfileSaveWatch.h"
#include "game/services/AdOverlayView.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "scenes/drift/DriftSceneBuilder.h"
#include "scenes/drift_test/DriftTestScene.h"
#include "scenes/menu/MenuSceneBuilder.h"
#include "scenes/parking/ParkingSceneBuilder.h"
#include "scenes/splash/SplashSceneBuilder.h"

namespace haulage {

void RegisterScenes() {
    SceneManager::ClearRegistry();
    // Build index 0 is the start scene the platform opens at launch.
    SceneManager::Register(SplashSceneBuilder::buildIndex, SplashSceneBuilder::sceneName, &SplashSceneBuilder::Build);
    SceneManager::Register(MenuSceneBuilder::buildIndex, MenuSceneBuilder::sceneName, &MenuSceneBuilder::Build);
    SceneManager::Register(CareerSceneBuilder::buildIndex, CareerSceneBuilder::sceneName, &CareerSceneBuilder::Build);
    SceneManager::Register(DriftSceneBuilder::buildIndex, DriftSceneBuilder::sceneName, &DriftSceneBuilder::Build);
    // The drift trucks' test track, outside the game's own scene numbers.
    SceneManager::Register(DriftTestScene::kBuildIndex, DriftTestScene::kName,
                           [](SceneLoader&) { DriftTestScene::Build(); });
    // A showcase of the renderer and HUD widgets, for looking at and for the frame benchmark.
    SceneManager::Register(20, "RenderDemo", [](SceneLoader&) { RenderDemo::Build(); });
    SceneManager::Register(ParkingSceneBuilder::buildIndex, ParkingSceneBuilder::sceneName, &ParkingSceneBuilder::Build);
}

void AddGameSubsystems(Engine& engine, bool windowed) {
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    UISystem::Install(engine);
    InstallAdOverlayView();  // input, touches and widgets; before the renderer, which draws the overlay
    engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = windowed}));
    engine.AddSubsystem(std::make_unique<ProfileSaveWatch>());
}

}  // namespace haulage

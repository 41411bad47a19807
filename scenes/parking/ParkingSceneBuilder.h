#pragma once
// Build index 4: the parking scene. Entered from the menu it shows the list of courses and
// trucks; loaded again from there (or from a course's result screen, or at launch) it holds
// the ground, the ten course layouts, the five trucks, the follow and top cameras, the HUD
// with the on-screen controls, and the result screens, under ParkingManager.
#include <string>

namespace haulage {

class SceneLoader;
class ParkingManager;
class RenderTexture;

struct ParkingSceneBuilder {
    static constexpr int buildIndex = 4;
    static constexpr const char* sceneName = "Parking";
    static constexpr int truckCount = 5;
    static constexpr int groundTextureCount = 7;

    static void Build(SceneLoader& loader);
    // The two faces of the scene, for tests and tools.
    static void BuildCourseScene();
    static void BuildCourseList();
};

// Pieces of the parking HUD (ParkingSceneBuilder_Hud.cpp).
namespace parking_detail {
void BuildHud(ParkingManager& manager, int level, RenderTexture* topPicture);
}

}  // namespace haulage

#pragma once
// The parking scene's controller: one course of obstacles and a marked bay, driven with
// the truck chosen in the garage. Touching an obstacle costs one of three hits; the third
// hit loses the course, reaching the bay wins it (200 coins at once, the next course, and
// a new truck after the fifth and the tenth).
//
// Scene content it expects: the five trucks of `allTruckPlayers` (each with a VehicleRig,
// a ParkingHandler and a ParkingCar), the ten course layouts of `allParkingLevels`, the
// follow camera's three objects, the ground material and its looks, the HUD's hit counter
// and top-camera picture, the result screens, the unlock panel, fireworks and a hit sound.
#include "engine/core/Core.h"

#include <optional>
#include <vector>

namespace haulage {

class AudioSource;
class Material;
class Text;
class Texture2D;
class VehicleRig;

class ParkingManager : public Component {
public:
    // The live controller: the first one to start takes it.
    static inline Ref<ParkingManager> instance;

    std::vector<Ref<GameObject>> allTruckPlayers;  // indexed like selectedGameplayTruck
    Ref<GameObject> rig_Cam;                       // carries the RigCamera
    Ref<Transform> rig_MainCam_Pivot;              // moved by the end-of-course glide
    Ref<GameObject> pivot_Rig_Cam;                 // the camera's tilt
    std::vector<Ref<Texture2D>> allGroundTexture;
    Ref<Material> groundMat;
    int selectedGroundTextureIndex = 0;
    std::vector<Ref<GameObject>> allParkingLevels;  // indexed like selectedLevel
    int maxHitCount = 3;
    int currentHit = 3;  // hits left
    Ref<Text> hitCounterText;
    Ref<GameObject> renderCamImage;    // the top camera's picture on the HUD
    Ref<GameObject> hit_logo_Template; // mark put on an obstacle that was hit
    Ref<GameObject> levelCompletePannel;
    Ref<GameObject> levelFailPannel;
    bool canCamLerpAtEnd = false;
    Vec3 lastCamPosOffset{0.0f, 10.0f, -16.0f};  // where the win glide takes the camera pivot
    float camLerpSpeed = 1.0f;
    Ref<GameObject> fireworksParticles;
    Ref<AudioSource> hitParkingSound;
    Ref<GameObject> playerUnlockPannel;

    static constexpr int coinsPerWin = 200;
    static constexpr float failScreenDelay = 3.0f;
    static constexpr float winScreenDelay = 4.0f;
    static constexpr float cameraPitch = 26.0f;
    // The course after which the unlock panel comes before the win screen (1-based).
    static constexpr int unlockPanelAfterLevel = 5;

    // What a course changes on the scene: the ground's look and the truck's tuning.
    struct LevelSetup {
        int groundTextureIndex = 0;
        float engineTorque = 0.0f;  // 0: the truck's own
        bool allWheelDrive = false;
    };
    // The set-up of course index `level` (0 to 9); none above.
    static std::optional<LevelSetup> SetupFor(int level);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AllParkingPlayerAtStart();
    void AllParkingLevels();
    void CarHitWithCollider();
    void HitLogoAppear(GameObject* target);
    void FailedPannelAppear();
    void LevelCompleteParking();
    void CompletePannelAppear();
    void ShowUnlockPlayerPannel();
    void OnClaimUnlockPlayer();

    // The truck this course is driven with: the one shown at start (the truck selection
    // may change under a running course when a win unlocks a new truck).
    GameObject* SelectedTruck() const;
    VehicleRig* SelectedRig() const;
    bool levelLost() const { return lost_; }
    bool levelWon() const { return won_; }

private:
    Ref<GameObject> drivenTruck_;
    bool lost_ = false;
    bool won_ = false;
};

}  // namespace haulage

#pragma once
// The career scene's controller. One scene hosts all forty career levels (ten each of
// City, Jungle, Snow and Dessert); at start the controller picks the live level from the
// play selection, builds its route, creates the truck at point 0, chooses the trailer and
// runs the mission script as the route advances.
//
// This header is the whole data model, for every concern; the operations are split by
// concern into one source file each:
//   GameManager.cpp              the per-frame update (in its fixed order), shared helpers
//   GameManager_Startup.cpp      creation step and start step, minimap target, music
//   GameManager_Environment.cpp  the mode's look (environments and materials)
//   GameManager_Route.cpp        level points, rings, respawn, next-level unlock
//   GameManager_Script.cpp       mission script, pop-up notice, objectives, cutscenes
//   GameManager_Results.cpp      ring bonus, distance, victory, failure, panel buttons
//   GameManager_Fuel.cpp         truck fuel gauge and oil-tanker filling
//   GameManager_Trailer.cpp      placing the level trailer
//   GameManager_Cargo.cpp        loads put on the car transporter
//   GameManager_Cameras.cpp      view cycling, mirror glances, reverse camera, trailer view
//   GameManager_Coupling.cpp     coupling and uncoupling the level trailer
//   GameManager_Crane.cpp        the crane: hand-over, button modes, guide line, drops, its script steps
//   GameManager_Forklift.cpp     the forklift: hand-over and back, lift hint, its script steps
//   GameManager_Controls.cpp     assisted reverse onto the trailer, gear hints, level resets
//   GameManager_Weather.cpp      weather zones (rain and snow)
#include "engine/core/Core.h"
#include "game/career/CityCheckPoints.h"
#include "game/career/DessertCheckPoints.h"
#include "game/career/OffroadCheckPoints.h"
#include "game/career/SnowCheckPoints.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Animator;
class AudioSource;
class Button;
class GameTimer;
class GearSprite;
class Image;
class LineRendererController;
class Material;
class MeshRenderer;
class MinimapCompass;
class MinimapMap;
class MinimapMarker;
class RigCamera;
class Rigidbody;
class Text;
class Texture2D;
struct Sprite;

// The career mode of the live level.
enum class Modes { City = 0, Jungle = 1, Snow = 2, Dessert = 3 };

class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;
    // City at launch; kept across scene loads (a play selection outside 1..4 leaves it).
    static inline Modes modes = Modes::City;

    // === Level content (scene) ===========================================================
    // Per mode, one entry per level index 0..9. A level root's children, in order, are
    // its points. offroad* serves Jungle; Snow and Dessert have their own.
    std::vector<Ref<Transform>> cityLevels, offroadLevels, snowLevels, dessertLevels;
    std::vector<CityCheckPoints> cityLevelsCP;
    std::vector<OffroadCheckPoints> offroadLevelsCP;
    std::vector<SnowCheckPoints> snowLevelsCP;
    std::vector<DessertCheckPoints> dessertLevelsCP;
    // Route arrows and markers of each level; only the live level's group is shown.
    std::vector<Ref<GameObject>> allLevelPointsWithArrowCityMode, allLevelPointsWithArrowOffroadMode,
        allLevelPointsWithArrowSnowMode, allLevelPointsWithArrowDessertNewMode;
    std::vector<Ref<GameObject>> allPlayer_TruckTemplate;  // by truck index; the career uses 5
    std::vector<Ref<GameObject>> allTrailer_Truck;         // trailers standing in the scene

    // === Level state ======================================================================
    int nowCityLevel = 0;
    int nowOffroadLevel = 0;  // Jungle, Snow and Dessert
    std::vector<Ref<Transform>> levelPoints;
    int levelPointsIndex = 0;
    std::vector<Ref<GameObject>> currentLevelCheckPoints;  // rings in driving order
    int checkPointIndex = 0;
    Ref<Transform> previousCheckPoint;  // last ring passed that had a successor: the respawn place
    int totalBlueCircle = 0;
    int collectedBlueCircle = 0;
    int selectedPlayer = 0;
    int selectedTrailer = 4;
    Ref<GameObject> currentTruck;
    Ref<Rigidbody> currentTruckRb;
    Ref<GameObject> currentCrane, currentForkLifter;
    Ref<GameObject> currentVehicle;  // the vehicle whose travel is measured
    bool hasTrailerAttached = false;
    int gameCoins = 0;  // shown on the HUD only, never paid
    Vec3 lastPosition{0.0f};
    float totalDistance = 0.0f;
    bool isFirstCutScene = false, islastCutScene = false, isCutSceneRunning = false;
    bool isGameFinish = false;
    bool isMinimapTargetAssignFirstTime = true;
    int camIndex = 0;
    bool isInteriorCamSelected = false;

    // === Filled from the created truck ======================================================
    std::vector<Ref<GameObject>> allCameras;  // 5: [0] from the scene, [1] cab, [2..4] the truck's
    Ref<GameObject> interiorCam;
    Ref<Transform> targetLeftSideAngle, targetRightSideAngle, backMirrorTransform;
    Ref<GameObject> cloneTruckAudioSource;  // the running-engine sounds
    Ref<MinimapMap> minimap_Script;
    Ref<MinimapCompass> minimapCompassScript;
    Ref<MinimapMarker> minimapItemScript;
    Ref<Button> leftCraneBtn, rightCraneBtn, upCraneBtn, downCraneBtn;

    // === Scene references used at start ======================================================
    Ref<Text> levelText;
    Ref<Material> stormSkyMat;
    Ref<GameObject> thunderStorm;  // may be empty
    Ref<GameObject> start_OffbtnMain;
    Ref<GameObject> minimap_Parent;  // first child: the map and the compass
    Ref<GameObject> itemTemplate;    // the map marker's graphic
    std::shared_ptr<const Sprite> houseSprite;
    Ref<GameObject> craneControllerBtns;  // children 0..3: left, right, up, down
    Ref<AudioSource> bgmSound, mountainAmbienceSound;

    // === Mission script: notices, objectives, cutscenes ======================================
    Ref<GameObject> popUpPannel;  // animator states "Popup Move IN", "Popup Move OUT"
    Ref<Text> popUpText;
    Ref<GameObject> objectivePannel_Parent;  // carries a TypingScript
    Ref<GameObject> objectiveOkBtn;
    Ref<GameObject> fadeInOutPannel;  // animator state "Fade IN OUT"
    Ref<GameObject> runningCutSceneObject;
    std::vector<Ref<GameObject>> level1ScenesCityMode, level2ScenesCityMode, level3ScenesCityMode;
    std::vector<Ref<GameObject>> offroadModeCutScenes, snowModeCutScenes;
    std::vector<Ref<GameObject>> CityTrafficPaths;  // hidden until a script step shows one
    Ref<GameObject> rig_Canvas;                     // the vehicle package's driving HUD
    Ref<Image> bg_Minimap, border_Minimap, mask_Minimap;
    Ref<GameObject> simulatorUI;  // the driving controls
    Ref<GameObject> policeStationLvl9, leftGateClose, rightGateClose, leftGateOpen, rightGateOpen;

    // === Results, scoring and rewards =======================================================
    Ref<GameTimer> gameTimerScript;
    Ref<GameObject> coins_Addition_Parent;  // first child plays "Coin_Addition_Anim"
    Ref<GameObject> coin_BG;                // first child is the HUD coin text
    Ref<AudioSource> startSound;            // ring sound
    Ref<GameObject> arcadeBlueCircleParticles;  // effect template made at a ring pass
    Ref<GameObject> levelCompletePannel, victoryCompleteUI, amazingDriveRewardPannel, innerDataLevelComplete;
    Ref<Text> rewardAmountText;
    int coinsAmount = 0;  // the bonus on offer for a rewarded advert
    Ref<Text> adNotifyText;
    Ref<GameObject> congratulationsPannel;
    Ref<Text> timeTakenTxt, trafficRulesText, levelScoreTxt, totalDistanceTxt, coinsCollectedTxt, totalRewardTxt;
    Ref<GameObject> levelFailedPannel, pausePannel;
    // Shown when the level cannot go on (a part of its job is missing, or the crane or
    // forklift has turned over): why, with a restart and a menu button.
    Ref<GameObject> levelStuckPannel;
    Ref<Text> levelStuckText;
    Ref<GameObject> miniMap_ParentGameobject;  // the minimap HUD group
    Ref<AudioSource> victoryBG;
    Ref<GameObject> achEndLevelBtn;  // carries EndLevelAchievement

    // === Fuel and oil tanker ================================================================
    Ref<GameObject> oilTrailerFuelTankUI;
    Ref<Text> oilFillingValue;
    Ref<Image> oilCircleFiller;
    float currentFuelLtr = 0.0f;     // litres in the tanker
    float fuelFillingSpeed = 15.0f;  // litres per second
    bool isTankerFuelFull = true;    // true while no filling runs
    Ref<GameObject> truckFuelNotifyPannel;
    Ref<Image> fuelFillerBar;
    Ref<Text> fuelValueText;
    Ref<Animator> oilSmallPipeAnim;  // bool "oilYes" pours
    Ref<GameObject> oilTrailerFake;  // display-only tanker at the filling point
    static constexpr float tankerCapacity = 1000.0f;

    // === Driving controls and HUD ===========================================================
    bool hasSetTruckMass = false;  // set while the low-speed torque is applied
    Ref<GameObject> gearHand;
    Ref<GameObject> level2ReverseTrigger;
    Ref<LineRendererController> lineRendController;  // the guide line

    // === Cameras and mirrors ================================================================
    Ref<GameObject> innerCamParent, innerCamLeftRightBtn_Parent, info_UI;
    bool isLeftInsideDown = false, isRightInsideDown = false;
    float lerpSpeed = 0.1f;
    Ref<GameObject> rig_Camera;  // the follow-camera object
    Ref<RigCamera> rig_Cam;      // the follow camera itself

    // === Environment and weather ============================================================
    Ref<GameObject> cityEnvironment, offroadEnvironment;
    Ref<MeshRenderer> startingBase;  // its second material is the ground
    std::vector<Ref<MeshRenderer>> baseMeshesAll, roadMeshesAll, mountainMeshesAll;
    std::vector<Ref<MeshRenderer>> platformMeshesAll;  // their second material is the platform
    Ref<Material> jungleMat, jungleRoad, jungleMountain, junglePlatform;
    Ref<Material> snowMat, snowRoad, snowMountain, snowPlatform;
    Ref<Material> dessertMat, dessertRoad, dessertMountain, dessertPlatform;
    Ref<Material> treeAllMat;  // shared by every tree
    Ref<Texture2D> greenTree, snowTree;
    Ref<MeshRenderer> dessertRoad3Mesh;
    Ref<Material> dessertRoad2;
    std::vector<Ref<GameObject>> offroadMapImages;  // Jungle, Snow, Dessert
    Ref<Transform> rig_PivotCamTransform;           // carries the rain and snow screen effects
    Ref<AudioSource> rainSound;

    // === Trailer coupling ===================================================================
    Ref<GameObject> detachTrailerUIBtn;
    Ref<GearSprite> gearSpriteScript;

    // === Crane ===============================================================================
    Ref<GameObject> craneTemplate;
    Ref<GameObject> leftCraneArrow, rightCraneArrow, upCraneArrow, downCraneArrow;
    std::vector<Ref<GameObject>> allYellowArrowHover;  // left, right, up, down
    Ref<GameObject> dropCarBtn, dropPrisonCageBtn, dropWoodBtn, dropAnimalCageBtn, dropPoleBtn;
    Ref<Transform> lrCraneStartPoint;
    Ref<GameObject> cage1, cage2;

    // === Forklift ============================================================================
    Ref<GameObject> forkLifterTemplate;
    Ref<GameObject> lifterControllerBtns;
    Ref<GameObject> yellowArrow_FL, yellowHover_FL;

    // === Cargo loads ==========================================================================
    std::vector<Ref<GameObject>> loadingCars;
    std::vector<Ref<Transform>> transportTruckPos;  // first child of each: a placeholder

    // === Lifecycle ===========================================================================
    void Awake() override;   // creation step
    void Start() override;   // start step
    void Update() override;  // the per-frame work, in its fixed order

    // --- Start-up -----------------------------------------------------------------------------
    void GameFlowAtStart();
    void LevelTaskManager();
    void InstantiatingTruck();
    void MiniMapTargetAssigner();
    void CheckPointsAssignerAtStart();
    void SoundGameplayAtStart();
    // The mode's look (run by the creation step for play selections 1..4).
    void ModeEnvironmentAtStart();

    // --- Route ----------------------------------------------------------------------------------
    void LevelPointIncrementer();
    void CheckPointIncrementer();
    void SpawnAtCheckpoint();
    void IncrementNextLevel();

    // --- Mission script -------------------------------------------------------------------------
    void CheckCutSceneToPlay();
    void PannelNotification(std::string message);
    void ObjectivePannelNotify(std::string message);
    void ObjectiveOKBtnPress();
    void AssignCurrentCutScene(GameObject* cs);
    void AllThingsBeforeAfter(bool switcher);
    void EngineStartMainCall();
    void IfLevelIncrementNeededAfterCutScene();
    void DragFinishNow();
    void PopUpMoveOut();
    void ShowObjectiveOkBtn();

    // --- Results ---------------------------------------------------------------------------------
    void BlueCircleTrigger();
    void GameCoinsInc();
    void DisableCoinAddition();
    void DistanceMeter();
    void BeforeLevelComplete();
    void AfterVictoryCompleteUI();
    void CloseAmazingRewardUIPannel();
    void DisableAmazingDriveRewardUI();
    void WatchRewardedAdBtnPress();
    void LevelCompleted();
    void LevelFailed();
    // The level cannot go on: says why and offers a restart and the menu. Once.
    void LevelCannotGoOn(std::string why);
    void NextLevelBtn();
    void RestartBtn();
    void HomeBtn();
    void UpgradeBtn();
    void ReloadBtn();
    void ResetAllGame();
    void PauseBtnPress();
    void ResumeBtnPress();
    void ClearAdNotice();
    void CongratulationsDone();

    // --- Fuel and tanker ---------------------------------------------------------------------------
    void FuelBarUIAtStart();
    void FuelValueTruckAtStart(float fuelValue);
    void FuelBarUIUpdate();
    void EnableTankerFuelUIPannel();
    void OilTrailerFuelTank();
    void OilTankHasFUll();

    // --- Trailer and cargo ---------------------------------------------------------------------------
    void TruckWithTrailor();
    void TrailerPositionAndRotationAtStart(Transform* selectedTrailerTransform);
    void CarsLoadingOnTransportTruckAuto();

    // --- Coupling -------------------------------------------------------------------------------------
    // From the trailer's coupling trigger: the follow camera's distance and height for
    // this trailer and the object that entered (the truck's coupling point).
    void AttachTrailer(float trailer_Distance, float trailer_Height, GameObject* targett);
    void TrailerPositionSet();
    void DetachTrailer();
    void DeattachTrailerBtn();  // the uncouple button

    // --- Driving controls -----------------------------------------------------------------------------
    void TimeToReverseTruck();  // from the reverse marker's trigger
    void DownGearNow();
    void GearDownHappen();
    void GearUpHappen();
    void EnableReverseTriggerWithDelay();
    void CheckToAvtiveUI();
    void Mode1Btn();
    void Mode2Btn();
    void Mode3Btn();

    // --- Crane -----------------------------------------------------------------------------------------
    // Makes the crane at `pos` and hands the controls and the camera to it.
    void CraneControl(Transform* pos);
    // Which crane buttons work and which hint shows: 1 left/right (hint left), 2 left/right
    // (hint right), 3 up, 4 down, 5 all four; any other value none.
    void CraneUIBtnsInteractableORNot(int index);
    // The guide line from the crane to the level point it must reach next.
    void LineRedererPointsPassing();
    // Freezes the crane on the point just reached, facing `yRotation`.
    void ResettingCranePosAndRot(float yRotation);
    void DropCarFromCrane();
    void DropPrisonCageFromCrane();
    void DropWoodPackFromCrane();
    void DropAnimalCageFromCrane();
    void DropPoleFromCrane();

    // --- Forklift --------------------------------------------------------------------------------------
    // Makes the forklift at `pos` and hands the controls to it.
    void ForkLifterControl(Transform* pos);
    // The truck is driven again.
    void TruckControlBack();
    void ForkLifter_YellowArrowEnable();
    void ForkLifter_YellowArrowDisable();

    // --- Weather ---------------------------------------------------------------------------------------
    void WeatherChange();  // a weather zone entered: rain in City, snow in Jungle, toggled

    // --- Cameras ------------------------------------------------------------------------------------
    void InsideCamLerp();
    void LeftInsideDown() { isLeftInsideDown = true; }
    void LeftInsideUp() { isLeftInsideDown = false; }
    void RightInsideDown() { isRightInsideDown = true; }
    void RightInsideUp() { isRightInsideDown = false; }
    void ChangeCameraCustom();  // the camera button
    void EnablingReverseCam();
    void DisablingReverseCam();
    void SetRigCamDistanceAndHeight();

    // --- Helpers shared by the concerns ------------------------------------------------------------
    // allTrailer_Truck[selectedTrailer], or null.
    GameObject* LevelTrailer() const;
    // interiorCam while the cab view is chosen, else the follow camera.
    GameObject* DrivingCamera() const;
    // Hides the driving controls and switches the dashboard display off / shows them, full.
    void ControlsOff();
    void ControlsOn();
    static void SetDashboard(int displayKind);  // 0 full, 3 off
    static void SetKinematic(GameObject* vehicle, bool kinematic);
    void SetFollowCamera(float distance, float height);
    void ShowTraffic(int group);
    // Stops the truck where it is and offers only the uncouple button.
    void UncouplePrompt();
    // The level's points are measured from the live vehicle's position again (after a
    // teleport), so a jump never counts as distance driven.
    void RestartDistanceFrom(GameObject* vehicle);
    // Mode and level number (1-based) as the level-start events named them.
    int playedMode() const { return playedMode_; }
    int playedLevelNumber() const { return playedLevel_ + 1; }
    // How the level ended: won (the last point reached or the final cutscene over),
    // failed (a failure volume), and whether the results are fully shown: the rewards
    // stored and every statistics row counted up to its number.
    bool levelWon() const { return levelFinishing_ || victoryStarted_; }
    bool levelFailed() const { return levelFailed_; }
    // Why the level cannot go on, or empty while it can.
    const std::string& levelStuckReason() const { return levelStuckReason_; }
    bool ResultsShown() const;

private:
    // Routines of the cutscenes (d = the cutscene's length).
    Routine CutSceneEnd(float d);
    Routine CutSceneFade(float d);
    // The cutscene start without AssignCurrentCutScene (City level 1's inspection).
    void PlayCutSceneFrozen(GameObject* cs);
    void StartCutSceneRoutines(GameObject* cs);
    void CityScript(int level, int point);
    // The crane steps of City level indices 5 and 8 (points 10 on), and the forklift steps
    // of indices 3 and 8 (points up to 9).
    void CraneScript(int level, int point);
    void ForkliftScript(int level, int point);
    // The crane's two states between the points of its work.
    void CraneWork();
    void CraneDrive(int mode);
    void StartEngine(GameObject* vehicle);
    void OffroadScript(int level, int point);
    void TankerFillingStep();
    Routine StatisticsRoutine(int trafficPoints);
    Routine LevelFailedRoutine();
    void GrantRewardedBonus(int coins);
    void ShowAdNotice(std::string_view text);
    void LoadSceneFromPanel(int buildIndex);

    // The play selection as the level-start events saw it: the completion and failure
    // events name the level played, even after the selection moved on.
    int playedMode_ = 0;
    int playedLevel_ = 0;
    // Each end of a level runs once, whatever calls it again (a second last-point call,
    // a final cutscene, a failure volume entered twice).
    bool levelFinishing_ = false;
    bool victoryStarted_ = false;
    bool rewardsPaid_ = false;
    bool bonusGranted_ = false;
    bool levelFailed_ = false;
    bool statisticsDone_ = false;
    std::string levelStuckReason_;
    // Seconds the crane or forklift being driven has lain turned over.
    float overturnedSeconds_ = 0.0f;
    void WatchWorkVehicle();
};

}  // namespace haulage

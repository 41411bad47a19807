#pragma once
// The drift race's controller. It shows the chosen level's content, hands that level's race
// path and grid to the race (the racing kit), plays the start cut-scene and then starts the
// race's count-down, releases the opponents at the start signal, runs the nitro boost
// (pick-ups, the button, the drain), shows the race progress in per cent, and at the
// player's finish shows the place, unlocks the next level, offers a coin reward for an
// advert, and leads on to the next level, a restart or the menu.
//
// The operations are split by concern: set-up, start, the frame and the boost here
// (DriftManager.cpp); the start sequence, finish, reward and navigation (_Race).
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

namespace haulage {

class RaceManager;
class RaceProgressTracker;
class VehicleControlDrift;

class DriftManager : public Component {
public:
    DriftManager() = default;
    DriftManager(const DriftManager&) = default;

    // The live controller of the loaded race; null when none.
    static inline DriftManager* instance = nullptr;

    // --- Scene content ----------------------------------------------------------------------
    Ref<GameObject> racingMapEnvironment;
    Ref<VehicleControlDrift> vehicleControlDrift;  // the player's truck, found at the first boost press
    std::vector<Ref<GameObject>> trucksAI;         // opponent templates for SpawnAI
    std::vector<Ref<Transform>> spawnPointsAI;     // their spawn points, used up as drawn
    Ref<Transform> currentSpawnTransform;
    std::vector<Ref<GameObject>> driftLevels;      // one content root per level
    int currentDriftLevel = 0;
    std::vector<Ref<Transform>> pathContainerRace;   // per level: the race path container
    std::vector<Ref<Transform>> spawnContainerRace;  // per level: the grid
    std::vector<Ref<Transform>> driftAIStartPoint;   // per level: the first path node
    Ref<GameObject> mainCamera;
    Ref<GameObject> currentPlayerTruck;  // handed over by the race once it placed the racers
    Ref<GameObject> canvasRace;          // the race's own canvas
    Ref<GameObject> canvasDriftRace;     // the in-race display, from the start signal to the finish
    Ref<AudioSource> raceCompleteSound;
    bool isNitroBoosterBtnPress = false;
    Ref<Image> nitroFiller;
    float nitroFillerSpeed = 0.1f;  // gauge drain per second (a full gauge lasts 10 s)
    Ref<GameObject> boosterBtn;
    Ref<GameObject> fallParticle;   // the boost effect
    Ref<GameObject> pausePannel;
    Ref<Text> playerPosRankUI;
    std::vector<Ref<GameObject>> playerCamera;
    int camIndex = 0;
    Ref<GameObject> driftSoundObject;
    Ref<GameObject> nextBtn;
    std::shared_ptr<const Sprite> greyNextSprite;
    Ref<GameObject> victoryUIScreen;
    Ref<GameObject> lossUIScreen;   // shown at a lost finish
    Ref<AudioSource> pickSound;
    Ref<GameObject> cameraMusicBG;
    Ref<RaceProgressTracker> playerProgressTracker;
    float playerProgressValue = 0.0f;
    std::vector<float> totalLevelSaveProgress;  // per level: the path length used as 100 %
    float totalLevelProgressValue = 0.0f;
    Ref<Text> percText;
    Ref<GameObject> amazingDriveRewardPannel;
    Ref<Text> adNotifyText;
    Ref<GameObject> congratulationsPannel;
    Ref<Text> rewardAmountText;
    int coinsAmount = 0;

    // The race this controller hands its level to.
    Ref<RaceManager> race;

    // --- Operations ---------------------------------------------------------------------------
    void StartBtnPress();
    void DisableStartingCamCS();
    void OpponentRacerAll();
    void Booster(int value);
    void NitroPickUp(int index);
    void FinishRace();
    void DisableVictoryCompleteUIScreen();
    void DisableRacer();
    void WatchRewardedAdBtnPress();
    void CloseAmazingRewardUIPannel();
    void PauseBtnPress();
    void ResumeBtnPress();
    void Restart();
    void Home();
    void DriftingLevelComplete();
    void SwitchCamBtnPress();
    void ResetPlayerTruck();
    void SpawnAI();
    // The next level unlocked and selected.
    void IncrementNextLevel();

    // What the race tells the game (bound to its events in the scene).
    void RacersPlaced(GameObject* player);
    void PlayerTrackerAssigned(RaceProgressTracker* tracker);
    void RacerLapCompleted(RaceProgressTracker* tracker);
    void RacerFinished(RaceProgressTracker* tracker);
    void RacerRespawned(RaceProgressTracker* tracker);

    // The player's place at the finish (0 before), and whether that was a win.
    int finishPlace = 0;
    bool raceWon = false;
    // The start cut-scene's length, seconds.
    float cutSceneSeconds = 18.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    VehicleControlDrift* PlayerVehicle() const;
    void EndBoost();
    void GrantReward(int coins);
    void HideCongratulations();
    void ClearAdNotice();
    void ShowAdNotice(const char* text);
    bool rewardGranted_ = false;
    bool finished_ = false;
    bool started_ = false;
};

}  // namespace haulage

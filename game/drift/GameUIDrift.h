#pragma once
// The drift race's display and scoring. It owns the race state the trucks and cameras read
// and write (start and finish, the drift counter, the off-track, wrong-way and braking
// flags), shows the race's count-down, turns the player's drift counter into drift coins
// with a 1X, 2X or 3X multiplier, keeps the off-track penalty time, shows the lap and best
// times, the speed, gear and rpm, and at the finish works out stars and prizes, stores them
// and shows the finish screen. It also holds the pause screen's sound switches and the
// restart and menu buttons, which fade out and load in the background.
//
// The operations are split by concern: set-up, count-down and car display here
// (GameUIDrift.cpp), drift scoring and the finish (_Scoring), pause, sound and scene
// changes (_Menu).
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>

namespace haulage {

class AIVehicleDrift;
struct AsyncOperation;

class GameUIDrift : public Component {
public:
    GameUIDrift() = default;
    GameUIDrift(const GameUIDrift&) = default;

    // The live display of the loaded race; null when none is loaded.
    static inline GameUIDrift* manage = nullptr;

    // --- Settings records (filled by the scene) ---------------------------------------
    struct GameStart {
        Ref<GameObject> root;
        Ref<Text> startTimeUI;  // the count-down, with an audio source
        Ref<GameObject> loading;
        Ref<Image> loadingBar;
        Ref<Animator> FadeBackGround;  // bool "FadeOut"
    };
    struct GamePlay {
        Ref<GameObject> root;
        Ref<GameObject> buttonsUI;  // on-screen steering buttons
        Ref<GameObject> accelUI;    // tilt steering controls
        Ref<Image> wrongWay;
        Ref<Image> driftWheel;      // the drift gauge (filled)
        Ref<Image> brakeWarning;
        Ref<Text> currentTime, bestTime, driftCoins, driftText;
        Ref<Text> driftXText;       // carries an animator
        Ref<Text> penaltyText;
    };
    struct GamePuased {
        Ref<GameObject> root;
        Ref<Toggle> audioToggle, musicToggle;
    };
    struct StarClass {
        float Star1Time = 0.0f, Star2Time = 0.0f, Star3Time = 0.0f;  // seconds for 1, 2, 3 stars
        Ref<Image> Star1, Star2, Star3;
    };
    struct GameFinish {
        Ref<GameObject> root;
        Ref<Text> yourTime, penaltyTime, bestTime, racePrize, driftPrize, totalPrize;
        StarClass stars;
    };
    struct Panels {
        GameStart gameStart;
        GamePlay gamePlay;
        GamePuased gamePuased;
        GameFinish gameFinish;
    };
    struct CarUI {
        Ref<Image> tachometerNeedle;
        Ref<Image> barShiftGUI;  // boost reserve
        Ref<Text> speedText, GearText;
    };
    struct Sounds {
        Ref<AudioSource> music;
        std::shared_ptr<AudioClip> countDown, countStart;
    };

    Panels panels;
    CarUI carUI;
    Sounds sounds;

    // --- State ---------------------------------------------------------------------------
    int totalDriftCoins = 0;   // banked this race
    int earnCoins = 0;         // points of the running drift (counter - 100)
    int totalEarnCoins = 0;    // the running drift's coins after the multiplier
    bool canDrift = false;     // drifts may be counted
    int driftAmount = 0;       // the player's drift counter
    float penaltyTime = 0.0f;  // seconds off the track
    bool gameStarted = false;
    bool gamePaused = false;
    bool gameRest = false;     // a scene change is under way: buttons are ignored
    bool gameFinished = false;
    int racePrize = 0, totalPrize = 0;
    int currentLevelNumber = 0;  // scene number to load
    float menuLoadTime = 0.0f;
    std::shared_ptr<AsyncOperation> sceneLoadingOperation;
    Ref<AIVehicleDrift> AIVehicleScript;  // the player's lap timer, taken at the finish
    float timerDrift = 1.0f;              // drift cool-down, seconds
    bool carPenalty = false;
    bool carWrongWay = false;
    bool carBrakeWarning = false;
    int gearst = 0;
    float thisAngle = -150.0f;
    float startTimer = 1.0f;
    int startCont = 3;
    Ref<AudioSource> driftAudioSource;

    // Stars of this finish (0..3) and whether the finish screen is up.
    int starsEarned = 0;
    bool finishShown = false;

    // --- Operations ------------------------------------------------------------------------
    static std::string FormatSeconds(float elapsed);
    // The race's count-down calls (3, 2, 1), then its start signal: one count-down, after
    // the start cut-scene, whose "START" starts the lap clock, the player and the opponents.
    void CountDown(int value);
    void StartSignal();

    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void MainMenu();
    void DisableAudio(bool on);
    void DisableMusic(bool on);

    // This track's best lap (seconds, 0: none) and best stars, kept per track beside the
    // scene-wide keys.
    static float TrackBestTime(int level);
    static int TrackStars(int level);
    static std::string TrackBestKey(int level);
    static std::string TrackStarKey(int level);
    // The scene-wide keys, by the scene's build number.
    std::string BestTimeKey() const;
    std::string LevelStarKey() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CountDownFrame(float dt);
    void CountDownCall(int value);
    void CarDisplay();
    void LoadingBar(float dt);
    void CancelDrift();
    void DriftScoring(float dt);
    void Finish();
    void LoadSceneAfter(int buildIndex, float seconds);
    Routine SceneLoad(int buildIndex, float seconds);
    Routine SceneLoadAsync(int buildIndex);
    void ListenerVolumeFromProfile();
    int Level() const;
    std::string lastMultiplier_;
    bool countingDown_ = false;
    float trackBest_ = 0.0f;  // this track's best when the race began
    int raceLevel_ = 0;       // the level index raced (the selection at set-up)
    bool loadReleased_ = false;
};

}  // namespace haulage

// Set-up, the count-down and the car display.
#include "game/drift/GameUIDrift.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

#include <fmt/format.h>

namespace haulage {

namespace {
constexpr Vec4 kGearGreen{0.30f, 0.95f, 0.35f, 1.0f};
constexpr Vec4 kReverseRed{1.0f, 0.25f, 0.2f, 1.0f};
}  // namespace

// Works in whole hundredths, cut off rather than rounded, so the three parts cannot disagree. For
// 75.5 s, x is 7550: 7550 / 6000 = 1 minute, 1550 / 100 = 15 seconds and 50 hundredths, giving
// "01:15.50".
std::string GameUIDrift::FormatSeconds(float elapsed) {
    const long long x = static_cast<long long>(elapsed * 100.0f);
    return fmt::format("{:02}:{:02}.{:02}", x / 6000, (x % 6000) / 100, x % 100);
}

int GameUIDrift::Level() const { return raceLevel_; }

// Keyed by the scene's build number, so tracks raced in the same scene share this entry;
// TrackBestKey keeps them apart. An object without a scene uses index 0.
std::string GameUIDrift::BestTimeKey() const {
    return ProfileKeys::Indexed(ProfileKeys::BestTime, gameObject().scene() ? gameObject().scene()->buildIndex() : 0);
}

std::string GameUIDrift::LevelStarKey() const {
    return ProfileKeys::Indexed(ProfileKeys::LevelStar, gameObject().scene() ? gameObject().scene()->buildIndex() : 0);
}

std::string GameUIDrift::TrackBestKey(int level) { return ProfileKeys::Indexed(ProfileKeys::DriftBestTime, level); }
std::string GameUIDrift::TrackStarKey(int level) { return ProfileKeys::Indexed(ProfileKeys::DriftLevelStar, level); }
float GameUIDrift::TrackBestTime(int level) { return ProfileStore::GetFloat(TrackBestKey(level)); }
int GameUIDrift::TrackStars(int level) { return ProfileStore::GetInt(TrackStarKey(level)); }

// The stored flag is inverted: 0 means sound on, and a nonzero value mutes the listener.
void GameUIDrift::ListenerVolumeFromProfile() {
    AudioListener::volume = ProfileStore::GetInt(ProfileKeys::AudioActive) != 0 ? 0.0f : 1.0f;
}

void GameUIDrift::Awake() {
    manage = this;
    // The race's own level: the selection moves on to the next one when the player wins.
    raceLevel_ = MainMenuHandler::selectedLevel;
    // Both values are global and outlive a scene. Leaving from the pause screen resets the time
    // scale but not the listener's pause, so a new race has to clear it here.
    AudioListener::pause = false;
    Time::timeScale = 1.0f;
    trackBest_ = TrackBestTime(Level());
    // A best of 0 means no lap is stored yet.
    if (trackBest_ != 0.0f)
        if (Text* t = panels.gamePlay.bestTime.get()) t->text = "Best: " + FormatSeconds(trackBest_);
    const bool soundOn = ProfileStore::GetInt(ProfileKeys::AudioActive) == 0;
    const bool musicOn = ProfileStore::GetInt(ProfileKeys::MusicActive) == 0;
    // Set without notifying, so that showing the stored switches does not run their change
    // handlers and write the profile again.
    if (Toggle* t = panels.gamePuased.audioToggle.get()) t->SetIsOnWithoutNotify(soundOn);
    if (Toggle* t = panels.gamePuased.musicToggle.get()) t->SetIsOnWithoutNotify(musicOn);
    ListenerVolumeFromProfile();
    if (AudioSource* m = sounds.music.get()) m->mute = !musicOn;
    if (Text* t = panels.gameStart.startTimeUI.get()) t->text.clear();
}

void GameUIDrift::OnDestroy() {
    // Clears the pointer only if it is still this object's; another display may have set it in its
    // own Awake before this one is destroyed.
    if (manage == this) manage = nullptr;
}

// Picks the touch layout, in Mobile control mode only. An empty setting counts as "Buttons"; a
// value other than "Buttons" or "Accel" hides both control groups.
void GameUIDrift::Start() {
    const AIControl* ai = AIControl::manage;
    if (!ai || ai->controlMode != ControlModeDrift::Mobile) return;
    const std::string layout = ProfileStore::GetString(ProfileKeys::ControlMode);
    const bool buttons = layout.empty() || layout == "Buttons";
    const bool tilt = layout == "Accel";
    if (GameObject* g = panels.gamePlay.buttonsUI.get()) g->SetActive(buttons);
    if (GameObject* g = panels.gamePlay.accelUI.get()) g->SetActive(tilt);
}

void GameUIDrift::Update() {
    const float dt = Time::deltaTime;
    CountDownFrame(dt);
    CarDisplay();
    // Runs before the early return below, so a restart or menu load begun from the finish screen
    // still progresses.
    LoadingBar(dt);

    GamePlay& play = panels.gamePlay;
    if (carPenalty) penaltyTime += dt;
    if (Text* t = play.penaltyText.get()) t->color = carPenalty ? Vec4(1.0f, 0.2f, 0.2f, 1.0f) : Vec4(1.0f);
    if (Image* w = play.wrongWay.get()) w->gameObject().SetActive(carWrongWay);
    if (Image* b = play.brakeWarning.get()) b->color = Vec4(1.0f, 1.0f, 1.0f, carBrakeWarning ? 1.0f : 0.2f);

    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    const AIVehicleDrift* lap = car ? car->AIVehicle.get() : nullptr;
    if (Text* t = play.currentTime.get()) t->text = "Time: " + FormatSeconds(lap ? lap->playerCurrentTime : 0.0f);
    if (Text* t = play.bestTime.get()) t->text = "Best: " + FormatSeconds(trackBest_);
    if (Text* t = play.penaltyText.get()) t->text = "Penalty: " + FormatSeconds(penaltyTime);
    if (Text* t = play.driftCoins.get()) t->text = "Drift Coins: " + std::to_string(totalDriftCoins);

    // The order matters at the finish: CancelDrift drops the unbanked coins of a drift still
    // running before Finish adds up the prize. finishShown lets Finish run once, although this
    // branch is taken on each later frame.
    if (gameFinished || carWrongWay) {
        CancelDrift();
        if (gameFinished && !finishShown) Finish();
        return;
    }
    DriftScoring(dt);
}

// --- Count-down ------------------------------------------------------------------------

void GameUIDrift::CountDown(int value) { CountDownCall(value); }

void GameUIDrift::StartSignal() { CountDownCall(0); }

// Shows one step of the count-down and restarts its shrink animation. A positive value is shown as
// a number, 0 starts the race, and a negative value only blanks the label. The race starts even if
// the label or its audio source is absent.
void GameUIDrift::CountDownCall(int value) {
    Text* text = panels.gameStart.startTimeUI.get();
    countingDown_ = true;
    startTimer = 1.0f;
    startCont = value;
    AudioSource* voice = text ? text->GetComponent<AudioSource>() : nullptr;
    if (text) {
        text->gameObject().SetActive(true);
        text->fontSize = 200.0f;
    }
    if (startCont > 0) {
        if (text) text->text = std::to_string(startCont);
        if (voice && sounds.countDown) voice->PlayOneShot(sounds.countDown);
    } else if (startCont == 0) {
        // The touch driver ignores steering and resets the inputs until this flag is set.
        gameStarted = true;
        if (text) text->text = "START";
        if (voice && sounds.countStart) voice->PlayOneShot(sounds.countStart);
    } else if (text) {
        text->text.clear();
    }
    --startCont;
}

void GameUIDrift::CountDownFrame(float dt) {
    Text* text = panels.gameStart.startTimeUI.get();
    // The exact comparison with 0 works because MoveTowards stops on its target instead of passing
    // it. "START" therefore stays up for the one second set by CountDownCall, then the label is
    // hidden.
    if (gameStarted && startTimer == 0.0f) {
        if (text) text->gameObject().SetActive(false);
        return;
    }
    // Nothing to show until the race's count-down makes its first call.
    if (!countingDown_) return;
    startTimer = Mathf::MoveTowards(startTimer, 0.0f, dt);
    // Shrinks the label towards size 1. With dt = 0.02 a size of 200 becomes 200 - 199 * 0.04 =
    // 192.04, cut to 192. Cutting the fraction keeps the size whole. Before the start, the
    // shrinking stops once the timer runs out, until the next call resets both.
    if ((startTimer > 0.0f || gameStarted) && text)
        text->fontSize = std::trunc(Mathf::Lerp(text->fontSize, 1.0f, 2.0f * dt));
}

// --- Car display -------------------------------------------------------------------------

void GameUIDrift::CarDisplay() {
    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    if (!car) return;
    gearst = car->currentGear;
    if (Text* t = carUI.speedText.get()) t->text = std::to_string(static_cast<int>(car->speed));
    if (Text* t = carUI.GearText.get()) {
        // Speed decides before gear: at 1 or below the display reads "N" whatever gear is engaged.
        // Above that, a gear of 0 or less reads "R".
        if (gearst > 0 && car->speed > 1.0f) {
            t->text = std::to_string(gearst);
            t->color = kGearGreen;
        } else if (car->speed > 1.0f) {
            t->text = "R";
            t->color = kReverseRed;
        } else {
            t->text = "N";
            t->color = Vec4(1.0f);
        }
    }
    // 20 rpm move the needle by one degree, from an offset of -175. At 3000 rpm the angle is 150 -
    // 175 = -25; from 5300 rpm on it stays at the upper stop of 90. The image is turned by the
    // negated angle.
    thisAngle = Mathf::Clamp(car->motorRPM / 20.0f - 175.0f, -180.0f, 90.0f);
    if (Image* n = carUI.tachometerNeedle.get()) n->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -thisAngle));
    if (Image* b = carUI.barShiftGUI.get()) {
        Vec3 s = b->transform().localScale();
        // A reserve of 100 gives the bar its full width and 50 gives half; only x is scaled.
        s.x = car->powerShift / 100.0f;
        b->transform().SetLocalScale(s);
    }
}

}  // namespace haulage

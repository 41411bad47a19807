// Drift scoring and the finish.
#include "engine/store/ProfileStore.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {

// The multiplier's label animation: restarted when the label moves up a step.
constexpr const char* kMultiplierState = "Pop";

}  // namespace

// Update calls this on each frame spent the wrong way or finished, so the counter cannot build up
// meanwhile.
void GameUIDrift::CancelDrift() {
    GamePlay& play = panels.gamePlay;
    driftAmount = 0;
    if (Image* g = play.driftWheel.get()) {
        // Emptying the gauge matters beyond the picture: DriftScoring takes a full gauge as the
        // sign that a drift is waiting to be banked.
        g->fillAmount = 0.0f;
        g->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (Text* t = play.driftText.get()) t->text.clear();
    if (Text* x = play.driftXText.get()) x->gameObject().SetActive(false);
    // The running drift's coins are lost, not banked.
    earnCoins = totalEarnCoins = 0;
    lastMultiplier_.clear();
}

// Turns the drift counter into coins in two phases. Above 100 the drift is running: its value is
// worked out afresh each frame and nothing is banked. At 100 or below, once canDrift allows it,
// the finished drift is added to the race total and the gauge goes back to following the counter.
void GameUIDrift::DriftScoring(float dt) {
    GamePlay& play = panels.gamePlay;
    // The cool-down after a drift ended: once it is over, drifts count again.
    if (timerDrift != 0.0f)
        timerDrift = Mathf::MoveTowards(timerDrift, 0.0f, dt);
    else
        canDrift = true;

    Image* gauge = play.driftWheel.get();
    if (static_cast<float>(driftAmount) / 100.0f > 1.0f) {
        // Rearmed on each frame of the drift, so the cool-down is measured from the last frame
        // above 100.
        timerDrift = 1.0f;
        earnCoins = driftAmount - 100;
        if (gauge) {
            gauge->fillAmount = 1.0f;
            gauge->transform().SetLocalRotation(gauge->transform().localRotation() * Euler(0.0f, 0.0f, -500.0f * dt));
        }
        if (Text* t = play.driftText.get()) t->text = std::to_string(earnCoins);
        Text* label = play.driftXText.get();
        if (label) label->gameObject().SetActive(true);
        std::string mult;
        // The multiplier applies to the whole amount, not just the part above the step: 150 points
        // give 150 coins, 151 give 302, 300 give 600 and 301 give 903.
        if (earnCoins >= 301) {
            mult = "3X";
            totalEarnCoins = earnCoins * 3;
        } else if (earnCoins >= 151) {
            mult = "2X";
            totalEarnCoins = earnCoins * 2;
        } else {
            mult = "1X";
            totalEarnCoins = earnCoins;
        }
        if (label) {
            // The label animates only on a move from 1X to 2X or from 2X to 3X. The first label of
            // a drift does not, since lastMultiplier_ is empty then.
            const bool stepUp = (mult == "3X" && lastMultiplier_ == "2X") || (mult == "2X" && lastMultiplier_ == "1X");
            label->text = mult;
            if (stepUp)
                if (Animator* a = label->GetComponent<Animator>()) a->Play(kMultiplierState, 0.0f);
        }
        lastMultiplier_ = mult;
        return;
    }
    if (!canDrift) return;
    if (gauge && gauge->fillAmount >= 1.0f) {
        // A drift has just ended and its cool-down is over: its coins are banked.
        totalDriftCoins += totalEarnCoins;
        // Must be cleared with the banking: a counter of exactly 100 fills the gauge too, and the
        // next frame would bank the same coins again.
        totalEarnCoins = 0;
        earnCoins = 0;
    }
    const float fill = static_cast<float>(driftAmount) / 100.0f;
    if (gauge) {
        gauge->fillAmount = fill;
        gauge->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (Text* t = play.driftText.get()) t->text.clear();
    if (Text* x = play.driftXText.get()) x->gameObject().SetActive(false);
    lastMultiplier_.clear();
    if (AudioSource* s = driftAudioSource.get()) {
        // The sound runs while the counter is above 20. Checking isPlaying keeps it from
        // restarting on each frame. Above 100 this point is not reached, so the sound is left as
        // it is.
        if (fill > 0.2f && !s->isPlaying())
            s->Play();
        else if (fill <= 0.2f && s->isPlaying())
            s->Stop();
    }
}

// Settles the race: reads the lap, updates the best times, grades stars and prize, fills the
// finish screen and credits the profile. It adds to the stored score, so it must run once per
// race; Update checks finishShown for that.
void GameUIDrift::Finish() {
    finishShown = true;
    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    AIVehicleScript = car ? car->AIVehicle.get() : nullptr;
    const float t = AIVehicleScript ? AIVehicleScript->playerBestTime : 0.0f;
    const float p = penaltyTime;
    const int n = gameObject().scene() ? gameObject().scene()->buildIndex() : 0;
    const int level = Level();
    GameFinish& fin = panels.gameFinish;
    if (Text* x = fin.yourTime.get()) x->text = "Current: " + FormatSeconds(t);
    if (Text* x = fin.penaltyTime.get()) x->text = "Penalty: " + FormatSeconds(p);

    // The scene-wide best as it always was; the track's own best is what is shown.
    const std::string sceneKey = BestTimeKey();
    const float sceneBest = ProfileStore::GetFloat(sceneKey);
    // A stored 0 means no time yet. The lap is compared and saved without the penalty, which
    // counts only towards the stars.
    if (sceneBest == 0.0f || t < sceneBest) ProfileStore::SetFloat(sceneKey, t);
    float best = TrackBestTime(level);
    if (best == 0.0f || t < best) {
        best = t;
        ProfileStore::SetFloat(TrackBestKey(level), t);
    }
    trackBest_ = best;
    if (Text* x = fin.bestTime.get()) x->text = "Best: " + FormatSeconds(best);

    StarClass& s = fin.stars;
    // Prizes grow with the scene's build number: scene 5 pays the full 3000, 2000, 1500 or 1000,
    // and scene 2 pays two fifths, so 1200 for three stars.
    const float scale = static_cast<float>(n) / 5.0f;
    // Taking the penalty off the limit equals adding it to the lap. With a limit of 60 s and 5 s
    // of penalty, a lap of 54 s earns three stars and one of 55 s does not. The strictest limit is
    // tested first.
    if (t < s.Star3Time - p) {
        starsEarned = 3;
        racePrize = static_cast<int>(scale * 3000.0f);
    } else if (t < s.Star2Time - p) {
        starsEarned = 2;
        racePrize = static_cast<int>(scale * 2000.0f);
    } else if (t < s.Star1Time - p) {
        starsEarned = 1;
        racePrize = static_cast<int>(scale * 1500.0f);
    } else {
        starsEarned = 0;
        racePrize = static_cast<int>(scale * 1000.0f);
    }
    Image* starImages[3] = {s.Star1.get(), s.Star2.get(), s.Star3.get()};
    for (int i = 0; i < starsEarned; ++i)
        if (starImages[i]) starImages[i]->color = Vec4(1.0f);
    // The scene-wide entry takes this race's result even when it is lower; the track's own entry
    // only rises.
    ProfileStore::SetInt(LevelStarKey(), starsEarned);
    if (starsEarned > TrackStars(level)) ProfileStore::SetInt(TrackStarKey(level), starsEarned);

    totalPrize = totalDriftCoins + racePrize;
    if (Text* x = fin.racePrize.get()) x->text = "Track: " + std::to_string(racePrize);
    if (Text* x = fin.driftPrize.get()) x->text = "Drift Coins: " + std::to_string(totalDriftCoins);
    if (Text* x = fin.totalPrize.get()) x->text = "Total: " + std::to_string(totalPrize);

    if (GameObject* g = panels.gamePlay.root.get()) g->SetActive(false);
    if (GameObject* g = panels.gamePuased.root.get()) g->SetActive(false);
    if (GameObject* g = fin.root.get()) g->SetActive(true);

    ProfileStore::SetInt(ProfileKeys::GameScore, ProfileStore::GetInt(ProfileKeys::GameScore) + totalPrize);
    // Only raises the stored level: a replay of a lower-numbered scene leaves it alone.
    if (ProfileStore::GetInt(ProfileKeys::CurrentLevelUnlocked) <= n) ProfileStore::SetInt(ProfileKeys::CurrentLevelUnlocked, n);
}

}  // namespace haulage

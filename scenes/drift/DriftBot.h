#pragma once
// A driver for the drift races that plays as a player does: it taps the start button (and
// skips the cut-scene), then holds the on-screen arrows and pedals with injected touches
// (the same path a finger takes: the event system, MobileControl and the truck's touch
// driver), follows the opponents' path nodes at the track's speed profile, throws the truck
// sideways with the handbrake into the sharper bends, fires the nitro on the straights, and
// stops once the finish panel is up. Put back on the path with the reset button when stuck.
//
//   haulage --headless --play drift:N   ->   PlayDriftLevel(engine, N, std::cout)
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "scenes/common/BotFinger.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace haulage {

class GameObject;
class Transform;
class VehicleControlDrift;

class DriftBot : public Subsystem {
public:
    enum class Outcome { Running, Finished, Failed };

    // Seconds of game time after which the bot gives up.
    float limitSeconds = 420.0f;
    // Watch the 18 s start cut-scene instead of skipping it.
    bool watchCutScene = false;
    // The share of the track's speed profile the bot drives at.
    float pace = 1.0f;

    void EndFrame() override;

    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    float elapsed() const { return elapsed_; }
    // Read off the finish panel.
    int place() const { return place_; }
    float lapTime() const { return lapTime_; }
    int stars() const { return stars_; }
    int driftCoins() const { return driftCoins_; }
    int totalPrize() const { return totalPrize_; }
    // How many times the drift counter passed 100 (a drift that scored).
    int scoredDrifts() const { return scoredDrifts_; }
    int resets() const { return resets_; }

private:
    void ReleaseAll();
    void Tap(GameObject* target);
    void Drive(VehicleControlDrift& car, float dt);
    void ReadFinish();
    // A point `ahead` metres along the node chain from the truck's next node.
    Vec3 AlongPath(Transform* from, const Vec3& here, float ahead, float* slowest, float brakeFor) const;

    BotFinger gas_{9201}, brake_{9202}, left_{9203}, right_{9204}, hand_{9205}, nitro_{9206};
    int tapPointer_ = 9210;
    int tapping_ = 0;
    Vec2 tapAt_{0.0f};
    Outcome outcome_ = Outcome::Running;
    std::string reason_;
    float elapsed_ = 0.0f;
    float sinceTap_ = 0.0f;
    bool started_ = false;
    bool skipped_ = false;
    float stuckFor_ = 0.0f;
    float handFor_ = 0.0f;
    float handCool_ = 0.0f;
    bool countedDrift_ = false;
    int place_ = 0;
    float lapTime_ = 0.0f;
    int stars_ = 0;
    int driftCoins_ = 0;
    int totalPrize_ = 0;
    int scoredDrifts_ = 0;
    int resets_ = 0;
};

// Plays drift race `race` (1 to 10) on `engine`: from the first-start profile (written when
// absent), loads the drift scene with that race selected, adds what the run needs (physics,
// touches) when the engine lacks it, runs until the finish panel shows or time is up, and
// writes the last line, "result: completed drift:N place P lap SS.SS stars S coins C ..." or
// "result: failed drift:N ...". Returns 0 only when the race was finished in a winning place
// (first or second). `limitSeconds` > 0 cuts the run short after that much game time.
int PlayDriftLevel(Engine& engine, int race, std::ostream& out, float frameSeconds = 0.02f, float limitSeconds = 0.0f);
// The race number of a --play argument "drift:N" (1..10), -1 for a "drift:" that names no
// race, 0 when it is no drift argument.
int DriftLevelOfPlayArgument(std::string_view play);

}  // namespace haulage

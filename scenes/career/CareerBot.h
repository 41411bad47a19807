#pragma once
// A driver for the career levels that plays as a player does: every action is an injected
// touch on what the screen shows. It starts the engine, confirms objectives and the
// tutorial's prompts, holds the pedals and arrow buttons along the level's driving lines
// (the `via` of each point, then the point itself), passes the rings on the way, couples
// by stopping at the staging spot ahead of the trailer and reversing straight onto its
// hitch, presses the uncouple button and the filling-station panel's button when they
// come up, answers the bonus advert offer (declines, or watches when bots are told to),
// and waits until the results are fully shown. When stuck it backs off a few metres and
// tries again; it gives up after a time limit.
//
// It drives whichever vehicle the controls drive: the truck, the crane or the forklift
// (steering about the axle that does not steer). A frozen crane it works with its held
// buttons, towards the point the guide line shows (the working button, or for turning the
// way round that is shorter), and it taps the drop buttons. The forklift it drives onto
// the loads; carrying one, it holds the raise button while the lift panel shows and drives
// to the transporter's lit slot.
//
//   haulage --headless --play career:MODE:N   ->   PlayCareerLevel(engine, mode, N, std::cout)
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/career/CareerLevelData.h"
#include "scenes/common/BotFinger.h"
#include "scenes/common/DrivingLine.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Button;
class GameManager;
class GameObject;
class Level1Tutorial;
class RigButton;
class RigControls;
class VehicleRig;

class CareerBot : public Subsystem {
public:
    enum class Outcome { Running, Completed, Failed };

    explicit CareerBot(CareerLevelData level);
    ~CareerBot() override;

    // Seconds of game time after which the bot gives up.
    float limitSeconds = 900.0f;
    // Recoveries (backing off and trying again) allowed at one point before giving up.
    int recoveriesPerPoint = 6;

    void EndFrame() override;
    void AfterSceneLoad(Scene& scene) override;

    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    float elapsed() const { return elapsed_; }
    // What the bot pressed, in order ("engine start", "objective OK", "gear", ...), for
    // tests and the log.
    const std::vector<std::string>& presses() const { return presses_; }
    // The truck's path: (x, z, km/h) twice a second.
    const std::vector<Vec3>& track() const { return track_; }

private:
    enum class Phase { Drive, Backoff, Reverse };
    void ReleaseAll();
    bool Tap(GameObject* target, const char* what);
    // One of the screens that want a tap, in the order a player would answer them.
    bool AnswerScreens(GameManager& gm);
    void Drive(GameManager& gm, VehicleRig& rig, RigControls& controls);
    void DriveAlong(GameManager& gm, VehicleRig& rig, RigControls& controls, bool stopAtEnd);
    void ReverseOntoTrailer(GameManager& gm, VehicleRig& rig, RigControls& controls);
    // The frozen crane's buttons (true while it works them), the forklift's raise button.
    bool WorkCrane(GameManager& gm);
    void WorkForks(GameManager& gm);
    // Where a set-down slot's volume stands for a forklift at `from`: the approach and end
    // of the line onto it; false when no slot is lit.
    bool SlotLine(GameManager& gm, Vec2 from, Vec2 nominal, Vec2& approach, Vec2& end) const;
    // The driven vehicle's steering geometry: the middle of the axle that does not steer
    // (local z) and the distance to the one that does.
    void Measure(VehicleRig& rig);
    void Steer(RigControls& controls, VehicleRig& rig, float want);
    void Pedals(RigControls& controls, bool gas, bool brake);
    void NewRoute(const std::vector<Vec2>& points);
    void Fail(std::string why);
    bool Stuck(VehicleRig& rig, bool wantsToMove, int point);

    // The route being followed: points and the arc length at each.
    DrivingLine line_;
    float progress_ = 0.0f;
    float Project(Vec2 p, float window);
    float TargetSpeed(float s, bool trailer, bool stopAtEnd, float endSpeed) const;

    CareerLevelData level_;
    int point_ = -1;  // the level point the route leads to
    Phase phase_ = Phase::Drive;
    float phaseTime_ = 0.0f;
    Vec2 phaseStart_{0.0f};
    int recoveries_ = 0;
    int couplingTries_ = 0;
    float slowTime_ = 0.0f;
    float bestProgress_ = 0.0f, sinceProgress_ = 0.0f;
    Vec2 lastPos_{0.0f};
    bool havePos_ = false;

    BotFinger gas_{9201}, brake_{9202}, left_{9203}, right_{9204};
    BotFinger crane_{9205}, forks_{9206};
    Button* craneHeld_ = nullptr;  // the crane button crane_ holds
    const VehicleRig* measured_ = nullptr;
    float pivotZ_ = -2.0f, wheelbase_ = 4.35f;
    int tapPointer_ = 9210;
    int tapping_ = 0;
    Vec2 tapAt_{0.0f};
    float tapCooldown_ = 0.0f;
    bool watchTapped_ = false;
    // The scene's tutorials, found once a scene (not every frame): the one shown is used.
    std::vector<Ref<Level1Tutorial>> tutorials_;
    bool tutorialsFound_ = false;
    Level1Tutorial* ShownTutorial();

    Outcome outcome_ = Outcome::Running;
    std::string reason_;
    float elapsed_ = 0.0f;
    std::vector<std::string> presses_;
    std::vector<Vec3> track_;
    float sinceSample_ = 1.0f;
};

// Plays career level `levelNumber` (1 to 10) of `mode` (1 City, 2 Jungle, 3 Snow,
// 4 Dessert) on `engine`: sets the play selection as the menu does (mode, level, a
// garage truck), loads the career scene, adds what the run needs (physics, touches) when
// the engine lacks it, runs until the results are fully shown, the level fails or time is
// up, and writes the last line, "result: completed career:MODE:N time=...s coins=... km=..."
// or "result: failed career:MODE:N <reason>". Returns 0 only when completed.
// `limitSeconds` above 0 shortens the bot's time limit (to watch a run up to a moment).
int PlayCareerLevel(Engine& engine, int mode, int levelNumber, std::ostream& out, float frameSeconds = 0.02f,
                    float limitSeconds = 0.0f);
// The mode and level number of a --play argument "career:MODE:N"; false when it names no
// career level (`error` then says why, in one line).
bool CareerLevelOfPlayArgument(std::string_view play, int& mode, int& levelNumber, std::string& error);

}  // namespace haulage

#pragma once
// A driver for the parking courses that plays as a player does: it holds the on-screen
// pedals and arrow buttons with injected touches (the same path a finger takes, through
// the event system, RigControls and the truck's VehicleInput), follows the course's
// driving line into the bay, taps the claim button when a new truck is offered, and stops
// once a result screen is up.
//
//   haulage --headless --play parking:N   ->   PlayParkingLevel(engine, N, std::cout)
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "scenes/parking/ParkingCourse.h"
#include "scenes/common/BotFinger.h"
#include "scenes/common/DrivingLine.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class RigButton;
class GameObject;

class ParkingBot : public Subsystem {
public:
    enum class Outcome { Running, Completed, Failed };

    explicit ParkingBot(ParkingCourse course);
    ~ParkingBot() override;

    // Seconds of game time after which the bot gives up.
    float limitSeconds = 240.0f;

    void EndFrame() override;

    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    float elapsed() const { return elapsed_; }
    int hitsTaken() const { return hitsTaken_; }
    bool claimedUnlock() const { return claimed_; }
    // The truck's path so far: (x, z, heading in degrees) ten times a second.
    const std::vector<Vec3>& track() const { return track_; }

private:
    void ReleaseAll();
    void Tap(GameObject* target);
    void Drive(float dt);
    // Arc length along the route of its point nearest to p, searched ahead of `progress_`.
    float Project(Vec2 p);

    ParkingCourse course_;
    DrivingLine line_;  // the course's route
    float progress_ = 0.0f;
    BotFinger gas_{9101}, brake_{9102}, left_{9103}, right_{9104};
    int tapPointer_ = 9110;
    int tapping_ = 0;
    Vec2 tapAt_{0.0f};
    Outcome outcome_ = Outcome::Running;
    std::string reason_;
    float elapsed_ = 0.0f;
    int hitsTaken_ = 0;
    bool claimed_ = false;
    std::vector<Vec3> track_;
    float sinceSample_ = 1.0f;
};

// Plays course `course` (1 to 10) on `engine`: loads the parking scene with that course
// and truck 0, adds what the run needs (physics, touches) when the engine lacks it, runs
// until a result screen shows or time is up, and writes the last line, "result: completed
// parking:N ..." or "result: failed parking:N ...". Returns 0 only when completed.
// `limitSeconds` > 0 cuts the run short after that much game time (--frames).
int PlayParkingLevel(Engine& engine, int course, std::ostream& out, float frameSeconds = 1.0f / 60.0f,
                     float limitSeconds = 0.0f);
// The course number of a --play argument "parking:N", or 0 when it names no parking course.
int ParkingLevelOfPlayArgument(std::string_view play);

}  // namespace haulage

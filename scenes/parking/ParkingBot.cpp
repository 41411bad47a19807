/*
 * Plays a parking course without a player, through the same on-screen buttons, and prints one
 * result line. PlayParkingLevel checks the course, sets up the engine and the menu's static
 * choices, adds the bot as a subsystem, loads the scene and runs frames until the bot's outcome
 * leaves Running. In EndFrame the bot finishes a pending tap, reads the ParkingManager's panels to
 * settle the outcome, and otherwise calls Drive. Drive projects the truck onto the route, then
 * turns the steering and speed it wants into held or released buttons.
 */
#include "scenes/parking/ParkingBot.h"

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UI.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/FirstStartProfile.h"
#include "game/parking/ParkingManager.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/parking/ParkingCourseLoader.h"
#include "scenes/parking/ParkingSceneBuilder.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace haulage {

namespace {

// The truck template's geometry the line is followed with: steering about the rear
// axles' middle, 4.35 m behind the front axle.
constexpr float kRearAxle = -2.0f;
constexpr float kWheelbase = 4.35f;

// Drops the height: world x stays x and world z becomes y, so all route maths runs on the ground
// plane.
Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

bool Shown(GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace

// line_ is built from course_, not from the parameter, which has already been moved from. This
// needs course_ to be declared before line_ in the class.
ParkingBot::ParkingBot(ParkingCourse course) : course_(std::move(course)), line_(course_.route) {}

ParkingBot::~ParkingBot() = default;

// Each call starts from the progress stored by the last one, so the result depends on earlier
// calls and not only on p.
float ParkingBot::Project(Vec2 p) {
    progress_ = line_.Project(p, progress_, 15.0f);
    return progress_;
}

void ParkingBot::ReleaseAll() {
    for (BotFinger* f : {&gas_, &brake_, &left_, &right_}) HoldControl(*f, nullptr, false);
}

// Only presses. EndFrame sends the matching release at the point stored in tapAt_, so a target
// that moves or disappears meanwhile does not matter. A second tap is ignored until then.
void ParkingBot::Tap(GameObject* target) {
    if (tapping_ || !target) return;
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt) return;
    tapAt_ = rt->ScreenCenter();
    EventSystem::InjectPointerDown(tapPointer_, tapAt_.x, tapAt_.y);
    tapping_ = 1;
}

void ParkingBot::EndFrame() {
    if (outcome_ != Outcome::Running) return;
    elapsed_ += Time::deltaTime;
    // A tap goes down in one frame and comes up in the next.
    if (tapping_ == 1) {
        EventSystem::InjectPointerUp(tapPointer_, tapAt_.x, tapAt_.y);
        tapping_ = 0;
    }
    // The manager may not exist yet while the scene comes up. Time has already been counted above,
    // so such frames still use up the limit.
    ParkingManager* manager = ParkingManager::instance.get();
    if (!manager) return;
    hitsTaken_ = manager->maxHitCount - manager->currentHit;
    // The win is tested before the time limit, so a level completed in the very frame the time
    // runs out still counts as completed.
    if (Shown(manager->levelCompletePannel.get())) {
        outcome_ = Outcome::Completed;
        ReleaseAll();
        return;
    }
    if (Shown(manager->levelFailPannel.get())) {
        outcome_ = Outcome::Failed;
        reason_ = "three obstacles hit";
        ReleaseAll();
        return;
    }
    if (elapsed_ > limitSeconds) {
        outcome_ = Outcome::Failed;
        reason_ = "out of time";
        ReleaseAll();
        return;
    }
    if (GameObject* unlock = manager->playerUnlockPannel.get(); Shown(unlock)) {
        if (Button* claim = unlock->GetComponentInChildren<Button>()) {
            Tap(&claim->gameObject());
            claimed_ = true;
        }
        return;
    }
    // The level is decided but its panel is not up yet: let go of the buttons and keep the outcome
    // Running until the panel shows.
    if (manager->levelWon() || manager->levelLost()) {
        ReleaseAll();
        return;
    }
    Drive(Time::deltaTime);
}

void ParkingBot::Drive(float) {
    ParkingManager* manager = ParkingManager::instance.get();
    VehicleRig* rig = manager ? manager->SelectedRig() : nullptr;
    RigControls* controls = RigRegistry::controls();
    if (!rig || !controls || !controls->isActiveAndEnabled()) {
        ReleaseAll();
        return;
    }
    const Transform& t = rig->transform();
    Vec2 forward = Flat(t.forward());
    // A truck standing on its nose or tail has no usable heading, and normalizing a near-zero
    // vector would give garbage.
    if (glm::length(forward) < 1e-3f) return;
    forward = glm::normalize(forward);
    const Vec2 rear = Flat(t.TransformPoint(Vec3(0.0f, 0.0f, kRearAxle)));
    const float kmh = rig->forwardSpeed() * 3.6f;
    sinceSample_ += Time::deltaTime;
    if (sinceSample_ >= 0.1f) {
        sinceSample_ = 0.0f;
        track_.emplace_back(t.position().x, t.position().z, std::atan2(forward.x, forward.y) * Mathf::Rad2Deg);
    }

    // Steering: pure pursuit of a point a little way along the line.
    const float s = Project(rear);
    // Looks further ahead with speed: 4.5 at rest, 6.75 at 18 km/h, and 8 from about 28 km/h up.
    const float lookahead = Mathf::Clamp(4.5f + 0.45f * std::fabs(kmh) / 3.6f, 4.5f, 8.0f);
    Vec2 aim = line_.PointAt(s + lookahead) - rear;
    // The floor keeps the division below finite when the aim point falls on the rear axle, as it
    // can at the end of the line.
    float dist = std::max(glm::length(aim), 0.5f);
    // Signed angle from the heading to the aim point, positive to the right: heading (0, 1) with
    // aim (1, 1) gives +45 degrees.
    float alpha = std::atan2(forward.y * aim.x - forward.x * aim.y, glm::dot(forward, aim));
    // Wheel angle of the arc through the aim point. With sin(alpha) 0.1 and dist 4.5 it is
    // atan(0.193), about 11 degrees; a steerAngle of 44 then makes want about 0.25.
    float delta = std::atan(2.0f * kWheelbase * std::sin(alpha) / dist) * Mathf::Rad2Deg;
    float want = Mathf::Clamp(delta / std::max(rig->steerAngle, 1.0f), -1.0f, 1.0f);
    RigButton* leftB = controls->leftButton.get();
    RigButton* rightB = controls->rightButton.get();
    float leftV = leftB ? leftB->value() : 0.0f, rightV = rightB ? rightB->value() : 0.0f;
    // A held arrow eases its value up, a released one eases it down: hold while short of
    // the wanted lock, the way a thumb dabs at the button.
    if (want > 0.03f) {
        // The opposite arrow is let go first, so the two are not held together. With want 0.4 the
        // right one is held while its value is under 0.4.
        HoldControl(left_, leftB, false);
        HoldControl(right_, rightB, rightV < want);
    } else if (want < -0.03f) {
        HoldControl(right_, rightB, false);
        HoldControl(left_, leftB, leftV < -want);
    } else {
        HoldControl(left_, leftB, false);
        HoldControl(right_, rightB, false);
    }

    // Speed: walking pace, slower where the line bends or the bay is near.
    const float total = line_.Length();
    // Compares the line's direction here with that 10 units on, so the truck slows before it
    // reaches the bend.
    float turn = Angle(Vec3(line_.DirectionAt(s).x, 0.0f, line_.DirectionAt(s).y),
                       Vec3(line_.DirectionAt(s + 10.0f).x, 0.0f, line_.DirectionAt(s + 10.0f).y));
    float target = turn > 20.0f ? course_.bendSpeed : course_.cruiseSpeed;
    // With bendSpeed 6 the last 14 units are driven at no more than 4.8 km/h; the floor of 4 keeps
    // a slow course from creeping.
    if (total - s < 14.0f) target = std::min(target, std::max(4.0f, course_.bendSpeed * 0.8f));
    // Steering hard at speed scrubs wide: ease off while the wheels are well over.
    if (std::fabs(rig->appliedSteer()) > 0.6f) target = std::min(target, course_.bendSpeed);
    // Between the two thresholds the truck coasts, which stops gas and brake from alternating: for
    // a target of 10, gas below 9.5 and brake above 11.5.
    bool gas = kmh < target - 0.5f;
    bool brake = kmh > target + 1.5f;
    HoldControl(gas_, controls->gasButton.get(), gas);
    HoldControl(brake_, controls->brakeButton.get(), brake);
}

// Returns 0 when the argument is not a parking one and -1 when the number is missing, overflows or
// has trailing text: "parking:3" gives 3, "parking:3x" gives -1.
int ParkingLevelOfPlayArgument(std::string_view play) {
    constexpr std::string_view prefix = "parking:";
    if (play.substr(0, prefix.size()) != prefix) return 0;
    std::string_view num = play.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    if (ec != std::errc() || end != num.data() + num.size()) return -1;
    return n;
}

// Returns 0 for a completed level, 1 for a failed run or a course that does not load, and 2 for a
// number out of range.
int PlayParkingLevel(Engine& engine, int course, std::ostream& out, float frameSeconds, float limitSeconds) {
    const std::string label = "parking:" + std::to_string(course);
    if (course < 1 || course > ParkingCourseLoader::courseCount) {
        out << "result: failed " << label << " (no such course: they are numbered 1 to "
            << ParkingCourseLoader::courseCount << ")" << std::endl;
        return 2;
    }
    std::vector<std::string> errors;
    std::optional<ParkingCourse> data = ParkingCourseLoader::Load(course, &errors);
    if (!data) {
        out << "result: failed " << label << " (" << (errors.empty() ? "the course did not load" : errors.front())
            << ")" << std::endl;
        return 1;
    }
    if (!engine.GetSubsystem<EventSystem>()) UISystem::Install(engine);
    if (!engine.GetSubsystem<PhysicsWorld>()) engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    if (!SceneManager::IsRegistered(ParkingSceneBuilder::buildIndex))
        SceneManager::Register(ParkingSceneBuilder::buildIndex, ParkingSceneBuilder::sceneName, &ParkingSceneBuilder::Build);

    // The first start comes first, as on a player's first launch: otherwise the next menu start
    // would write its values over the coins and progress this run earns.
    FirstStartProfile::WriteIfAbsent();
    // Courses are numbered from 1 here, but selectedLevel counts from 0. Both selections must be
    // set before the scene is loaded.
    MainMenuHandler::selectedLevel = course - 1;
    MainMenuHandler::selectedGameplayTruck = 0;
    Time::timeScale = 1.0f;
    ParkingBot* bot = engine.AddSubsystem(std::make_unique<ParkingBot>(*data));
    if (limitSeconds > 0.0f) bot->limitSeconds = limitSeconds;
    engine.LoadSceneNow(ParkingSceneBuilder::buildIndex);
    // Read after the scene has loaded, so the reported gain covers only what changes during the
    // run.
    const int coinsBefore = ProfileStore::GetInt("Coins");
    // The extra 5 seconds let the bot's own limit end the run first, with its reason set.
    engine.RunUntil([bot] { return bot->outcome() != ParkingBot::Outcome::Running; }, bot->limitSeconds + 5.0f,
                    frameSeconds);
    const bool won = bot->outcome() == ParkingBot::Outcome::Completed;
    out << "result: " << (won ? "completed " : "failed ") << label << " \"" << data->name << "\" hits "
        << bot->hitsTaken() << "/3, " << fmt::format("{:.1f}", bot->elapsed()) << " s";
    if (won) out << ", +" << ProfileStore::GetInt("Coins") - coinsBefore << " coins";
    if (bot->claimedUnlock()) out << ", new truck claimed";
    // The reason is empty when RunUntil gave up while the outcome was still Running.
    if (!won) out << " (" << (bot->reason().empty() ? "out of time" : bot->reason()) << ")";
    out << std::endl;
    return won ? 0 : 1;
}

}  // namespace haulage

#include "scenes/career/CareerBot.h"

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UI.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/CraneController.h"
#include "game/cargo/ForkLifterController.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/GameManager.h"
#include "game/career/GameTimer.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/PlayerTruck.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/FirstStartProfile.h"
#include "game/profile/ProfileKeys.h"
#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigWheel.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/career/CareerMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace haulage {

namespace {

constexpr int kCareerScene = 2;
constexpr int kGarageTruck = 0;  // owned from the first start; the career puts its own truck in

// Driving: km/h on straights, in bends by how far the line turns, and the deceleration
// the speed plan brakes with (m/s²).
constexpr float kCruise = 38.0f, kCruiseTowing = 28.0f;
constexpr float kDecel = 1.6f, kDecelTowing = 1.1f;
constexpr float kReverseKmh = 4.5f;
// The crane and forklift crawl onto their stands and loads.
constexpr float kWorkCruise = 14.0f;
constexpr float kWorkCreep = 5.0f;
// Coupling: how far past the hitch the truck may back before it tries again.
constexpr float kOvershoot = 2.5f;

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }
bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }
bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
template <class T>
bool Shown(const Ref<T>& g) {
    return Shown(g.get());
}

// The button a player would tap on a panel: the object itself when it is one, else its
// first shown button.
GameObject* ButtonOn(GameObject* o) {
    if (!Shown(o)) return nullptr;
    if (auto* b = o->GetComponent<Button>(); b && b->interactable) return o;
    for (Button* b : o->GetComponentsInChildren<Button>())
        if (Shown(&b->gameObject()) && b->interactable) return &b->gameObject();
    return nullptr;
}

// A shown button under `panel` whose name starts with `name`.
GameObject* NamedButton(GameObject* panel, std::string_view name) {
    if (!Shown(panel)) return nullptr;
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (Shown(&b->gameObject()) && b->interactable && b->gameObject().name.rfind(name, 0) == 0)
            return &b->gameObject();
    return nullptr;
}

float SignedAngle(Vec2 from, Vec2 to) {
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * Mathf::Rad2Deg;
}

// Heading (x, z) of a transform's forward axis, normalised.
Vec2 Heading(const Transform& t) {
    Vec2 f = Flat(t.forward());
    float n = glm::length(f);
    return n > 1e-4f ? f / n : Vec2(0.0f, 1.0f);
}

}  // namespace

CareerBot::CareerBot(CareerLevelData level) : level_(std::move(level)) {}
CareerBot::~CareerBot() = default;

// --- Route ------------------------------------------------------------------------------

void CareerBot::NewRoute(const std::vector<Vec2>& points) {
    std::vector<Vec2> kept;
    for (Vec2 p : points)
        if (kept.empty() || glm::length(p - kept.back()) > 0.5f) kept.push_back(p);
    if (kept.size() == 1) kept.push_back(kept.back() + Vec2(0.0f, 0.01f));
    line_ = DrivingLine(std::move(kept));
    progress_ = 0.0f;
    bestProgress_ = 0.0f;
    sinceProgress_ = 0.0f;
}

float CareerBot::Project(Vec2 p, float window) {
    progress_ = line_.Project(p, progress_, window);
    return progress_;
}

// The speed (km/h) the plan allows at arc length s: slow for bends ahead (by how far the
// line turns within a short stretch), down to `endSpeed` at the end of the route, and to
// a stop there when asked.
float CareerBot::TargetSpeed(float s, bool trailer, bool stopAtEnd, float endSpeed) const {
    const float cruise = trailer ? kCruiseTowing : kCruise;
    const float a = trailer ? kDecelTowing : kDecel;
    const float total = line_.Length();
    auto allowed = [&](float atKmh, float distance) {
        float v = atKmh / 3.6f;
        return std::sqrt(v * v + 2.0f * a * std::max(distance, 0.0f)) * 3.6f;
    };
    float target = cruise;
    const float horizon = 90.0f;
    for (std::size_t i = 1; i + 1 < line_.size(); ++i) {
        float at = line_.LengthAt(i);
        if (at < s - 8.0f) continue;
        if (at > s + horizon) break;
        // How far the line turns over the 16 m round this corner.
        Vec2 in = line_.DirectionAt(std::max(at - 8.0f, 0.0f)), out = line_.DirectionAt(at + 8.0f);
        float turn = std::fabs(SignedAngle(in, out));
        float bend = turn > 75.0f ? 13.0f : turn > 45.0f ? 17.0f : turn > 25.0f ? 23.0f : turn > 12.0f ? 30.0f : cruise;
        if (trailer) bend *= 0.8f;
        target = std::min(target, allowed(bend, at - s - 4.0f));
    }
    float toEnd = total - s;
    if (stopAtEnd)
        target = std::min(target, toEnd < 1.0f ? 0.0f : std::max(allowed(0.0f, toEnd - 1.0f), 3.0f));
    else
        target = std::min(target, allowed(endSpeed, toEnd - 3.0f));
    return target;
}

// --- Touches ------------------------------------------------------------------------------

void CareerBot::ReleaseAll() {
    for (BotFinger* f : {&gas_, &brake_, &left_, &right_, &forks_}) HoldControl(*f, nullptr, false);
}

bool CareerBot::Tap(GameObject* target, const char* what) {
    if (tapping_ || tapCooldown_ > 0.0f || !Shown(target)) return false;
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt) return false;
    tapAt_ = rt->ScreenCenter();
    EventSystem::InjectPointerDown(tapPointer_, tapAt_.x, tapAt_.y);
    tapping_ = 1;
    tapCooldown_ = 0.3f;  // a finger needs a moment between taps
    presses_.emplace_back(what);
    Log::Info("career bot: {} at {:.0f}s", what, elapsed_);
    return true;
}

void CareerBot::Pedals(RigControls& controls, bool gas, bool brake) {
    HoldControl(gas_, controls.gasButton.get(), gas);
    HoldControl(brake_, controls.brakeButton.get(), brake);
}

// A held arrow eases its value up, a released one eases it down: hold while short of the
// wanted lock, the way a thumb dabs at the button.
void CareerBot::Steer(RigControls& controls, VehicleRig&, float want) {
    RigButton* leftB = controls.leftButton.get();
    RigButton* rightB = controls.rightButton.get();
    float leftV = leftB ? leftB->value() : 0.0f, rightV = rightB ? rightB->value() : 0.0f;
    want = Mathf::Clamp(want, -1.0f, 1.0f);
    if (want > 0.03f) {
        HoldControl(left_, leftB, false);
        HoldControl(right_, rightB, rightV < want);
    } else if (want < -0.03f) {
        HoldControl(right_, rightB, false);
        HoldControl(left_, leftB, leftV < -want);
    } else {
        HoldControl(left_, leftB, false);
        HoldControl(right_, rightB, false);
    }
}

void CareerBot::Fail(std::string why) {
    outcome_ = Outcome::Failed;
    reason_ = std::move(why);
    ReleaseAll();
    Log::Info("career bot: gave up ({})", reason_);
}

// --- Every frame --------------------------------------------------------------------------

void CareerBot::EndFrame() {
    if (outcome_ != Outcome::Running) return;
    const float dt = Time::deltaTime;
    elapsed_ += dt;
    tapCooldown_ = std::max(0.0f, tapCooldown_ - Time::unscaledDeltaTime);
    // A tap goes down in one frame and comes up in the next.
    if (tapping_ == 1) {
        EventSystem::InjectPointerUp(tapPointer_, tapAt_.x, tapAt_.y);
        tapping_ = 0;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        if (elapsed_ > 10.0f) Fail("no career level running");
        return;
    }
    if (gm->ResultsShown()) {
        outcome_ = Outcome::Completed;
        ReleaseAll();
        return;
    }
    if (gm->levelFailed()) {
        Fail("level failed: the truck entered a failure volume");
        return;
    }
    if (elapsed_ > limitSeconds) {
        Fail(fmt::format("time limit ({:.0f} s) at point {}", limitSeconds, gm->levelPointsIndex));
        return;
    }
    if (AnswerScreens(*gm)) {
        ReleaseAll();
        return;
    }
    if (gm->levelWon()) {  // the results run on their own until the offer or the end
        ReleaseAll();
        return;
    }
    if (!gm->levelStuckReason().empty()) {
        Fail("the level cannot go on: " + gm->levelStuckReason());
        return;
    }
    if (WorkCrane(*gm)) {
        ReleaseAll();
        return;
    }
    // The vehicle the controls drive: the truck, or the crane or forklift it handed over to.
    VehicleRig* rig = RigRegistry::activePlayerVehicle();
    RigControls* controls = RigRegistry::controls();
    Rigidbody* body = rig ? rig->body() : nullptr;
    const bool frozen = !body || body->isKinematic() || !rig->gameObject().activeInHierarchy();
    if (!rig || !controls || !controls->isActiveAndEnabled() || !Shown(controls->gasButton) ||
        !RigRegistry::PlayerInputAllowed() || frozen || rig->permanentGas) {
        // A cutscene, the tanker filling, an assisted reverse or a panel: hands off.
        ReleaseAll();
        slowTime_ = 0.0f;
        havePos_ = false;
        return;
    }
    Drive(*gm, *rig, *controls);
}

bool CareerBot::AnswerScreens(GameManager& gm) {
    GameplayUIHandler* hud = GameplayUIHandler::instance.get();
    // The advert overlay plays to its end (or the advert bot closes it).
    if (AdOverlay* ad = AdNetwork::Overlay(); ad && ad->showing()) return true;
    if (tapping_ || tapCooldown_ > 0.0f) {
        // Still lifting the finger of the last tap; the screens wait for the next frame.
        return Shown(gm.objectivePannel_Parent) || Shown(gm.amazingDriveRewardPannel) ||
               Shown(gm.detachTrailerUIBtn) || Shown(gm.truckFuelNotifyPannel) || Shown(gm.dropCarBtn) ||
               Shown(gm.dropPrisonCageBtn);
    }
    // The bonus offer: decline, or watch the advert when bots are told to.
    if (GameObject* offer = gm.amazingDriveRewardPannel.get(); Shown(offer)) {
        if (AdNetwork::Settings().viewer == AdViewer::BotWatches) {
            if (GameObject* watch = NamedButton(offer, "WatchRewardedAdBtnPress"); watch && !watchTapped_) {
                watchTapped_ = Tap(watch, "watch advert");
                return true;
            }
            if (!gm.adNotifyText || gm.adNotifyText->text.empty()) return true;  // the reward is on its way
        }
        GameObject* no = NamedButton(offer, "CloseAmazingRewardUIPannel");
        if (!no) no = NamedButton(offer, "DisableAmazingDriveRewardUI");
        Tap(no, "decline the bonus offer");
        return true;
    }
    if (gm.levelWon() || gm.levelFailed()) return false;
    // A panel's button: the one bound to the operation (named after it), else its first.
    auto button = [](GameObject* panel, std::string_view name) {
        GameObject* b = NamedButton(panel, name);
        return b ? b : ButtonOn(panel);
    };
    if (GameObject* start = hud && hud->start_OffMainBtn ? hud->start_OffMainBtn.get() : gm.start_OffbtnMain.get();
        Shown(start)) {
        Tap(button(start, "EngineStartBtnMain"), "engine start");
        return true;
    }
    if (Shown(gm.objectivePannel_Parent)) {
        // The OK button comes a moment after the text starts typing.
        Tap(ButtonOn(gm.objectiveOkBtn.get()), "objective OK");
        return true;
    }
    if (Shown(gm.detachTrailerUIBtn)) {
        Tap(button(gm.detachTrailerUIBtn.get(), "DeattachTrailerBtn"), "uncouple");
        return true;
    }
    if (Shown(gm.truckFuelNotifyPannel)) {
        Tap(button(gm.truckFuelNotifyPannel.get(), "OilTankHasFUll"), "filling station panel");
        return true;
    }
    // The crane has its load where it goes: drop it.
    for (const auto& [drop, op] : {std::pair{&gm.dropCarBtn, "DropCarFromCrane"}, std::pair{&gm.dropPrisonCageBtn, "DropPrisonCageFromCrane"},
                                   std::pair{&gm.dropWoodBtn, "DropWoodPackFromCrane"},
                                   std::pair{&gm.dropAnimalCageBtn, "DropAnimalCageFromCrane"},
                                   std::pair{&gm.dropPoleBtn, "DropPoleFromCrane"}}) {
        if (!Shown(*drop)) continue;
        Tap(button(drop->get(), op), "crane: drop");
        return true;
    }
    if (hud && Shown(hud->respawnPannel)) {
        Tap(button(hud->respawnPannel.get(), "ResetBtnPress"), "respawn");
        return true;
    }
    // The tutorial's gear step: its hand points at the gear button.
    Level1Tutorial* tutorial = ShownTutorial();
    const bool gearHint = Shown(gm.gearHand) || (tutorial && Shown(tutorial->gearHand));
    if (gearHint) {
        GameObject* gear = tutorial ? ButtonOn(tutorial->gearBtn.get()) : nullptr;
        if (!gear)
            if (RigControls* c = RigRegistry::controls(); c && c->gearButton) gear = ButtonOn(&c->gearButton->gameObject());
        if (gear) {
            Tap(gear, "gear (tutorial)");
            return true;
        }
    }
    return false;
}

// --- Driving -------------------------------------------------------------------------------

void CareerBot::Drive(GameManager& gm, VehicleRig& rig, RigControls& controls) {
    const int k = gm.levelPointsIndex;
    if (k <= 0 || k >= static_cast<int>(level_.points.size()) || k >= static_cast<int>(gm.levelPoints.size())) {
        ReleaseAll();
        return;
    }
    const CareerPoint& p = level_.points[k];
    Measure(rig);
    const Transform& t = rig.transform();
    const Vec2 pos = Flat(t.position());
    // A jump (respawn, the tutorial's pose, the assisted reverse) starts the route afresh.
    const bool jumped = havePos_ && glm::length(pos - lastPos_) > 6.0f;
    lastPos_ = pos;
    havePos_ = true;
    if (k != point_ || jumped) {
        // A load just set down on the transporter: back away from it before turning.
        const bool setDown = k != point_ && k >= 2 && level_.points[k - 1].reachedBy == PointReach::Forklift &&
                             level_.points[k - 1].load.empty();
        if (k != point_) {
            recoveries_ = 0;
            couplingTries_ = 0;
        }
        point_ = k;
        std::vector<Vec2> line{pos};
        for (Vec2 v : p.via) line.push_back(v);
        const Vec2 target = Flat(gm.levelPoints[k]->position());
        // Carrying a load to the transporter: onto the slot that is lit, where it stands.
        Vec2 approach, end;
        if (p.reachedBy == PointReach::Forklift && SlotLine(gm, pos, target, approach, end)) {
            line.push_back(approach);
            line.push_back(end);
        } else {
            line.push_back(target);
        }
        NewRoute(line);
        // Pick up the line where the truck stands: the nearest stretch of it.
        progress_ = line_.Nearest(pos);
        phase_ = setDown ? Phase::Backoff : Phase::Drive;
        phaseStart_ = pos;
        phaseTime_ = 0.0f;
        slowTime_ = 0.0f;
    }
    sinceSample_ += Time::deltaTime;
    if (sinceSample_ >= 0.5f) {
        sinceSample_ = 0.0f;
        track_.emplace_back(pos.x, pos.y, rig.forwardSpeed() * 3.6f);
        Log::Debug("career bot: at ({:.1f}, {:.1f}) {:.1f} km/h heading {:.0f}, point {}, line {:.0f}/{:.0f} m", pos.x, pos.y,
                   rig.forwardSpeed() * 3.6f, std::atan2(t.forward().x, t.forward().z) * Mathf::Rad2Deg, k, progress_,
                   line_.Length());
    }
    phaseTime_ += Time::deltaTime;

    WorkForks(gm);
    switch (p.reachedBy) {
        case PointReach::Trigger: DriveAlong(gm, rig, controls, k + 1 == static_cast<int>(level_.points.size())); break;
        case PointReach::Forklift:
            // On into the load or the slot: the pick-up or set-down moves the route on.
            DriveAlong(gm, rig, controls, false);
            break;
        case PointReach::Coupling:
            if (phase_ == Phase::Reverse)
                ReverseOntoTrailer(gm, rig, controls);
            else
                DriveAlong(gm, rig, controls, true);
            break;
        default:
            // The tanker, a cutscene, a crane or forklift step: its own screens move it on.
            ReleaseAll();
            break;
    }
}

bool CareerBot::Stuck(VehicleRig& rig, bool wantsToMove, int point) {
    float kmh = std::fabs(rig.forwardSpeed() * 3.6f);
    if (wantsToMove && kmh < 1.0f)
        slowTime_ += Time::deltaTime;
    else
        slowTime_ = 0.0f;
    sinceProgress_ += Time::deltaTime;
    if (progress_ > bestProgress_ + 3.0f) {
        bestProgress_ = progress_;
        sinceProgress_ = 0.0f;
    }
    if (slowTime_ < 4.0f && sinceProgress_ < 45.0f) return false;
    slowTime_ = 0.0f;
    sinceProgress_ = 0.0f;
    if (++recoveries_ > recoveriesPerPoint) {
        Fail(fmt::format("stuck at point {}", point));
        return true;
    }
    Log::Info("career bot: stuck on the way to point {} at ({:.1f}, {:.1f}); backing off (try {})", point, lastPos_.x,
              lastPos_.y, recoveries_);
    phase_ = Phase::Backoff;
    phaseTime_ = 0.0f;
    phaseStart_ = lastPos_;
    return true;
}

void CareerBot::DriveAlong(GameManager& gm, VehicleRig& rig, RigControls& controls, bool stopAtEnd) {
    const Transform& t = rig.transform();
    const Vec2 forward = Heading(t);
    // The point the vehicle turns about: the middle of the axle that does not steer.
    const Vec2 rear = Flat(t.TransformPoint(Vec3(0.0f, 0.0f, pivotZ_)));
    const float kmh = rig.forwardSpeed() * 3.6f;
    const bool towing = gm.hasTrailerAttached && &rig.gameObject() == gm.currentTruck.get();
    const bool working = &rig.gameObject() != gm.currentTruck.get();

    if (phase_ == Phase::Backoff) {
        // Back straight off for a few metres (brake held: the gearbox takes reverse at a
        // standstill), then try the line again.
        Steer(controls, rig, 0.0f);
        bool done = glm::length(lastPos_ - phaseStart_) > 5.0f || phaseTime_ > 6.0f;
        if (!done) {
            if (rig.semiAutomatic) {
                Pedals(controls, false, true);
            } else {
                Pedals(controls, kmh < -6.0f, kmh > -6.0f);
            }
            return;
        }
        phase_ = Phase::Drive;
        phaseTime_ = 0.0f;
        Pedals(controls, false, false);
        // Pick the line up again where the truck now is.
        float keep = progress_;
        progress_ = std::max(0.0f, progress_ - 10.0f);
        Project(rear, 25.0f);
        progress_ = std::max(progress_, keep - 10.0f);
        return;
    }

    const float s = Project(rear, 15.0f + std::fabs(kmh) * 0.5f);
    const float total = line_.Length();
    const float lookahead = Mathf::Clamp(5.0f + 0.45f * std::fabs(kmh) / 3.6f, 5.5f, towing ? 10.0f : 12.0f);
    Vec2 aim = line_.PointAt(s + lookahead) - rear;
    float dist = std::max(glm::length(aim), 0.5f);
    float alpha = std::atan2(forward.y * aim.x - forward.x * aim.y, glm::dot(forward, aim));
    float delta = std::atan(2.0f * wheelbase_ * std::sin(alpha) / dist) * Mathf::Rad2Deg;
    // The line behind: turn round on full lock, the shorter way.
    if (std::fabs(alpha) > Mathf::PI * 0.5f) delta = alpha > 0.0f ? rig.steerAngle : -rig.steerAngle;
    Steer(controls, rig, delta / std::max(rig.steerAngle, 1.0f));

    float target = TargetSpeed(s, towing, stopAtEnd, working ? kWorkCreep : 8.0f);
    if (working) target = std::max(std::min(target, kWorkCruise), stopAtEnd ? 0.0f : kWorkCreep);
    // Steering hard at speed scrubs wide: ease off while the wheels are well over.
    if (std::fabs(rig.appliedSteer()) > 0.6f) target = std::min(target, towing ? 12.0f : 16.0f);
    // Facing away from the line (after a jump or a spin): turn round slowly.
    if (std::fabs(alpha) > 1.2f) target = std::min(target, 8.0f);

    // Arrived means on the line's end, not only level with it.
    const Vec2 endDir = line_.DirectionAt(total);
    const float offLine = std::fabs(endDir.x * (rear.y - line_.points().back().y) - endDir.y * (rear.x - line_.points().back().x));
    const bool coupling = gm.levelPointsIndex < static_cast<int>(level_.points.size()) &&
                          level_.points[gm.levelPointsIndex].reachedBy == PointReach::Coupling;
    if (stopAtEnd && total - s < -4.0f && coupling) {
        // Past the staging spot off its line: straighten up along the trailer's axis.
        phase_ = Phase::Reverse;
        phaseTime_ = 0.0f;
        return;
    }
    if (stopAtEnd && total - s < 1.5f && (offLine < 2.0f || !coupling)) {
        // Arrived: stand still. At a coupling point the reverse begins from here.
        Pedals(controls, false, kmh > 0.3f);
        Steer(controls, rig, 0.0f);
        if (coupling && std::fabs(kmh) < 0.5f) {
            phase_ = Phase::Reverse;
            phaseTime_ = 0.0f;
            Log::Info("career bot: at the staging spot of point {}; reversing onto the trailer", point_);
        }
        slowTime_ = 0.0f;
        return;
    }
    if (kmh < -0.5f) {
        // Rolling backwards (after backing off, or on a slope): stop first. In the automatic
        // box's reverse the gas pedal brakes, and at a standstill it takes first again.
        const bool gasBrakes = !rig.semiAutomatic && rig.currentGear < 0;
        Pedals(controls, gasBrakes, !gasBrakes);
        Steer(controls, rig, 0.0f);
        return;
    }
    bool gas = kmh < target - 0.5f;
    bool brake = kmh > target + 1.5f;
    Pedals(controls, gas, brake);
    Stuck(rig, gas || target > 2.0f, point_);
}

void CareerBot::ReverseOntoTrailer(GameManager& gm, VehicleRig& rig, RigControls& controls) {
    GameObject* trailer = gm.LevelTrailer();
    if (!trailer || gm.hasTrailerAttached) {
        ReleaseAll();
        return;
    }
    const Transform& tt = trailer->transform();
    // Nothing to back onto when the trailer is not standing where the level puts it.
    float fromPose = level_.points[0].poses.empty() ? 0.0f : 1e9f;
    for (const CareerPose& q : level_.points[0].poses)
        fromPose = std::min(fromPose, glm::length(Flat(tt.position()) - Vec2(q.position.x, q.position.z)));
    if (!Shown(trailer) || fromPose > 40.0f) {
        Fail(fmt::format("stuck at point {} (the trailer is not at a pose of the level)", point_));
        return;
    }
    const Vec2 axis = Heading(tt);  // the way the trailer faces
    Vec2 hitch = Flat(tt.position()) + axis * 5.0f;
    if (Transform* attach = tt.Find("Trailer Attach Point")) hitch = Flat(attach->position());
    const Transform& t = gm.currentTruck->transform();
    Vec2 coupling = Flat(t.TransformPoint(Vec3(0.0f, 0.0f, pivotZ_)));
    if (auto* pt = gm.currentTruck->GetComponent<PlayerTruck>(); pt && pt->truckAttachPoint)
        coupling = Flat(pt->truckAttachPoint->transform().position());
    const float kmh = rig.forwardSpeed() * 3.6f;

    // Where the coupling point stands against the trailer's axis: metres ahead of the hitch
    // (along the axis) and to its right.
    const Vec2 right(axis.y, -axis.x);
    const float ahead = glm::dot(coupling - hitch, axis);
    const float side = glm::dot(coupling - hitch, right);
    const Vec2 heading = Heading(t);
    const float headingErr = SignedAngle(heading, axis);  // >0: the truck is turned to the right of the axis
    // Reversing steers the back end: aim the heading so the coupling point closes on the axis.
    const float wantHeading = Mathf::Clamp(std::atan(0.35f * side) * Mathf::Rad2Deg, -18.0f, 18.0f);
    // Backing up with the wheels to the right swings the heading to the left.
    const float steer = Mathf::Clamp((headingErr - wantHeading) / std::max(rig.steerAngle, 1.0f) * 1.6f, -1.0f, 1.0f);
    Steer(controls, rig, steer);

    if (sinceSample_ == 0.0f || phaseTime_ < 0.03f)
        Log::Debug("career bot: reversing: hitch ({:.1f}, {:.1f}) coupling ({:.1f}, {:.1f}) ahead {:.1f} side {:.1f} "
                   "heading error {:.1f} steer {:.2f} km/h {:.1f} gear {}",
                   hitch.x, hitch.y, coupling.x, coupling.y, ahead, side, headingErr, steer, kmh, rig.currentGear);
    // Too far off the axis to straighten out in the room left: pull forward and try again.
    const bool badStart = phaseTime_ < 0.1f && (std::fabs(headingErr) > 14.0f || std::fabs(side) > 2.0f);
    const bool missed = badStart || ahead < -kOvershoot || (ahead < 3.0f && std::fabs(side) > 1.2f) ||
                        std::fabs(headingErr) > 35.0f || phaseTime_ > 60.0f;
    if (missed) {
        if (++couplingTries_ > 4) {
            Fail(fmt::format("stuck at point {} (the trailer would not couple)", point_));
            return;
        }
        // Pull forward along the axis, well clear of the trailer, and back up again.
        Log::Info("career bot: missed the hitch ({:.1f} m ahead, {:.1f} m aside); pulling forward", ahead, side);
        // A long straight run along the axis, joined from where the truck points.
        Vec2 pos = Flat(t.position());
        float along = std::max(glm::dot(pos - hitch, axis), 12.0f);
        NewRoute({pos, pos + heading * 6.0f, hitch + axis * (along + 14.0f),
                  hitch + axis * (along + 40.0f + 6.0f * couplingTries_)});
        progress_ = 0.0f;
        phase_ = Phase::Drive;
        phaseTime_ = 0.0f;
        Pedals(controls, false, false);
        return;
    }
    // Slow near the hitch; the brake pedal drives backwards once the gearbox is in reverse.
    float want = ahead < 3.0f ? 2.5f : ahead > 12.0f ? 2.0f * kReverseKmh : kReverseKmh;
    if (rig.semiAutomatic) {
        if (rig.currentGear >= 0 && controls.gearButton) {
            Pedals(controls, false, kmh > 0.3f);
            if (std::fabs(kmh) < 0.5f) Tap(&controls.gearButton->gameObject(), "gear (reverse)");
            return;
        }
        Pedals(controls, -kmh < want - 0.5f, -kmh > want + 1.5f);
    } else {
        if (rig.currentGear >= 0 && kmh > 0.3f) {
            Pedals(controls, false, true);
            return;
        }
        // In reverse the pedals swap: brake drives back, gas brakes.
        Pedals(controls, -kmh > want + 1.5f, -kmh < want - 0.3f || rig.currentGear >= 0);
    }
    slowTime_ = 0.0f;
}

// --- The working machines ------------------------------------------------------------------

void CareerBot::Measure(VehicleRig& rig) {
    if (measured_ == &rig) return;
    measured_ = &rig;
    float fixedZ = 0.0f, steerZ = 0.0f;
    int fixed = 0, steer = 0;
    for (const Ref<RigWheel>& w : rig.wheels()) {
        if (!w) continue;
        const float z = rig.transform().InverseTransformPoint(w->transform().position()).z;
        if (w->steering) steerZ += z, ++steer;
        else fixedZ += z, ++fixed;
    }
    if (fixed == 0 || steer == 0) return;
    pivotZ_ = fixedZ / fixed;
    wheelbase_ = std::max(std::fabs(steerZ / steer - pivotZ_), 0.5f);
}

bool CareerBot::WorkCrane(GameManager& gm) {
    CraneController* crane = gm.currentCrane ? gm.currentCrane->GetComponent<CraneController>() : nullptr;
    auto lift = [this] {
        HoldControl(crane_, craneHeld_, false);
        craneHeld_ = nullptr;
    };
    const int k = gm.levelPointsIndex;
    if (!crane || !Shown(gm.craneControllerBtns) || !crane->craneMainBody || k <= 0 ||
        k >= static_cast<int>(gm.levelPoints.size()) || !RigRegistry::activePlayerVehicle() ||
        &RigRegistry::activePlayerVehicle()->gameObject() != gm.currentCrane.get()) {
        lift();
        return false;
    }
    auto works = [](const Ref<Button>& b) { return b && b->interactable && Shown(&b->gameObject()); };
    Button* want = nullptr;
    if (works(gm.leftCraneBtn) || works(gm.rightCraneBtn)) {
        // Turn the shorter way round to where the guide line points.
        const Vec3 axis = crane->craneMainBody->transform().position();
        Vec2 to = Flat(gm.levelPoints[k]->position() - axis);
        Vec2 boom = crane->craneNeck1 ? Flat(crane->craneNeck1->transform().forward()) : Heading(crane->transform());
        if (glm::length(to) > 1e-3f && glm::length(boom) > 1e-3f) {
            const float turn = SignedAngle(glm::normalize(boom), glm::normalize(to));
            // A positive angle lies to the left.
            want = turn > 0.0f ? gm.leftCraneBtn.get() : gm.rightCraneBtn.get();
            if (!works(Ref<Button>(want))) want = turn > 0.0f ? gm.rightCraneBtn.get() : gm.leftCraneBtn.get();
        }
    } else if (works(gm.downCraneBtn)) {
        want = gm.downCraneBtn.get();
    } else if (works(gm.upCraneBtn)) {
        want = gm.upCraneBtn.get();
    }
    if (want != craneHeld_) {
        lift();
        if (want) {
            HoldControl(crane_, want, true);
            if (crane_.down) {
                craneHeld_ = want;
                presses_.emplace_back(std::string("crane: hold ") + want->gameObject().name);
                Log::Info("career bot: crane: holding {} at {:.0f}s (point {})", want->gameObject().name, elapsed_, k);
            }
        }
    }
    return true;
}

void CareerBot::WorkForks(GameManager& gm) {
    auto* forks = gm.currentForkLifter ? gm.currentForkLifter->GetComponent<ForkLifterController>() : nullptr;
    Button* raise = nullptr;
    if (forks && Shown(gm.lifterControllerBtns) && gm.lifterControllerBtns->transform().childCount() > 0)
        raise = gm.lifterControllerBtns->transform().GetChild(0)->gameObject().GetComponent<Button>();
    // Carrying a load: the forks go up to the top while the lift panel shows.
    const bool up = raise && forks->loadedCar && forks->LifterHeight() < ForkLifterController::kHighest - 0.01f;
    if (up && !forks_.down) presses_.emplace_back("forklift: raise");
    HoldControl(forks_, up ? raise : nullptr, up);
}

bool CareerBot::SlotLine(GameManager& gm, Vec2 from, Vec2 nominal, Vec2& approach, Vec2& end) const {
    auto* forks = gm.currentForkLifter ? gm.currentForkLifter->GetComponent<ForkLifterController>() : nullptr;
    GameObject* trailer = gm.LevelTrailer();
    auto* transporter = trailer ? trailer->GetComponent<CarTransportTrailer>() : nullptr;
    if (!forks || !forks->loadedCar || !transporter) return false;
    // The slot whose set-down volume shows, nearest the point.
    const Transform* best = nullptr;
    for (const auto* slots : {&transporter->carsPositions, &transporter->prisonerPositions})
        for (const Ref<GameObject>& slot : *slots) {
            if (!Shown(slot)) continue;
            for (Transform* c : slot->transform().children())
                if (c->gameObject().CompareTag("LoadingPoint") && Shown(&c->gameObject()) &&
                    (!best || glm::length(Flat(slot->transform().position()) - nominal) <
                                  glm::length(Flat(best->position()) - nominal)))
                    best = &slot->transform();
        }
    if (!best) return false;
    const Vec2 slot = Flat(best->position());
    Vec2 across = Flat(trailer->transform().right());
    if (glm::length(across) < 1e-3f) return false;
    across = glm::normalize(across);
    if (glm::dot(from - slot, across) < 0.0f) across = -across;  // the side the forklift is on
    const float reach = 2.85f;  // the slot's volume beside the deck
    approach = slot + across * (reach + 5.0f);
    end = slot + across * (reach - 1.0f);
    return true;
}

// --- Front door -------------------------------------------------------------------------

bool CareerLevelOfPlayArgument(std::string_view play, int& mode, int& levelNumber, std::string& error) {
    int index = 0;
    if (!CareerMap::ParseArgument(play, mode, index, error)) return false;
    levelNumber = index + 1;
    return true;
}

void CareerBot::AfterSceneLoad(Scene&) {
    tutorials_.clear();
    tutorialsFound_ = false;
}

// As Scene::FindObjectOfType<Level1Tutorial>() would answer, from the list taken once.
Level1Tutorial* CareerBot::ShownTutorial() {
    if (!tutorialsFound_) {
        for (Level1Tutorial* t : Scene::FindObjectsOfType<Level1Tutorial>(/*includeInactive=*/true)) tutorials_.emplace_back(t);
        tutorialsFound_ = true;
    }
    for (const Ref<Level1Tutorial>& t : tutorials_)
        if (t && t->gameObject().activeInHierarchy()) return t.get();
    return nullptr;
}

int PlayCareerLevel(Engine& engine, int mode, int levelNumber, std::ostream& out, float frameSeconds,
                    float limitSeconds) {
    const std::string label = fmt::format("career:{}:{}", CareerLevelLoader::ModeName(mode), levelNumber);
    if (mode < 1 || mode > CareerLevelLoader::modeCount || levelNumber < 1 ||
        levelNumber > CareerLevelLoader::levelsPerMode) {
        out << "result: failed " << label << " no such level (modes city, jungle, snow, dessert; levels 1 to 10)"
            << std::endl;
        return 2;
    }
    CareerLevelData level;
    std::vector<std::string> errors;
    const auto file = CareerLevelLoader::DefaultFolder() / CareerLevelLoader::FileName(mode, levelNumber - 1);
    if (!CareerLevelLoader::LoadFile(file, level, errors)) {
        out << "result: failed " << label << " the level did not load: " << (errors.empty() ? file.string() : errors.front())
            << std::endl;
        return 1;
    }
    if (!SceneManager::IsRegistered(kCareerScene)) {
        out << "result: failed " << label << " no career scene (build index " << kCareerScene << ")" << std::endl;
        return 1;
    }
    if (!engine.GetSubsystem<EventSystem>()) UISystem::Install(engine);
    if (!engine.GetSubsystem<PhysicsWorld>()) engine.AddSubsystem(std::make_unique<PhysicsWorld>());

    // A profile that never saw the menu gets its first-start values first, as a player's first
    // launch would: otherwise the next menu start would write them over the bot's coins and progress.
    FirstStartProfile::WriteIfAbsent();
    // The selection the menu's mode and level panels make.
    MainMenuHandler::selectedMode = mode;
    MainMenuHandler::selectedLevel = levelNumber - 1;
    MainMenuHandler::selectedGameplayTruck = kGarageTruck;
    Time::timeScale = 1.0f;
    const int coinsBefore = ProfileStore::GetInt(ProfileKeys::Coins);
    CareerBot* bot = engine.AddSubsystem(std::make_unique<CareerBot>(level));
    if (limitSeconds > 0.0f) bot->limitSeconds = limitSeconds;
    engine.LoadSceneNow(kCareerScene);
    engine.RunUntil([bot] { return bot->outcome() != CareerBot::Outcome::Running; }, bot->limitSeconds + 30.0f,
                    frameSeconds);
    const bool won = bot->outcome() == CareerBot::Outcome::Completed;
    if (won) {
        GameManager* gm = GameManager::instance.get();
        float seconds = gm && gm->gameTimerScript ? gm->gameTimerScript->totalTime : bot->elapsed();
        float km = gm ? gm->totalDistance / 1000.0f : 0.0f;
        out << "result: completed " << label
            << fmt::format(" time={:.1f}s coins={} km={:.2f}", seconds, ProfileStore::GetInt(ProfileKeys::Coins) - coinsBefore,
                           km)
            << std::endl;
    } else {
        out << "result: failed " << label << " "
            << (bot->reason().empty() ? fmt::format("time limit ({:.0f} s)", bot->limitSeconds) : bot->reason())
            << std::endl;
    }
    return won ? 0 : 1;
}

}  // namespace haulage

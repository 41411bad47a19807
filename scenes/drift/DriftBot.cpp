#include "scenes/drift/DriftBot.h"

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/UI.h"
#include "game/drift/AINode.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftManager.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/FirstStartProfile.h"
#include "game/profile/LevelProgress.h"
#include "scenes/drift/DriftSceneBuilder.h"

#include <fmt/format.h>

#include <charconv>
#include <ostream>

namespace haulage {

namespace {

bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

Transform* NextOf(const Transform* t) {
    const AINode* n = t ? t->gameObject().GetComponent<AINode>() : nullptr;
    return n ? n->nextNode.get() : nullptr;
}

float ProfileSpeed(const Transform* t) {
    const AINode* n = t ? t->gameObject().GetComponent<AINode>() : nullptr;
    return n && n->nodeSetting.speed > 0.0f ? n->nodeSetting.speed : 60.0f;
}

Selectable* Control(const GameObject* group, const char* name) {
    if (!group) return nullptr;
    const Transform* t = group->transform().Find(name);
    return t ? t->gameObject().GetComponent<Selectable>() : nullptr;
}

// How hard the truck slows with the brake pedal, m/s^2 (a margin under what it does).
constexpr float kBraking = 6.0f;
constexpr float kStuckSpeed = 1.5f;    // m/s
constexpr float kStuckSeconds = 3.0f;

}  // namespace

void DriftBot::ReleaseAll() {
    for (BotFinger* f : {&gas_, &brake_, &left_, &right_, &hand_, &nitro_}) HoldControl(*f, nullptr, false);
}

void DriftBot::Tap(GameObject* target) {
    if (tapping_ || !target) return;
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt) return;
    tapAt_ = rt->ScreenCenter();
    EventSystem::InjectPointerDown(tapPointer_, tapAt_.x, tapAt_.y);
    tapping_ = 1;
    sinceTap_ = 0.0f;
}

Vec3 DriftBot::AlongPath(Transform* from, const Vec3& here, float ahead, float* slowest, float brakeFor) const {
    // Walk the chain from the next node on: the aim point `ahead` metres on, and the speed the
    // truck may carry now so as to slow to each node's profile speed by the time it is there.
    Vec3 at = here;
    Vec3 aim = from ? from->position() : here;
    float walked = 0.0f;
    bool aimed = false;
    Transform* node = from;
    for (int i = 0; node && i < 40; ++i) {
        const Vec3 p = node->position();
        const float seg = glm::length(Vec2(p.x - at.x, p.z - at.z));
        if (!aimed && walked + seg >= ahead) {
            const float f = seg > 1e-3f ? (ahead - walked) / seg : 0.0f;
            aim = at + (p - at) * f;
            aimed = true;
        }
        walked += seg;
        if (slowest) {
            const float v = ProfileSpeed(node) * pace;
            *slowest = std::min(*slowest, std::sqrt(v * v + 2.0f * kBraking * walked));
        }
        if (aimed && walked > brakeFor) break;
        at = p;
        node = NextOf(node);
    }
    if (!aimed) aim = at;
    return aim;
}

void DriftBot::Drive(VehicleControlDrift& car, float dt) {
    GameUIDrift* ui = GameUIDrift::manage;
    const GameObject* buttons = ui ? ui->panels.gamePlay.buttonsUI.get() : nullptr;
    AIVehicleDrift* path = car.AIVehicle.get();
    Transform* next = path ? path->nextNode.get() : nullptr;
    if (!Shown(buttons) || !next) {
        ReleaseAll();
        return;
    }
    const Transform& t = car.transform();
    const Vec3 here = t.position();
    const Rigidbody* body = car.myBody.get();
    const Vec3 vel = body ? body->velocity() : Vec3(0.0f);
    const float v = glm::length(Vec2(vel.x, vel.z));

    // Put back on the path when held up (a wall, a spin, the wrong way).
    stuckFor_ = (v < kStuckSpeed || ui->carWrongWay) ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0.0f;
        ReleaseAll();
        Tap(NameLookup::Find("ResetPlayerTruck"));
        ++resets_;
        return;
    }

    float allowed = 1e9f;
    const float look = Mathf::Clamp(5.0f + 0.42f * v, 7.0f, 26.0f);
    const float horizon = v * v / (2.0f * kBraking) + 10.0f;
    const Vec3 aim = AlongPath(next, here, look, &allowed, horizon);

    // Steering: towards the aim point, as far as the wheels turn.
    const Vec3 local = t.InverseTransformPoint(aim);
    const float bearing = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float want = Mathf::Clamp(bearing / std::max(5.0f, car.carSetting.maxSteerAngle), -1.0f, 1.0f);
    // The arrows move the wheel 0.1 a step towards full lock or back to centre: hold the
    // one that takes it towards the wish, none when it is close.
    const float band = 0.06f;
    HoldControl(left_, Control(buttons, "CarSteerLeftBtn"), car.steer > want + band);
    HoldControl(right_, Control(buttons, "CarSteerRightBtn"), car.steer < want - band);

    // Pedals: up to the speed the bends ahead allow.
    const bool gas = v < allowed - 0.5f;
    const bool brake = v > allowed + 1.5f && v > 4.0f;
    HoldControl(gas_, Control(buttons, "CarAccelForwardBtn"), gas && !brake);
    HoldControl(brake_, Control(buttons, "CarAccelBackBtn"), brake);

    // Sideways into a sharp bend: a short pull of the handbrake with the wheel turned.
    handCool_ = std::max(0.0f, handCool_ - dt);
    if (handFor_ > 0.0f) {
        handFor_ -= dt;
    } else if (handCool_ == 0.0f && std::fabs(want) > 0.7f && v > 11.0f) {
        handFor_ = 0.22f;
        handCool_ = 3.0f;
    }
    HoldControl(hand_, Control(buttons, "CarHandBrakeBtn"), handFor_ > 0.0f);

    // Nitro on a straight, once one was picked up.
    DriftManager* dm = DriftManager::instance;
    GameObject* boost = dm ? dm->boosterBtn.get() : nullptr;
    const bool straight = std::fabs(want) < 0.15f && allowed > v + 6.0f;
    HoldControl(nitro_, Control(boost, "Booster"), Shown(boost) && straight);
}

void DriftBot::ReadFinish() {
    GameUIDrift* ui = GameUIDrift::manage;
    DriftManager* dm = DriftManager::instance;
    place_ = dm ? dm->finishPlace : 0;
    const VehicleControlDrift* car = dm && dm->currentPlayerTruck ? dm->currentPlayerTruck->GetComponent<VehicleControlDrift>() : nullptr;
    const AIVehicleDrift* path = car ? car->AIVehicle.get() : nullptr;
    lapTime_ = path ? path->playerBestTime : 0.0f;
    if (ui) {
        stars_ = ui->starsEarned;
        driftCoins_ = ui->totalDriftCoins;
        totalPrize_ = ui->totalPrize;
    }
}

void DriftBot::EndFrame() {
    if (outcome_ != Outcome::Running) return;
    const float dt = Time::deltaTime;
    elapsed_ += dt;
    sinceTap_ += dt;
    // A tap goes down in one frame and comes up in the next.
    if (tapping_ == 1) {
        EventSystem::InjectPointerUp(tapPointer_, tapAt_.x, tapAt_.y);
        tapping_ = 0;
        return;
    }
    DriftManager* dm = DriftManager::instance;
    GameUIDrift* ui = GameUIDrift::manage;
    if (elapsed_ > limitSeconds) {
        outcome_ = Outcome::Failed;
        reason_ = "out of time";
        ReleaseAll();
        return;
    }
    if (!dm || !ui) return;
    if (ui->finishShown) {
        ReadFinish();
        outcome_ = Outcome::Finished;
        ReleaseAll();
        return;
    }
    if (!started_) {
        if (GameObject* start = NameLookup::Find("StartBtnPress"); start && sinceTap_ > 0.3f) {
            Tap(start);
            started_ = true;
        }
        return;
    }
    if (!skipped_ && !watchCutScene) {
        if (GameObject* skip = NameLookup::Find("DisableStartingCamCS"); skip && sinceTap_ > 0.5f) {
            Tap(skip);
            skipped_ = true;
        }
        return;
    }
    VehicleControlDrift* car = dm->currentPlayerTruck ? dm->currentPlayerTruck->GetComponent<VehicleControlDrift>() : nullptr;
    if (!car || !ui->gameStarted) return;
    const bool drifting = ui->driftAmount > 100;
    if (drifting && !countedDrift_) ++scoredDrifts_;
    countedDrift_ = drifting;
    Drive(*car, dt);
}

int DriftLevelOfPlayArgument(std::string_view play) {
    constexpr std::string_view prefix = "drift:";
    if (play.substr(0, prefix.size()) != prefix) return 0;
    std::string_view num = play.substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    if (ec != std::errc() || end != num.data() + num.size() || n < 1 || n > DriftSceneBuilder::levelCount) return -1;
    return n;
}

int PlayDriftLevel(Engine& engine, int race, std::ostream& out, float frameSeconds, float limitSeconds) {
    const std::string label = "drift:" + std::to_string(race);
    if (race < 1 || race > DriftSceneBuilder::levelCount) {
        out << "result: failed " << label << " (no such race: they are numbered 1 to " << DriftSceneBuilder::levelCount << ")"
            << std::endl;
        return 2;
    }
    if (!engine.GetSubsystem<EventSystem>()) UISystem::Install(engine);
    if (!engine.GetSubsystem<PhysicsWorld>()) engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    if (!SceneManager::IsRegistered(DriftSceneBuilder::buildIndex))
        SceneManager::Register(DriftSceneBuilder::buildIndex, DriftSceneBuilder::sceneName, &DriftSceneBuilder::Build);

    // The first start comes first, as on a player's first launch.
    FirstStartProfile::WriteIfAbsent();
    MainMenuHandler::selectedMode = LevelProgress::Drift;
    MainMenuHandler::selectedLevel = race - 1;
    Time::timeScale = 1.0f;
    DriftBot* bot = engine.AddSubsystem(std::make_unique<DriftBot>());
    if (limitSeconds > 0.0f) bot->limitSeconds = limitSeconds;
    engine.LoadSceneNow(DriftSceneBuilder::buildIndex);
    if (!DriftManager::instance) {
        const std::string why = ScreenNotice::Current();
        out << "result: failed " << label << " (" << (why.empty() ? "the race did not build" : why) << ")" << std::endl;
        return 1;
    }
    engine.RunUntil([bot] { return bot->outcome() != DriftBot::Outcome::Running; }, bot->limitSeconds + 5.0f, frameSeconds);
    const bool finished = bot->outcome() == DriftBot::Outcome::Finished;
    const bool won = finished && bot->place() >= 1 && bot->place() < 3;
    out << "result: " << (won ? "completed " : "failed ") << label;
    if (finished)
        out << fmt::format(" place {} lap {:.2f} stars {} coins {} (drift coins {}, scored drifts {}, resets {})", bot->place(),
                           bot->lapTime(), bot->stars(), bot->totalPrize(), bot->driftCoins(), bot->scoredDrifts(), bot->resets());
    else
        out << " (" << (bot->reason().empty() ? "out of time" : bot->reason()) << ")";
    out << std::endl;
    return won ? 0 : 1;
}

}  // namespace haulage

#include "game/drift/AIVehicleDrift.h"

#include "engine/physics/Rigidbody.h"
#include "game/drift/AIControl.h"
#include "game/drift/AINode.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RaceProgressTracker.h"

namespace haulage {

namespace {

AINode* NodeOf(const Transform* t) { return t ? t->gameObject().GetComponent<AINode>() : nullptr; }

Transform* NextOf(const Transform* t) {
    AINode* n = NodeOf(t);
    return n ? n->nextNode.get() : nullptr;
}

// Seconds at a crawl with the throttle open before an opponent backs off whatever holds it.
constexpr float kStallSeconds = 1.5f;
constexpr float kBackOffSeconds = 1.2f;
constexpr float kCrawl = 4.0f;  // speed units

}  // namespace

bool AIVehicleDrift::IsPlayer() const {
    const VehicleControlDrift* car = vehicleControl.get();
    return car && car == AIControl::CurrentVehicle.get();
}

void AIVehicleDrift::Start() {
    currentLap = 0;
    restTimeer = carRestTime;
    vehicleControl = GetComponent<VehicleControlDrift>();
    currentNode = nextNode;
    isAICrossFinishLine = false;
    // On the grid the truck stands behind the first node, maybe behind the last few: it
    // starts from the node it stands past, so that the chain is not taken for driving
    // backwards.
    if (nextNode) Resync();
}

void AIVehicleDrift::LapCompleted() {
    ++currentLap;
    playerLastTime = playerCurrentTime;
    // Only the player's own lap ends the player's race.
    if (currentLap == 1 && IsPlayer())
        if (GameUIDrift* ui = GameUIDrift::manage) ui->gameFinished = true;
    if (playerBestTime == 0.0f || playerCurrentTime < playerBestTime) playerBestTime = playerCurrentTime;
    playerCurrentTime = 0.0f;
}

void AIVehicleDrift::Update() {
    GameUIDrift* ui = GameUIDrift::manage;
    const float dt = Time::deltaTime;
    if (ui && ui->gameStarted) playerCurrentTime += dt;
    VehicleControlDrift* car = vehicleControl.get();
    if (!car) return;
    const bool player = IsPlayer();

    carPreviousNodes = Mathf::Clamp(carPreviousNodes, 0, 6);
    const Transform* front = frontPoint ? frontPoint.get() : &transform();
    if (player && ui && nextNode) {
        const float d = std::fabs(glm::dot(nextNode->rotation(), front->rotation()));
        ui->carWrongWay = d < 0.5f && !ui->gameFinished;
    }
    if (nextNode) {
        const Vec3 f = front->position();
        if (car->vehicleMode == VehicleMode::Player)
            PlayerNodes(f);
        else
            OpponentNodes(f);
        if (nextNode && glm::length(f - nextNode->position()) > 5.0f * nextNodeDistance) Respawn();
    }
    Throttle();
    if (goNextNode) {
        if (Transform* n = NextOf(currentNode.get())) nextNode = n;
        goNextNode = false;
    }
    Steering(dt);
    if (!player) Unstick(dt);
}

void AIVehicleDrift::PlayerNodes(const Vec3& f) {
    Transform* next = nextNode.get();
    Transform* cur = currentNode.get();
    if (glm::dot(next->position() - f, next->forward()) < 0.0f) {
        // The front has passed the next node's plane.
        --carPreviousNodes;
        currentNode = next;
        if (wrongNode && NextOf(wrongNode.get()) == next) wrongNode = next;
        goNextNode = true;
    } else if (cur && glm::dot(cur->position() - f, cur->forward()) > 0.0f) {
        AINode* node = NodeOf(cur);
        Transform* prev = node ? node->previousNode.get() : nullptr;
        if (prev && prev != cur) {
            // Back behind the current node's plane.
            ++carPreviousNodes;
            currentNode = prev;
            goNextNode = true;
            if (carPreviousNodes == 5) Respawn();
        }
    }
}

void AIVehicleDrift::OpponentNodes(const Vec3& f) {
    if (glm::length(f - nextNode->position()) < nextNodeDistance && nextNode.get() != currentNode.get()) {
        currentNode = nextNode;
        wrongNode = nextNode;
        goNextNode = true;
    }
}

void AIVehicleDrift::Throttle() {
    GameUIDrift* ui = GameUIDrift::manage;
    const bool player = IsPlayer();
    if (player && ui) ui->carBrakeWarning = false;
    AINode* node = NodeOf(currentNode.get());
    if (!node) return;
    const VehicleControlDrift& car = *vehicleControl;
    // Braking nodes slow a truck that comes too fast: to the track's speed profile (by
    // the opponent's skill) where the track gives one, above speed 70 otherwise.
    const float profile = node->nodeSetting.speed > 0.0f ? node->nodeSetting.speed * 2.7f : 0.0f;
    const float limit = profile > 0.0f ? profile * (player ? 1.0f : skill) : 70.0f;
    const bool braking = AISteer != 0.0f && car.speed > limit && node->nodeSetting.brakeing;
    if (braking) {
        AIAccel = -std::fabs(AISteer);
        if (player && ui) ui->carBrakeWarning = true;
        return;
    }
    AIAccel = cruiseThrottle * (player ? 1.0f : skill) * (isAICrossFinishLine ? 0.5f : 1.0f);
}

void AIVehicleDrift::Steering(float dt) {
    (void)dt;
    if (!nextNode) return;
    const Vec3 p = transform().InverseTransformPoint(nextNode->position());
    targetAngle = Mathf::Clamp(std::atan2(p.x, p.z) * Mathf::Rad2Deg, -65.0f, 65.0f);
    AISteer = Mathf::SmoothStep(AISteer, targetAngle / 60.0f, steerSpeed / 3.0f);
}

void AIVehicleDrift::Unstick(float dt) {
    const VehicleControlDrift& car = *vehicleControl;
    const GameUIDrift* ui = GameUIDrift::manage;
    if (!car.canAITruckMove || !ui || !ui->gameStarted) return;
    if (reverseFor_ > 0.0f) {
        // Backing off: reverse with the wheels turned the other way, so the nose comes
        // round towards the next node.
        reverseFor_ -= dt;
        AIAccel = -0.6f;
        AISteer = -Mathf::Clamp(targetAngle / 60.0f, -1.0f, 1.0f);
        return;
    }
    stalledFor_ = (car.speed < kCrawl && AIAccel > 0.0f) ? stalledFor_ + dt : 0.0f;
    if (stalledFor_ > kStallSeconds) {
        stalledFor_ = 0.0f;
        reverseFor_ = kBackOffSeconds;
    }
}

void AIVehicleDrift::Respawn() {
    carPreviousNodes = 0;
    Transform* at = wrongNode ? wrongNode.get() : currentNode.get();
    if (!at) return;
    const Vec3 pos = at->position() + kUp * 1.0f;
    const Quat rot = at->rotation();
    RaceManager* race = RaceManager::instance;
    RaceProgressTracker* tracker = race ? race->TrackerOf(gameObject()) : nullptr;
    if (tracker) {
        race->RespawnAt(*tracker, pos, rot);
    } else {
        transform().SetPositionAndRotation(pos, rot);
        if (auto* body = GetComponent<Rigidbody>()) {
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
            body->Sleep();
        }
    }
    // The race's hand-over may have taken the nodes up afresh: the respawn node holds.
    currentNode = at;
    wrongNode = at;
    if (Transform* n = NextOf(at)) nextNode = n;
    goNextNode = false;
    carPreviousNodes = 0;
    stalledFor_ = reverseFor_ = 0.0f;
}

void AIVehicleDrift::Resync() {
    Transform* from = wrongNode ? wrongNode.get() : (currentNode ? currentNode.get() : nextNode.get());
    if (!from) return;
    const Vec3 here = transform().position();
    // The nearest node within a few of the last one reached, either way along the chain.
    Transform* best = from;
    float bestD = glm::length(from->position() - here);
    Transform* fwd = from;
    Transform* back = from;
    for (int i = 0; i < 10; ++i) {
        fwd = NextOf(fwd);
        AINode* bn = NodeOf(back);
        back = bn ? bn->previousNode.get() : nullptr;
        for (Transform* c : {fwd, back})
            if (c && glm::length(c->position() - here) < bestD) best = c, bestD = glm::length(c->position() - here);
    }
    // The truck stands past the nearest node's plane: that one is reached; else the one before.
    if (glm::dot(best->position() - here, best->forward()) > 0.0f)
        if (AINode* bn = NodeOf(best); bn && bn->previousNode) best = bn->previousNode.get();
    currentNode = best;
    wrongNode = best;
    if (Transform* n = NextOf(best)) nextNode = n;
    goNextNode = false;
    carPreviousNodes = 0;
    stalledFor_ = reverseFor_ = 0.0f;
}

}  // namespace haulage

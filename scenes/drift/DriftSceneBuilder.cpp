// The order of building: the race's controllers first (they wake in this order and later
// ones look for earlier ones), the cameras, the chosen track and its race objects, the
// trucks, the start cut-scene, the minimap and the canvases.
#include "scenes/drift/DriftSceneBuilder.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/ScreenNotice.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIDriftTruck.h"
#include "game/drift/AINode.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftManager.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/MiniMapMarker.h"
#include "game/drift/MyCameraRotation.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/SkidmarksDrift.h"
#include "game/drift/VehicleCameraDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/racingkit/RaceManager.h"
#include "scenes/drift/DriftTrackBuilder.h"
#include "scenes/drift/DriftTrackLoader.h"
#include "scenes/drift_test/DriftTruckTemplate.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace haulage {

using namespace drift_scene_detail;

namespace {

constexpr int kMenuScene = 1;
// The player's truck's paint.
constexpr Vec4 kPlayerPaint{0.95f, 0.55f, 0.08f, 1.0f};

AudioSource* Sound(GameObject* host, std::shared_ptr<AudioClip> clip, float volume, bool loop = false) {
    auto* s = host->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->volume = volume;
    s->loop = loop;
    s->playOnAwake = loop;
    return s;
}

// The surface rows of a truck: the template's road and grass, and sand like grass.
void AddSand(VehicleControlDrift& car) {
    auto& rows = car.carSetting.hitGround;
    for (const auto& r : rows)
        if (r.tag == "sand") return;
    for (const auto& r : rows)
        if (r.tag == "grass") {
            VehicleControlDrift::HitGround sand = r;
            sand.tag = "sand";
            sand.brakeColor = Vec4(0.78f, 0.66f, 0.45f, 0.8f);
            rows.push_back(sand);
            return;
        }
}

// A truck template of the race: the drift truck with a front point for its path logic and
// a mark on the minimap.
GameObject* RaceTruck(const std::string& name, const Vec4& paint, const Vec4& mark) {
    GameObject* t = DriftTruckTemplate::Build(DriftTruckLook{paint, name});
    GameObject* front = GameObject::Create("FrontPoint", &t->transform());
    front->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.3f));
    auto* ai = t->GetComponent<AIVehicleDrift>();
    ai->frontPoint = &front->transform();
    AddSand(*t->GetComponent<VehicleControlDrift>());

    GameObject* dot = GameObject::Create("MiniMapMark", &t->transform());
    dot->layer = kMiniMapLayer;
    auto* r = dot->AddComponent<MeshRenderer>();
    static std::unique_ptr<Mesh> disc = ProceduralMesh::Cylinder(2.6f, 0.2f, 16);
    r->mesh = disc.get();
    r->castShadows = false;
    r->materials.emplace_back(Assets::Create<Material>(ShaderKind::Unlit, mark, nullptr, name + " mark"));
    dot->AddComponent<MiniMapMarker>();
    return t;
}

// The path nodes: each knows its neighbours, whether opponents brake there and the racing
// line's speed there.
void WireNodes(const DriftTrackObjects& built) {
    const std::size_t n = built.nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* node = built.nodes[i]->gameObject().AddComponent<AINode>();
        node->nextNode = built.nodes[(i + 1) % n];
        node->previousNode = built.nodes[(i + n - 1) % n];
        node->nodeSetting.brakeing = i < built.braking.size() && built.braking[i];
        node->nodeSetting.speed = i < built.nodeSpeed.size() ? built.nodeSpeed[i] : 0.0f;
        node->GizmosColor = node->nodeSetting.brakeing ? Vec4(1.0f, 0.0f, 0.0f, 1.0f) : Vec4(1.0f);
    }
}

// The start cut-scene: its own camera gliding through the track's keys.
GameObject* CutScene(const DriftTrackObjects& built) {
    GameObject* cs = GameObject::Create("startingCutScene");
    cs->SetActive(false);
    GameObject* camObj = GameObject::Create("CutSceneCamera", &cs->transform());
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->farClipPlane = 2500.0f;
    cam->depth = 5.0f;
    cam->cullingMask &= ~(1u << kMiniMapLayer);
    camObj->AddComponent<AudioListener>();
    auto* tl = cs->AddComponent<TimelinePlayer>();
    tl->wrapMode = TimelineWrap::Hold;
    TransformTrack& track = tl->AddTransformTrack(&camObj->transform());
    Transform* keys = built.cutsceneContainer;
    const int count = keys ? keys->childCount() : 0;
    for (int k = 0; k < count; ++k) {
        const Transform* key = keys->GetChild(k);
        const float at = k < static_cast<int>(built.cutsceneTimes.size()) ? built.cutsceneTimes[static_cast<std::size_t>(k)] : 0.0f;
        track.Key(at, key->position(), key->rotation(), Ease::InOutSine);
        tl->duration = std::max(tl->duration, at);
        if (k == 0) camObj->transform().SetPositionAndRotation(key->position(), key->rotation());
    }
    return cs;
}

// The cameras the camera button cycles: the orbit camera behind the truck (the first view)
// and the chase camera with its fixed and far views.
void Cameras(DriftManager& dm, int lineOfSight) {
    GameObject* rig = GameObject::Create("mainCamera");
    dm.mainCamera = rig;
    const std::uint32_t mask = ~(1u << kMiniMapLayer);

    GameObject* orbit = GameObject::Create("OrbitCamera", &rig->transform());
    auto* rot = orbit->AddComponent<MyCameraRotation>();
    GameObject* pivot = GameObject::Create("Pivot", &orbit->transform());
    GameObject* lens = GameObject::Create("Camera", &pivot->transform());
    lens->tag = "MainCamera";
    auto* cam = lens->AddComponent<Camera>();
    cam->fieldOfView = 62.0f;
    cam->farClipPlane = 2500.0f;
    cam->cullingMask = mask;
    lens->AddComponent<AudioListener>();
    rot->thisCam = cam;
    rot->pivot = pivot;
    rot->TPSDistance = 7.0f;
    rot->TPSHeight = 2.6f;

    GameObject* chase = GameObject::Create("ChaseCamera", &rig->transform());
    chase->tag = "MainCamera";
    auto* cc = chase->AddComponent<Camera>();
    cc->fieldOfView = 60.0f;
    cc->farClipPlane = 2500.0f;
    cc->cullingMask = mask;
    chase->AddComponent<AudioListener>();
    auto* vcd = chase->AddComponent<VehicleCameraDrift>();
    vcd->lineOfSightMask = lineOfSight;
    // Shown at first: every camera wakes and takes its truck; the race shows the first view.

    dm.playerCamera = {orbit, chase};
}

// What a race can still show when its track does not load: a notice, then the menu.
void Unplayable(int level, const std::vector<std::string>& errors) {
    auto* leave = GameObject::Create("LeaveWithNotice")->AddComponent<LeaveWithNotice>();
    leave->message = fmt::format("This race cannot be played: {}",
                                 errors.empty() ? DriftTrackLoader::FileName(level + 1) + ": not found" : errors.front());
    leave->buildIndex = kMenuScene;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
}

struct Pending {
    int level = 0;
    DriftSceneOptions options;
    DriftTrack track;
    DriftTrackObjects built;
    DriftManager* dm = nullptr;
    GameUIDrift* ui = nullptr;
    AIControl* ai = nullptr;
    RaceManager* race = nullptr;
};

void BuildControllers(Pending& p) {
    RenderSettings::Reset();
    GameObject* env = GameObject::Create("racingMapEnvironment");
    auto* dm = GameObject::Create("DriftManager")->AddComponent<DriftManager>();
    p.dm = dm;
    dm->racingMapEnvironment = env;
    dm->cutSceneSeconds = 18.0f;

    auto* ai = GameObject::Create("AIControl")->AddComponent<AIControl>();
    p.ai = ai;
    ai->controlMode = ControlModeDrift::Mobile;  // the phone's touch layout (keys hold its buttons)

    p.ui = GameObject::Create("GameUIDrift")->AddComponent<GameUIDrift>();
    p.race = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
    dm->race = p.race;
    p.race->spawnHeight = DriftTruckTemplate::kRideHeight + 0.1f;
    p.race->playerGridPlace = 0;  // the track's grid lists the player's slot first

    Cameras(*dm, 1 << DriftTrackBuilder::kBarrierLayer);

    // The tyre marks, in world space.
    GameObject* marks = GameObject::Create("Skidmarks");
    auto* mr = marks->AddComponent<MeshRenderer>();
    auto* markMat = Assets::Create<Material>(ShaderKind::VertexAlpha, Vec4(1.0f), nullptr, "Skidmarks");
    markMat->doubleSided = true;
    mr->materials.emplace_back(markMat);
    mr->castShadows = false;
    marks->AddComponent<SkidmarksDrift>();
}

void BuildTrack(Pending& p) {
    DriftManager& dm = *p.dm;
    // One root per level; only the live one holds its track (the others would stay hidden).
    for (int i = 0; i < DriftSceneBuilder::levelCount; ++i) {
        if (i == p.level) {
            p.built = DriftTrackBuilder::Build(p.track);
            dm.driftLevels.emplace_back(p.built.root);
        } else {
            GameObject* empty = GameObject::Create(fmt::format("DriftLevel{}", i + 1));
            dm.driftLevels.emplace_back(empty);
        }
        const bool live = i == p.level;
        dm.pathContainerRace.emplace_back(live ? p.built.pathContainer : nullptr);
        dm.spawnContainerRace.emplace_back(live ? p.built.spawnContainer : nullptr);
        dm.driftAIStartPoint.emplace_back(live ? p.built.firstNode : nullptr);
        dm.totalLevelSaveProgress.push_back(live ? p.track.pathLength : 0.0f);
    }
    WireNodes(p.built);
    p.ai->startPoint = p.built.startPoint;
}

void BuildTrucks(Pending& p) {
    DriftManager& dm = *p.dm;
    RaceManager& race = *p.race;
    // The opponents: made by the race on its grid, one per slot after the player's.
    std::size_t count = p.track.opponents.size();
    if (p.options.opponents >= 0) count = std::min(count, static_cast<std::size_t>(p.options.opponents));
    for (std::size_t i = 0; i < count; ++i) {
        const DriftOpponent& o = p.track.opponents[i];
        GameObject* t = RaceTruck(o.name, Vec4(o.paint, 1.0f), Vec4(0.95f, 0.2f, 0.15f, 1.0f));
        auto* car = t->GetComponent<VehicleControlDrift>();
        car->vehicleMode = VehicleMode::AICar;
        t->AddComponent<AIDriftTruck>();
        t->GetComponent<AIVehicleDrift>()->skill = o.pace;
        race.opponentTemplates.emplace_back(t);
    }

    GameObject* cutScene = CutScene(p.built);
    if (!p.options.player) return;
    GameObject* tmpl = RaceTruck("PlayerTruck", kPlayerPaint, Vec4(0.2f, 0.85f, 1.0f, 1.0f));
    const DriftPose start = p.track.grid.empty() ? DriftPose{} : p.track.grid.front();
    GameObject* player = Instantiate(*tmpl, start.position + Vec3(0.0f, DriftTruckTemplate::kRideHeight + 0.1f, 0.0f),
                                     Euler(0.0f, start.yaw, 0.0f));
    player->name = "PlayerTruck";
    player->tag = "Player";
    auto* truck = player->AddComponent<PlayerDriftTruck>();
    truck->startingCutScene = cutScene;
    for (const char* n : {"CameraBonnet", "CameraWheel"})
        if (Transform* c = player->transform().Find(n)) truck->camTargets.emplace_back(c);
    // The light trails behind the rear lamps, coloured by the nitro picked up.
    truck->trailMat = Assets::Create<Material>(ShaderKind::Additive, Vec4(1.0f), nullptr, "PlayerTrail");
    truck->trailMat->SetColor("_TintColor", Vec4(1.0f));
    player->SetActive(true);
    race.playerObject = player;
    dm.currentPlayerTruck = player;
    dm.vehicleControlDrift = player->GetComponent<VehicleControlDrift>();
    if (auto* ai = player->GetComponent<AIVehicleDrift>()) ai->wrongNode = p.built.firstNode;
}

void BuildSounds(Pending& p) {
    DriftManager& dm = *p.dm;
    GameUIDrift& ui = *p.ui;
    GameObject* music = GameObject::Create("cameraMusicBG");
    ui.sounds.music = Sound(music, ClipFactory::Music(MusicMood::Drift), 0.5f, true);
    dm.cameraMusicBG = music;
    GameObject* sfx = GameObject::Create("driftSoundObject");
    ui.driftAudioSource = Sound(sfx, ClipFactory::Skid(), 0.35f);
    ui.driftAudioSource->loop = true;
    dm.driftSoundObject = sfx;
    GameObject* race = GameObject::Create("RaceSounds");
    dm.raceCompleteSound = Sound(race, ClipFactory::Victory(), 0.9f);
    dm.pickSound = Sound(race, ClipFactory::Coin(), 0.9f);
    ui.sounds.countDown = ClipFactory::Beep(false);
    ui.sounds.countStart = ClipFactory::Beep(true);
}

// What the race tells the game, bound as the scene binds it.
void BindRace(Pending& p) {
    DriftManager* dm = p.dm;
    GameUIDrift* ui = p.ui;
    RaceManager& race = *p.race;
    race.onRacersPlaced.AddListener(dm, &DriftManager::RacersPlaced);
    race.onPlayerTracker.AddListener(dm, &DriftManager::PlayerTrackerAssigned);
    race.onCountdown.AddListener(ui, &GameUIDrift::CountDown);
    race.onStartSignal.AddListener(ui, &GameUIDrift::StartSignal);
    race.onStartSignal.AddListener(dm, &DriftManager::OpponentRacerAll);
    race.onLapCompleted.AddListener(dm, &DriftManager::RacerLapCompleted);
    race.onPlayerFinish.AddListener(dm, &DriftManager::FinishRace);
    race.onRacerFinished.AddListener(dm, &DriftManager::RacerFinished);
    race.onNitroPickUp.AddListener(dm, &DriftManager::NitroPickUp);
    race.onRespawned.AddListener(dm, &DriftManager::RacerRespawned);
}

void BuildAll(Pending& p) {
    BuildControllers(p);
    BuildTrack(p);
    BuildTrucks(p);
    BuildSounds(p);
    BindRace(p);
    BuildHud(*p.dm, *p.ui, p.track);
}

int ChosenLevel() { return std::clamp(MainMenuHandler::selectedLevel, 0, DriftSceneBuilder::levelCount - 1); }

}  // namespace

void DriftSceneBuilder::Build(SceneLoader& loader) {
    auto p = std::make_shared<Pending>();
    p->level = ChosenLevel();
    auto ok = std::make_shared<bool>(false);
    loader.Slice([p, ok] {
        std::vector<std::string> errors;
        std::optional<DriftTrack> t = DriftTrackLoader::Load(p->level + 1, &errors);
        if (!t) {
            Unplayable(p->level, errors);
            return;
        }
        p->track = std::move(*t);
        *ok = true;
        BuildControllers(*p);
    });
    loader.Slice([p, ok] {
        if (*ok) BuildTrack(*p);
    });
    loader.Slice([p, ok] {
        if (!*ok) return;
        BuildTrucks(*p);
        BuildSounds(*p);
        BindRace(*p);
    });
    loader.Slice([p, ok] {
        if (!*ok) return;
        BuildHud(*p->dm, *p->ui, p->track);
    });
}

bool DriftSceneBuilder::BuildLevel(int level, const DriftSceneOptions& options) {
    Pending p;
    p.level = std::clamp(level, 0, levelCount - 1);
    MainMenuHandler::selectedLevel = p.level;  // the controllers read the selection when they wake
    p.options = options;
    std::vector<std::string> errors;
    std::optional<DriftTrack> t = DriftTrackLoader::Load(p.level + 1, &errors);
    if (!t) {
        Unplayable(p.level, errors);
        return false;
    }
    p.track = std::move(*t);
    BuildAll(p);
    return true;
}

}  // namespace haulage

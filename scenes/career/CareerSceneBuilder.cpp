/*
 * Builds the career scene in a fixed order: first the look of the selected mode, the controller,
 * the roads and the levels, then both environments, then the content that hangs on them.
 * BuildState carries the shared pieces from step to step, and the finished objects are handed over
 * mainly by filling GameManager's fields. Build queues the steps as loader slices, while
 * BuildScene runs the same steps directly. The later steps use pointers set by the earlier ones,
 * so the order cannot be changed freely.
 */
#include "scenes/career/CareerSceneBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIFactory.h"
#include "engine/anim/Animator.h"
#include "game/career/CareerLevelData.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/LineRendererController.h"
#include "game/career/Lightning.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerTrailers.h"
#include "scenes/career/CareerRoads.h"

#include <memory>

namespace haulage {

namespace career_detail {

// The materials are white and have no texture, which leaves the colouring to the pieces that share
// them.
Kit MakeKit() {
    Kit k;
    k.cube = Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f)));
    k.cylinder = Assets::Adopt(ProceduralMesh::Cylinder(0.5f, 1.0f, 12));
    k.white = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), nullptr, "Painted");
    k.glow = Assets::Create<Material>(ShaderKind::Additive, Vec4(1.0f), nullptr, "Glow");
    k.unlit = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f), nullptr, "Lamps");
    return k;
}

namespace {

// A level's pose c of point 0 (the parking pose and the poses its script names).
const Transform* PointZeroPose(GameManager& gm, int level, int c) {
    // A level root's first child is point 0, and the children of that are its poses. A missing
    // link in this chain ends in the null return below.
    Transform* root = static_cast<int>(gm.cityLevels.size()) > level ? gm.cityLevels[level].get() : nullptr;
    Transform* start = root && root->childCount() > 0 ? root->GetChild(0) : nullptr;
    // Pose c needs at least c + 1 children. The message counts levels from 1, the code from 0.
    if (!start || start->childCount() <= c) {
        Log::Error("Career scene: City level {} has no pose {} for its car transporter", level + 1, c);
        return nullptr;
    }
    return start->GetChild(c);
}

}  // namespace

// The City levels whose script never moves the car transporter find it standing, shown,
// at their pose for it: City level 4 (index 3) at pose 1, while the forklift fills it, and
// City level 5 at pose 0, loaded, ready to back onto. The cars the forklift loads wait at
// its pick-up points, the prison cages likewise (shown when the forklift comes).
void StandCareerLoads(GameManager& gm, const std::vector<CareerLevelData>& levels, int mode, int levelIndex) {
    // kTransporter is an index into allTrailer_Truck. Modes count from 1, but levelIndex counts
    // from 0.
    constexpr int kCity = 1, kTransporter = 4;
    if (mode != kCity) return;
    const CareerLevelData* level = nullptr;
    for (const CareerLevelData& l : levels)
        if (l.mode == mode && l.levelIndex == levelIndex) level = &l;
    if (!level) return;
    // Here -1 means that the level keeps no transporter standing.
    const int standingPose = levelIndex == 3 ? 1 : levelIndex == 4 ? 0 : -1;
    if (standingPose >= 0 && static_cast<int>(gm.allTrailer_Truck.size()) > kTransporter &&
        gm.allTrailer_Truck[kTransporter]) {
        // The pose comes from the built level objects, not from the level data, so gm.cityLevels
        // must be filled before this runs.
        if (const Transform* pose = PointZeroPose(gm, levelIndex, standingPose)) {
            GameObject* trailer = gm.allTrailer_Truck[kTransporter].get();
            // The world pose is copied once and the trailer keeps its parent, so moving the level
            // afterwards would not move the trailer.
            trailer->transform().SetPositionAndRotation(pose->position(), pose->rotation());
            trailer->SetActive(true);
        }
    }
    // Loads are dealt out in the order of the points: the third point with a \"car\" load gets
    // loadingCars[2]. Points beyond the number of cars or the two cages get nothing.
    std::size_t cars = 0, cages = 0;
    GameObject* cageLoads[2] = {gm.cage1.get(), gm.cage2.get()};
    for (const CareerPoint& p : level->points) {
        GameObject* load = nullptr;
        if (p.load == "car" && cars < gm.loadingCars.size()) load = gm.loadingCars[cars++].get();
        if (p.load == "cage" && cages < 2) load = cageLoads[cages++];
        // This only places the load, turned about the vertical axis; whether it is shown stays as
        // it was.
        if (load) load->transform().SetPositionAndRotation(p.position, Euler(0.0f, p.yaw, 0.0f));
    }
}

}  // namespace career_detail

namespace {

using namespace career_detail;

// Sky, fog, ambient light and the sun of the play selection's mode.
void WorldLook(int mode) {
    // These settings are static and outlive a scene, so they go back to their defaults before the
    // mode's values are set.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::shadowDistance = 90.0f;
    // These are the City's values. The off-road modes replace all four together, and an unknown
    // mode keeps the City's look.
    Vec4 fog{0.74f, 0.82f, 0.90f, 1.0f};
    Vec4 top{0.22f, 0.45f, 0.80f, 1.0f};
    float start = 140.0f, end = 700.0f;
    switch (mode) {
        case 2: fog = {0.66f, 0.76f, 0.70f, 1.0f}; top = {0.25f, 0.48f, 0.72f, 1.0f}; start = 90.0f; end = 560.0f; break;
        case 3: fog = {0.84f, 0.87f, 0.92f, 1.0f}; top = {0.45f, 0.58f, 0.75f, 1.0f}; start = 70.0f; end = 480.0f; break;
        case 4: fog = {0.90f, 0.82f, 0.68f, 1.0f}; top = {0.30f, 0.52f, 0.82f, 1.0f}; start = 160.0f; end = 820.0f; break;
        default: break;
    }
    RenderSettings::fogColor = fog;
    RenderSettings::fogStartDistance = start;
    RenderSettings::fogEndDistance = end;
    RenderSettings::skyTopColor = top;
    // The horizon takes the fog's colour, so that distant ground fades into the sky without a
    // visible edge.
    RenderSettings::skyHorizonColor = fog;
    RenderSettings::ambientSkyColor = mode == 3 ? Vec4(0.70f, 0.74f, 0.82f, 1.0f) : Vec4(0.60f, 0.65f, 0.74f, 1.0f);
    RenderSettings::ambientGroundColor = mode == 4 ? Vec4(0.50f, 0.42f, 0.32f, 1.0f) : Vec4(0.38f, 0.36f, 0.30f, 1.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Euler(45.0f, -135.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->color = mode == 4 ? Vec4(1.0f, 0.93f, 0.80f, 1.0f) : Vec4(1.0f, 0.96f, 0.88f, 1.0f);
    light->intensity = mode == 3 ? 0.85f : 0.95f;
    light->shadowStrength = 0.6f;
    RenderSettings::sun = light;
}

// Gives the sound an object of its own. With playOnAwake false the source stays silent until
// something starts it, as with the rain.
AudioSource* Loop(const char* name, std::shared_ptr<AudioClip> clip, float volume, bool playOnAwake) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = true;
    s->playOnAwake = playOnAwake;
    s->volume = volume;
    return s;
}

// The storm of some City levels: its sky, and lightning with thunder.
void Storm(GameManager& gm) {
    // The sky is only stored on the controller here; RenderSettings keeps the normal look.
    auto* sky = Assets::Create<Material>(ShaderKind::Skybox, Vec4(1.0f), nullptr, "stormSkyMat");
    sky->SetColor("_TopColor", Vec4(0.16f, 0.18f, 0.22f, 1.0f));
    sky->SetColor("_HorizonColor", Vec4(0.42f, 0.44f, 0.48f, 1.0f));
    sky->SetColor("_BottomColor", Vec4(0.25f, 0.26f, 0.27f, 1.0f));
    sky->SetFloat("_SunSize", 0.0f);
    gm.stormSkyMat = sky;
    GameObject* storm = GameObject::Create("thunderStorm");
    auto* lightning = storm->AddComponent<Lightning>();
    // This source has no clip of its own, so it must not start by itself. The thunder clip goes
    // into the Lightning component's list below.
    storm->AddComponent<AudioSource>()->playOnAwake = false;
    GameObject* flash = GameObject::Create("Lightning Flash", &storm->transform());
    flash->transform().SetRotation(Euler(70.0f, 20.0f, 0.0f));
    auto* light = flash->AddComponent<Light>();
    light->color = Vec4(0.85f, 0.9f, 1.0f, 1.0f);
    light->intensity = 1.6f;
    light->shadows = LightShadows::None;
    // The flash is switched off separately from its parent, so activating the storm later does not
    // light it at once.
    flash->SetActive(false);
    lightning->lightning = flash;
    lightning->Thunder = {CachedClip("Thunder()", [] { return ClipFactory::Thunder(); })};
    storm->SetActive(false);
    gm.thunderStorm = storm;
}

// Scene objects the controller drives that belong to no panel.
void ControllerObjects(GameManager& gm) {
    // Each block here fills a field only if it is still empty, so this must run after the
    // trailers, the HUD and the minimap pictures, whose objects are to be kept.
    if (!gm.lineRendController) {
        GameObject* guide = GameObject::Create("lineRendController");
        auto* line = guide->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = 0.25f;
        gm.lineRendController = guide->AddComponent<LineRendererController>();
        guide->SetActive(false);
    }
    // Without a pipe from an earlier step, a bare animator with the oilYes bool and one state
    // takes the field, so it is set either way.
    if (!gm.oilSmallPipeAnim) {
        gm.oilSmallPipeAnim = GameObject::Create("oilSmallPipeAnim")->AddComponent<Animator>();
        gm.oilSmallPipeAnim->AddBool("oilYes");
        gm.oilSmallPipeAnim->AddState("Idle");
    }
    // The minimap backgrounds of Jungle, Snow and Dessert, hidden until the mode shows one.
    if (gm.offroadMapImages.empty()) {
        // Without a minimap parent, plain empty objects are made instead, so the list still gets
        // its three entries.
        Transform* map = gm.miniMap_ParentGameobject ? &gm.miniMap_ParentGameobject->transform() : nullptr;
        const Vec4 tints[3] = {{0.20f, 0.36f, 0.18f, 0.75f}, {0.80f, 0.84f, 0.90f, 0.75f}, {0.78f, 0.62f, 0.38f, 0.75f}};
        const char* names[3] = {"offroadMapImages0", "offroadMapImages1", "offroadMapImages2"};
        for (int i = 0; i < 3; ++i) {
            GameObject* o = map ? &UIFactory::CreateImage(map, names[i], {}, tints[i])->gameObject() : GameObject::Create(names[i]);
            if (map) {
                o->GetComponent<RectTransform>()->Stretch();
                o->transform().SetSiblingIndex(0);  // under the map's own pieces
                // The picture covers the whole map and must not catch touches meant for other
                // controls.
                if (auto* img = o->GetComponent<Image>()) img->raycastTarget = false;
            }
            o->SetActive(false);
            gm.offroadMapImages.emplace_back(o);
        }
    }
}

// What the build steps pass to each other. gm and hud are null until BuildWorld has run, and the
// later steps dereference them without a test.
struct BuildState {
    Kit kit;
    GameManager* gm = nullptr;
    GameplayUIHandler* hud = nullptr;
    CareerRoadNetwork city, offroad;
    std::vector<CareerLevelData> levels;
    CareerHudParts hudParts;
};

// Has to come first: it sets every BuildState field except hudParts, which BuildContent fills.
void BuildWorld(BuildState& b) {
    WorldLook(MainMenuHandler::selectedMode);
    b.kit = MakeKit();
    b.gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    b.hud = GameObject::Create("GameplayUIHandler")->AddComponent<GameplayUIHandler>();
    // Both networks are loaded whatever the selected mode, since both environments are built. Mode
    // 2 serves for all off-road modes because they share one file.
    b.city = CareerRoadNetwork::ForMode(1);
    b.offroad = CareerRoadNetwork::ForMode(2);
    b.levels = LoadLevels();
    GameManager& gm = *b.gm;
    gm.greenTree = TreeTexture(false);
    gm.snowTree = TreeTexture(true);
    gm.treeAllMat = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), gm.greenTree.get(), "treeAllMat");
    // The same picture feeds the base and the emission map, so code that changes the trees to the
    // snow texture has to change both.
    gm.treeAllMat->SetTexture("_EmissionMap", gm.greenTree.get());
}

// Levels and trailers come before StandCareerLoads, which places one by the other. The HUD comes
// before the tutorial and the minimap, which use its parts.
void BuildContent(BuildState& b) {
    GameManager& gm = *b.gm;
    GameObject* levels = BuildLevels(gm, b.levels, b.kit);
    BuildTruckTemplate(gm, b.kit);
    BuildCameras(gm);
    GameObject* trailers = GameObject::Create("Trailers");
    BuildCareerTrailers(gm, &trailers->transform());
    BuildWorkMachines(gm);
    StandCareerLoads(gm, b.levels, MainMenuHandler::selectedMode, MainMenuHandler::selectedLevel);
    // The tanker filling point (its display tanker and pipe) is City scenery: it goes with
    // the City's environment, hidden in the off-road modes.
    for (GameObject* o : {gm.oilTrailerFake.get(), gm.oilSmallPipeAnim ? &gm.oilSmallPipeAnim->gameObject() : nullptr}) {
        // Climbs to the piece directly under Trailers, so that the whole piece moves and not just
        // the object named. An object outside Trailers ends at its topmost ancestor and is left
        // alone by the test below. The same happens if the first object has already taken the
        // piece they share to the City.
        Transform* t = o ? &o->transform() : nullptr;
        while (t && t->parent() && t->parent() != &trailers->transform()) t = t->parent();
        if (t && t->parent() == &trailers->transform() && gm.cityEnvironment) t->SetParent(&gm.cityEnvironment->transform());
    }
    b.hudParts = BuildCareerHud(gm, *b.hud);
    // The first level's tutorial (on one of its points) points at the HUD's hands and buttons.
    for (Level1Tutorial* tutorial : levels->GetComponentsInChildren<Level1Tutorial>(true)) b.hudParts.FillTutorial(*tutorial);
    // Must precede ControllerObjects, which makes plain tinted backgrounds if offroadMapImages is
    // still empty.
    BuildMinimapPictures(gm, b.hudParts, b.city, b.offroad);
    ControllerObjects(gm);
    BuildCutScenes(gm, b.city, b.offroad, b.levels, b.kit);
    BuildCityTraffic(gm, b.city, b.levels);
    Storm(gm);
    // Of the three loops below, only the music depends on the mode. Music and wind start by
    // themselves, the rain does not.
    const bool city = MainMenuHandler::selectedMode == 1;
    gm.bgmSound = Loop("bgmSound",
                       CachedClip(city ? "Music(City)" : "Music(Offroad)",
                                  [city] { return ClipFactory::Music(city ? MusicMood::City : MusicMood::Offroad); }),
                       0.45f, true);
    gm.mountainAmbienceSound = Loop("mountainAmbienceSound", CachedClip("Wind()", [] { return ClipFactory::Wind(); }), 0.3f, true);
    gm.rainSound = Loop("rainSound", CachedClip("Rain()", [] { return ClipFactory::Rain(); }), 0.6f, false);
}

}  // namespace

// Each slice holds its own copy of the shared pointer, so the state outlives this call and is
// freed once the last slice is gone.
void CareerSceneBuilder::Build(SceneLoader& loader) {
    // A few slices, so that the loading screen's bar moves while the scene builds.
    auto b = std::make_shared<BuildState>();
    loader.Slice([b] { BuildWorld(*b); });
    loader.Slice([b] { BuildCityEnvironment(*b->gm, b->city, b->levels, b->kit); });
    // Built in full even for a City level and hidden only afterwards.
    loader.Slice([b] {
        BuildOffroadEnvironment(*b->gm, b->offroad, b->levels, b->kit);
        b->gm->offroadEnvironment->SetActive(false);  // the controller shows the mode's own
    });
    // Goes last because it reads gm.cityEnvironment and fills in around what the earlier slices
    // made.
    loader.Slice([b] { BuildContent(*b); });
}

// Runs the steps of Build with the state on the stack. A step added or moved in one of the two has
// to be changed in the other as well, or tests and the game would get different scenes.
void CareerSceneBuilder::BuildScene() {
    BuildState b;
    BuildWorld(b);
    BuildCityEnvironment(*b.gm, b.city, b.levels, b.kit);
    BuildOffroadEnvironment(*b.gm, b.offroad, b.levels, b.kit);
    b.gm->offroadEnvironment->SetActive(false);
    BuildContent(b);
}

}  // namespace haulage

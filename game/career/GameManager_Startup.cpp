// Start-up of a career level: the creation step (mode, truck choice, look) and the start
// step (level label, route markers, trailer, points, truck, fuel, minimap, rings, music,
// start events), in that order.
#include "game/career/GameManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/Text.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/PlayerTruck.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AnalyticsService.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/minimap/MinimapMarker.h"

#include <optional>

namespace haulage {

namespace {

// Index into allPlayer_TruckTemplate. Awake writes it over the menu's choice and Start reads it
// back, so that list needs at least six entries.
constexpr int kCareerTruck = 5;
constexpr int kMenuScene = 1;
// The trailer index used when the level has no row in kTrailerTable.
constexpr int kDefaultTrailer = 4;
constexpr float kHeavyTrailerMass = 3000.0f;
const Vec4 kMarkerYellow{1.0f, 0.92f, 0.016f, 1.0f};

// The event mode of a play selection; none outside the four career modes.
std::optional<EventMode> EventModeOf(int selectedMode) {
    // Takes the selection number of the menu, 1 to 4. For any other number the result is empty and
    // Start sends no event.
    switch (selectedMode) {
        case 1: return EventMode::City;
        case 2: return EventMode::Jungle;
        case 3: return EventMode::Snow;
        case 4: return EventMode::Dessert;
        default: return std::nullopt;
    }
}

// City and the off-road trailers of each level index, and the City levels with a storm.
struct TrailerChoice {
    int city;
    // Read for City only; the off-road modes ignore it.
    bool cityStorm;
    int offroad;
};
// One row for each zero-based level index. Index 7 in City gives trailer 10 with the storm; index
// 5 gives trailer 4 in City and 9 off-road. GameFlowAtStart reads it only for 0 to 9.
constexpr TrailerChoice kTrailerTable[10] = {
    {7, false, 8}, {7, true, 8}, {7, false, 8}, {kDefaultTrailer, false, 7}, {4, true, 7},
    {4, false, 9}, {10, false, 9}, {10, true, 10}, {4, false, 11}, {7, false, 11},
};

// A checked lookup for lists filled in the scene. An index out of range or an empty slot is logged
// with the list's name and gives null, which callers must test. The pointer is borrowed; the list
// keeps its reference.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, int index, const char* field) {
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) {
        Log::Error("GameManager: {} has no entry {}", field, index);
        return nullptr;
    }
    return list[index].get();
}

// A level whose data did not load (a missing or refused file; the scene holds every other level)
// is not left empty and silent: the player is told why and taken back to the menu.
void LevelCannotBePlayed(int mode, int level) {
    // The loader's own reason is preferred. When it reports none, the level simply had too few
    // points, and the fallback text says so.
    std::string why = CareerLevelLoader::ProblemOf(mode, level);
    if (why.empty()) why = "it has no route";
    // The level index counts from 0 and is shown from 1, so index 4 reads as level 5, the same
    // number as on the level label.
    ScreenNotice::Show(fmt::format("{} level {} cannot be played: {}", CareerLevelLoader::ModeTitle(mode), level + 1, why),
                       10.0f);
    // The time scale is global, so it is set to normal before the menu loads; a slowed or stopped
    // clock would otherwise carry over.
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(kMenuScene);
}

}  // namespace

// --- Creation step --------------------------------------------------------------------------

void GameManager::Awake() {
    // The first manager keeps the static instance; a later one does not replace it.
    if (!instance) instance = this;
    MainMenuHandler::selectedGameplayTruck = kCareerTruck;
    // Must be settled before Start, because the level roots, route markers, trailer and
    // checkpoints are all picked by modes.
    switch (MainMenuHandler::selectedMode) {
        case 1: modes = Modes::City; break;
        case 2: modes = Modes::Jungle; break;
        case 3: modes = Modes::Snow; break;
        case 4: modes = Modes::Dessert; break;
        default: return;  // the mode and the scene's look stay as they are
    }
    ModeEnvironmentAtStart();
}

// --- Start step -----------------------------------------------------------------------------

void GameManager::Start() {
    camIndex = 0;
    // The level begins at point 0, the start pose. InstantiatingTruck makes the first advance, so
    // the index is already 1 when the minimap is set up.
    levelPointsIndex = 0;
    checkPointIndex = 0;
    isMinimapTargetAssignFirstTime = true;
    gameCoins = 0;
    // Holds the truck index that Awake wrote, not a choice made in the menu.
    selectedPlayer = MainMenuHandler::selectedGameplayTruck;
    // A fallback only: GameFlowAtStart replaces it when the level has a row in the trailer table.
    selectedTrailer = kDefaultTrailer;
    hasTrailerAttached = false;
    isInteriorCamSelected = false;
    currentVehicle = nullptr;
    currentCrane = nullptr;
    currentForkLifter = nullptr;
    // Mode and level are copied from the menu's static selection; the notice for an unplayable
    // level and the start event below use these copies.
    playedMode_ = MainMenuHandler::selectedMode;
    playedLevel_ = MainMenuHandler::selectedLevel;

    if (craneControllerBtns) {
        Transform& panel = craneControllerBtns->transform();
        // Buttons are bound by child order: left, right, up, down. Reordering the panel's children
        // would swap the controls. With fewer than four children the remaining buttons keep their
        // earlier value.
        Ref<Button>* buttons[4] = {&leftCraneBtn, &rightCraneBtn, &upCraneBtn, &downCraneBtn};
        for (int i = 0; i < 4 && i < panel.childCount(); ++i) *buttons[i] = panel.GetChild(i)->gameObject().GetComponent<Button>();
    }

    // These flags must be cleared before InstantiatingTruck. Its first advance can already start a
    // cutscene, as off-road level index 2 does, and a later reset would wipe the flag that
    // CutSceneEnd needs.
    isFirstCutScene = false;
    islastCutScene = false;
    isCutSceneRunning = false;
    isGameFinish = false;

    // Order matters: this sets the level index and the trailer, LevelTaskManager then fills the
    // points, and InstantiatingTruck uses all of them when its advance runs the script.
    GameFlowAtStart();
    LevelTaskManager();
    // Point 0 gives the start pose and point 1 the first goal. A level root that was not found
    // also ends here, since it leaves the list empty.
    if (levelPoints.size() < 2) {
        Log::Error("GameManager: the level has {} points; a level needs point 0 and a goal", levelPoints.size());
        // The mode the scene plays (the selection's, or the scene's own when none was made).
        LevelCannotBePlayed(static_cast<int>(modes) + 1, playedLevel_);
        return;
    }
    InstantiatingTruck();
    // Without a truck the start stops here, because the steps below use currentTruck without
    // testing it.
    if (!currentTruck) return;
    FuelBarUIAtStart();
    if (start_OffbtnMain) start_OffbtnMain->SetActive(true);

    // The map and the compass both sit on the first child of the minimap parent. If it is missing,
    // both pointers stay as they were and the calls that use them test for null.
    if (minimap_Parent && minimap_Parent->transform().childCount() > 0) {
        GameObject& map = minimap_Parent->transform().GetChild(0)->gameObject();
        minimap_Script = map.GetComponent<MinimapMap>();
        minimapCompassScript = map.GetComponent<MinimapCompass>();
    }
    // Needs the truck and the minimap scripts from above, and the point index that
    // InstantiatingTruck has moved on.
    MiniMapTargetAssigner();
    CheckPointsAssignerAtStart();

    lastPosition = currentTruck->transform().position();
    // Set only after the first script step has run, so steps at point 1 must work through
    // currentTruck and not through this pointer.
    currentTruckRb = currentTruck->GetComponent<Rigidbody>();
    SoundGameplayAtStart();

    // Sent last, so a level that could not be started reports nothing. The level number is sent
    // counting from 1.
    if (auto mode = EventModeOf(playedMode_))
        AnalyticsService::Send(ProgressionStatus::Start, GameEventNames::LevelStarted(*mode, playedLevel_ + 1));
}

void GameManager::GameFlowAtStart() {
    // Zero-based: index 0 is shown as LEVEL 1.
    const int L = MainMenuHandler::selectedLevel;
    const bool city = modes == Modes::City;
    // Only the index that belongs to the mode is written; the script and EngineStartMainCall read
    // the same one.
    if (city)
        nowCityLevel = L;
    else
        nowOffroadLevel = L;
    if (levelText) levelText->text = "LEVEL " + std::to_string(L + 1);

    std::vector<Ref<GameObject>>* arrows = &allLevelPointsWithArrowCityMode;
    switch (modes) {
        case Modes::City: arrows = &allLevelPointsWithArrowCityMode; break;
        case Modes::Jungle: arrows = &allLevelPointsWithArrowOffroadMode; break;
        case Modes::Snow: arrows = &allLevelPointsWithArrowSnowMode; break;
        case Modes::Dessert: arrows = &allLevelPointsWithArrowDessertNewMode; break;
    }
    // All groups are hidden first and the level's own is shown after that. An index outside the
    // list leaves them all hidden.
    for (auto& group : *arrows)
        if (group) group->SetActive(false);
    if (L >= 0 && L < static_cast<int>(arrows->size()) && (*arrows)[L]) (*arrows)[L]->SetActive(true);

    if (L < 0 || L > 9) return;  // no trailer choice: trailer 4 stays
    const TrailerChoice& row = kTrailerTable[L];
    if (city) {
        selectedTrailer = row.city;
        // The storm needs a City row with the flag set: level indices 1, 4 and 7.
        if (row.cityStorm) {
            RenderSettings::skybox = stormSkyMat;
            if (thunderStorm) thunderStorm->SetActive(true);
        }
    } else {
        selectedTrailer = row.offroad;
    }
}

void GameManager::LevelTaskManager() {
    const int L = MainMenuHandler::selectedLevel;
    // Each mode keeps its own list of level roots; the field name travels along so that a failed
    // lookup names the right list in the log.
    const std::vector<Ref<Transform>>* roots = &cityLevels;
    const char* field = "cityLevels";
    switch (modes) {
        case Modes::City: break;
        case Modes::Jungle: roots = &offroadLevels, field = "offroadLevels"; break;
        case Modes::Snow: roots = &snowLevels, field = "snowLevels"; break;
        case Modes::Dessert: roots = &dessertLevels, field = "dessertLevels"; break;
    }
    // Cleared before the lookup, so a failed one leaves no points of an earlier level and Start
    // can tell that there is nothing to play.
    levelPoints.clear();
    Transform* root = Entry(*roots, L, field);
    if (!root) return;
    levelPoints.reserve(root->childCount());
    // The order of the children is the route: child 0 is the start pose and each advance moves to
    // the next one.
    for (Transform* child : root->children()) levelPoints.emplace_back(child);
}

void GameManager::InstantiatingTruck() {
    GameObject* truckTemplate = Entry(allPlayer_TruckTemplate, selectedPlayer, "allPlayer_TruckTemplate");
    if (!truckTemplate) return;
    // Relies on the size test in Start; this method must not be called with an empty point list.
    Transform& start = *levelPoints[0];
    GameObject* truck = Instantiate(*truckTemplate, start.position(), start.rotation());
    truck->transform().SetPositionAndRotation(start.position(), start.rotation());
    if (!truck->activeSelf()) truck->SetActive(true);  // templates stand hidden in the scene
    // Set before the advance at the end of this method, since the script step of point 1 may
    // freeze or hide the truck.
    currentTruck = truck;
    Transform& t = truck->transform();

    // Slots 1 to 4 belong to the truck and are filled below: 1 from the cab, 2 to 4 from
    // PlayerTruck. Slot 0 is left as it is.
    if (allCameras.size() < 5) allCameras.resize(5);
    if (Transform* cab = t.Find("Interior Cam")) {
        allCameras[1] = &cab->gameObject();
        interiorCam = &cab->gameObject();
    } else {
        Log::Error("GameManager: the truck template has no child \"Interior Cam\"");
    }
    if (auto* pt = truck->GetComponent<PlayerTruck>()) {
        allCameras[2] = pt->leftCam;
        allCameras[3] = pt->upCam;
        allCameras[4] = pt->frontCam;
    }
    // The children are taken by position: left target, right target, then the mirror transform.
    // With fewer than three none is assigned, so the three never come from a half-filled set.
    if (Transform* mirrors = t.Find("Mirror Transform"); mirrors && mirrors->childCount() >= 3) {
        targetLeftSideAngle = mirrors->GetChild(0);
        targetRightSideAngle = mirrors->GetChild(1);
        backMirrorTransform = mirrors->GetChild(2);
    } else {
        Log::Error("GameManager: the truck template needs a child \"Mirror Transform\" with three children");
    }
    if (Transform* sounds = t.Find("All Audio Sources")) {
        cloneTruckAudioSource = &sounds->gameObject();
        cloneTruckAudioSource->SetActive(false);  // the engine is off until started
    }
    // GameFlowAtStart has already chosen the trailer, so the mass goes to the right one. With
    // truck index 5 from Awake the condition holds.
    if (selectedPlayer != 0)
        if (GameObject* trailer = LevelTrailer())
            if (auto* rb = trailer->GetComponent<Rigidbody>()) rb->mass = kHeavyTrailerMass;

    // Hides point 0, makes point 1 active and runs its script step; the minimap is left
    // alone on this first advance.
    LevelPointIncrementer();
}

// Moves the map marker and the compass from the previous point to the current one. The place is
// the first child of the point, not the point itself.
void GameManager::MiniMapTargetAssigner() {
    const int i = levelPointsIndex;
    if (i < 0 || i >= static_cast<int>(levelPoints.size()) || !levelPoints[i]) return;
    // Looks on the first child of the previous point, which is the place that was given to
    // AddMarker when that point was current.
    if (i > 0 && levelPoints[i - 1] && levelPoints[i - 1]->childCount() > 0)
        if (auto* old = levelPoints[i - 1]->GetChild(0)->gameObject().GetComponent<MinimapMarker>())
            if (minimap_Script) minimap_Script->RemoveMarker(old);
    // Set before the child test, so the map follows the truck even when the point has no place for
    // a marker.
    if (minimap_Script && currentTruck) minimap_Script->SetTarget(&currentTruck->transform());
    if (levelPoints[i]->childCount() == 0) {
        Log::Error("GameManager: level point {} has no first child for the map marker", i);
        return;
    }
    Transform* place = levelPoints[i]->GetChild(0);
    if (minimapCompassScript) minimapCompassScript->SetTarget(place);
    if (minimap_Script) minimapItemScript = minimap_Script->AddMarker(place, itemTemplate.get(), houseSprite, kMarkerYellow);
    isMinimapTargetAssignFirstTime = false;
}

void GameManager::CheckPointsAssignerAtStart() {
    const int L = MainMenuHandler::selectedLevel;
    const std::vector<Ref<GameObject>>* rings = nullptr;
    // The four lists hold different record types, each with its own member for the rings, so the
    // member is passed as a pointer and one range test serves them all. A bad index leaves rings
    // null.
    auto pick = [&](const auto& records, const char* field, auto member) {
        if (L < 0 || L >= static_cast<int>(records.size()))
            Log::Error("GameManager: {} has no entry {}", field, L);
        else
            rings = &(records[L].*member);
    };
    switch (modes) {
        case Modes::City: pick(cityLevelsCP, "cityLevelsCP", &CityCheckPoints::cityLevelCheckPoints); break;
        case Modes::Jungle: pick(offroadLevelsCP, "offroadLevelsCP", &OffroadCheckPoints::offroadLevelCheckPoints); break;
        case Modes::Snow: pick(snowLevelsCP, "snowLevelsCP", &SnowCheckPoints::snowLevelCheckPoints); break;
        case Modes::Dessert: pick(dessertLevelsCP, "dessertLevelsCP", &DessertCheckPoints::dessertLevelCheckPoints); break;
    }
    // Takes a copy, so later changes to the current list do not touch the per-level records. A
    // level without a record gets an empty list and a total of 0.
    currentLevelCheckPoints = rings ? *rings : std::vector<Ref<GameObject>>{};
    // Only the first ring is shown at the start of the level.
    if (!currentLevelCheckPoints.empty() && currentLevelCheckPoints[0]) currentLevelCheckPoints[0]->SetActive(true);
    totalBlueCircle = static_cast<int>(currentLevelCheckPoints.size());
}

void GameManager::SoundGameplayAtStart() {
    // Only a stored value of exactly 1 counts as on, for the music here and the sound below.
    const bool music = ProfileStore::GetInt(ProfileKeys::Music) == 1;
    for (AudioSource* s : {bgmSound.get(), mountainAmbienceSound.get()})
        if (s) s->SetEnabled(music);
    if (ProfileStore::GetInt(ProfileKeys::Sound) == 1) {
        AudioListener::volume = 1.0f;
    } else {
        // Effects silent; the music (when on) still plays.
        AudioListener::volume = 0.0f;
        // A listener volume of 0 silences the sources that follow it, so these two are told to
        // ignore it. Whether they are heard still depends on the music setting applied above.
        for (AudioSource* s : {bgmSound.get(), mountainAmbienceSound.get()})
            if (s) s->ignoreListenerVolume = true;
    }
}

}  // namespace haulage

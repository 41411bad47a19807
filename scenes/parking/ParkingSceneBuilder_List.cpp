// The list of parking courses and trucks that the menu's parking card opens.
#include "engine/core/Core.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "game/parking/ParkingLevelSelection.h"
#include "scenes/parking/ParkingCourseLoader.h"
#include "scenes/parking/ParkingSceneBuilder.h"

#include <string>

namespace haulage {

namespace {
// Indexed by truck number without a check, so it needs at least truckCount entries; add a colour
// whenever a truck is added.
const Vec4 kTruckPaint[] = {{0.85f, 0.18f, 0.12f, 1.0f}, {0.12f, 0.36f, 0.80f, 1.0f}, {0.16f, 0.62f, 0.26f, 1.0f},
                            {0.95f, 0.72f, 0.10f, 1.0f}, {0.92f, 0.92f, 0.90f, 1.0f}};
}

// Builds the list face of the scene. Buttons, locks and outlines go into the lists of
// ParkingLevelSelection in index order, and the press handlers receive that same index.
void ParkingSceneBuilder::BuildCourseList() {
    // These settings are shared by the whole program, so they are reset to keep an earlier scene's
    // look out of the list.
    RenderSettings::Reset();
    GameObject* holder = GameObject::Create("ParkingLevelSelection");
    auto* list = holder->AddComponent<ParkingLevelSelection>();
    // Tries to load the course and reports why it cannot be played; an empty result means that it
    // loaded. The list counts from 0 and the loader from 1, so level 0 tries course 1. Only the
    // first error is passed on, and a failure that gave none still gets a text, so it cannot pass
    // for success.
    list->courseProblem = [](int level) {
        std::vector<std::string> errors;
        if (ParkingCourseLoader::Load(level + 1, &errors)) return std::string();
        return errors.empty() ? std::string("it did not load") : errors.front();
    };

    Canvas* canvas = UIFactory::CreateCanvas("ParkingListCanvas");
    Image* back = UIFactory::CreatePanel(&canvas->transform(), "parkingLevelPannel", Vec4(0.08f, 0.12f, 0.18f, 1.0f),
                                         "white");
    back->GetComponent<RectTransform>()->ignoreSafeArea = true;
    Transform* p = &back->transform();

    Text* title = UIFactory::CreateText(p, "Parking Title", "PARKING", 72.0f);
    title->bold = true;
    title->shadow = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -50.0f}, {900.0f, 100.0f});
    Image* icon = UIFactory::CreateImage(p, "Parking Icon", "mode_parking");
    icon->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {-380.0f, -45.0f}, {110.0f, 110.0f});

    // Ten courses in two rows of five.
    for (int i = 0; i < ParkingLevelSelection::courseCount; ++i) {
        // Course index 7 falls in column 2 of the second row: x = -640 + 640 = 0 and y = -60. The
        // columns run from -640 to 640, which centres the row.
        float x = -640.0f + 320.0f * static_cast<float>(i % 5);
        float y = i < 5 ? 140.0f : -60.0f;
        Button* b = UIFactory::CreateButton(p, "LevelBtnPress" + std::to_string(i), std::to_string(i + 1),
                                            UIFactory::buttonColor, {260.0f, 160.0f});
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, y}, {260.0f, 160.0f});
        // The index is bound to the listener, so one method serves all the buttons; it counts from
        // 0 while the caption shows i + 1.
        b->onClick.AddListener(list, &ParkingLevelSelection::LevelBtnPress, i);
        list->all_LevelBtns.emplace_back(b);
        Image* lock = UIFactory::CreateImage(&b->transform(), "allLevelsLock" + std::to_string(i), "lock",
                                             Vec4(1.0f, 1.0f, 1.0f, 0.95f));
        lock->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-10.0f, -10.0f}, {64.0f, 64.0f});
        // The lock lies on the button and must let the press through to it.
        lock->raycastTarget = false;
        // Added in the same pass as the button, so entry i of both lists is the same course.
        list->allLevelsLock.emplace_back(&lock->gameObject());
    }

    // The owned trucks to choose from.
    Text* trucks = UIFactory::CreateText(p, "Truck Title", "TRUCK", 40.0f);
    trucks->bold = true;
    trucks->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 300.0f}, {400.0f, 60.0f});
    for (int t = 0; t < truckCount; ++t) {
        // Five trucks at steps of 260 run from -520 to 520, centred on the screen; another
        // truckCount needs another starting x.
        float x = -520.0f + 260.0f * static_cast<float>(t);
        Button* b = UIFactory::CreateButton(p, "TruckBtnPress" + std::to_string(t), std::to_string(t + 1),
                                            kTruckPaint[t], {220.0f, 120.0f});
        b->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {x, 170.0f}, {220.0f, 120.0f});
        b->onClick.AddListener(list, &ParkingLevelSelection::TruckBtnPress, t);
        list->all_TruckBtns.emplace_back(b);
        Image* lock = UIFactory::CreateImage(&b->transform(), "allTrucksLock" + std::to_string(t), "lock");
        lock->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-8.0f, -8.0f}, {52.0f, 52.0f});
        lock->raycastTarget = false;
        list->allTrucksLock.emplace_back(&lock->gameObject());
        Image* chosen = UIFactory::CreateImage(&b->transform(), "allTrucksSelected" + std::to_string(t), "outline",
                                               UIFactory::accentColor);
        chosen->type = ImageType::Sliced;
        // The outline reaches 10 units past each side, 240 by 140 round a 220 by 120 button, so it
        // shows as a ring.
        chosen->GetComponent<RectTransform>()->Stretch(-10.0f, -10.0f, -10.0f, -10.0f);
        chosen->raycastTarget = false;
        // Every outline starts hidden, as the truck in use is not known here.
        chosen->gameObject().SetActive(false);
        list->allTrucksSelected.emplace_back(&chosen->gameObject());
    }

    Button* backBtn = UIFactory::CreateIconButton(p, "BackBtnPress", "home", UIFactory::buttonColor, 120.0f);
    backBtn->GetComponent<RectTransform>()->Place({0.0f, 1.0f}, {50.0f, -50.0f}, {120.0f, 120.0f});
    backBtn->onClick.AddListener(list, &ParkingLevelSelection::BackBtnPress);
}

}  // namespace haulage

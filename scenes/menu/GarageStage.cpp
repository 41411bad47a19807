#include "scenes/menu/GarageStage.h"

#include "engine/audio/AudioListener.h"
#include "game/frontend/SelectionCameraRotation.h"

#include <array>
#include <string>

namespace haulage {

const char* GarageStage::TruckName(int index) {
    static constexpr std::array<const char*, truckCount> names{"ROADRUNNER", "BLUE STREAK", "GOLD DIGGER",
                                                               "FOREST KING", "MIDNIGHT"};
    return index >= 0 && index < truckCount ? names[index] : "";
}

GarageStage GarageStage::Build() {
    GarageStage s;
    GameObject* stage = GameObject::Create("GarageStage");
    GameObject* centre = GameObject::Create("StageCentre", &stage->transform());
    centre->transform().SetLocalPosition({0.0f, 1.4f, 0.0f});
    s.centre = &centre->transform();

    for (int i = 0; i < truckCount; ++i) {
        GameObject* truck = GameObject::Create("allPlayerTruck" + std::to_string(i), &stage->transform());
        truck->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        truck->transform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});
        truck->SetActive(i == 0);
        s.trucks.emplace_back(truck);
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({-6.5f, 3.6f, -8.5f});
    cam->transform().LookAt(centre->transform().position());
    cam->AddComponent<AudioListener>();
    cam->AddComponent<SelectionCameraRotation>()->GunRootPos = &centre->transform();
    s.camera = cam;
    return s;
}

}  // namespace haulage

// Twelve plain flatbed trailers until the career's own trailers and loads are in: each
// with its coupling trigger, the guide line's end and the follow camera's distance for
// towing. All stand hidden; the level's script places and shows its trailer.
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "game/career/GameManager.h"
#include "game/career/TrailerAttachCustom.h"
#include "game/career/TrailerLRPoint.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <string>

namespace haulage::career_detail {

std::vector<GameObject*> StandInTrailers(GameManager& gm, Transform* parent) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 12; ++i) {
        VehicleTemplates::TrailerParts t = VehicleTemplates::FlatbedTrailer();
        GameObject* tr = t.root;
        tr->name = "allTrailer_Truck" + std::to_string(i);
        tr->tag = "Trailer";
        tr->transform().SetParent(parent);
        tr->transform().SetPosition(Vec3(-1500.0f - 20.0f * i, 0.0f, -1500.0f));
        auto* attach = t.attachPoint->gameObject().AddComponent<TrailerAttachCustom>();
        attach->tps_TrailerDistance = 20.0f;
        attach->tps_TrailerHeight = 6.5f;
        GameObject* lr = GameObject::Create("trailerLR", &tr->transform());
        lr->transform().SetLocalPosition(t.attachPoint->localPosition());
        tr->AddComponent<TrailerLRPoint>()->trailerLR = lr;
        tr->SetActive(false);
        gm.allTrailer_Truck.emplace_back(tr);
        out.push_back(tr);
    }
    // The fake tanker at the filling point and the cars the transporter loads.
    gm.oilTrailerFake = GameObject::Create("oilTrailerFake", parent);
    gm.oilTrailerFake->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("transportTruckPos" + std::to_string(i), parent);
        GameObject::Create("Placeholder", &slot->transform());
        gm.transportTruckPos.emplace_back(&slot->transform());
        gm.loadingCars.emplace_back(GameObject::Create("loadingCars" + std::to_string(i), parent));
    }
    return out;
}

}  // namespace haulage::career_detail

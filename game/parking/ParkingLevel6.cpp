/*
 * Makes the bridge passable on each enable and solid on AllEnable; the deck object itself stays
 * active, as only its mesh collider is switched.
 */
#include "game/parking/ParkingLevel6.h"

#include "engine/physics/MeshCollider.h"

namespace haulage {

void ParkingLevel6::OnEnable() { SetSolid(false); }

void ParkingLevel6::AllEnable() { SetSolid(true); }

void ParkingLevel6::SetSolid(bool solid) {
    if (GameObject* g = bridgeCollider.get()) g->SetActive(solid);
    if (GameObject* b = bridge.get())
        if (MeshCollider* mesh = b->GetComponent<MeshCollider>()) mesh->SetEnabled(solid);
}

}  // namespace haulage

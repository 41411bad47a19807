#pragma once
// The garage's 3D stage: a turntable with the five show trucks, a light rig and the
// camera that orbits it. The menu's title and garage panels sit over it.
#include "engine/core/Core.h"
#include "game/frontend/TruckLooks.h"

#include <vector>

namespace haulage {

class ParticleSystem;

struct GarageStage {
    static constexpr int truckCount = 5;
    // Show names, by truck index.
    static const char* TruckName(int index);

    std::vector<Ref<GameObject>> trucks;  // index = truck 0 to 4; only truck 0 shown
    Ref<Transform> centre;                // what the camera orbits
    Ref<GameObject> camera;
    Ref<ParticleSystem> spawnParticle;
    // The shop's fronts, props and tops, fitted to whichever truck stands on the turntable.
    TruckLooks::Parts parts;

    static GarageStage Build();
};

}  // namespace haulage
